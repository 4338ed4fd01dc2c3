/*
 * Checks how parseSheetDescriptor turns JSON into a sheet, what it says when it refuses one, and
 * how checkAtlasRects holds the parsed rectangles against an atlas size. Many cases take the valid
 * text built by descriptor() and swap one fragment, so the refusal can be traced to that fragment.
 * The text passes through nlohmann::json first and so has to be valid JSON even where the
 * descriptor is bad. Refusals arrive as SheetError, with a message that starts with the file name
 * the caller passed in.
 */
#include "engine/sprite/sheetDescriptor.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

// One set of one frame; each case breaks one thing.
std::string descriptor(const std::string& set, const std::string& frame,
                       const std::string& top = R"("timeScale": 500)") {
  // The arguments are JSON members without outer braces or a trailing comma: top goes beside
  // "sets", set into the one set and frame into its one frame. The commas are added here, so an
  // empty argument would leave a stray comma and break the JSON.
  return "{" + top + R"(, "sets": [{"name": "idle", "frameRate": 30, "loop": 0, )" + set +
         R"(, "frames": [{"name": "idle-1", "spriteColorRect": {"x": 0, "y": 0}, )" + frame +
         R"(, "spriteTrimmed": false}]}]})";
}

// Frames are numbered from 1: a start of 1 and a count of 1 cover the single frame that
// descriptor() writes.
const std::string GOOD_SET = R"("startFrame": 1, "frameCount": 1)";
// The 4x4 picture fills its 4x4 source frame exactly, so a source one pixel narrower is already
// too small for it.
const std::string GOOD_FRAME =
    R"("textureRect": {"x": 0, "y": 0, "width": 4, "height": 4}, "spriteSourceSize": {"width": 4, "height": 4})";

TEST(sheetDescriptor, readsAGoodDescriptor) {
  const auto sheet = engine::parseSheetDescriptor(nlohmann::json::parse(descriptor(GOOD_SET, GOOD_FRAME)), "good.json");
  ASSERT_EQ(sheet.sets.size(), 1u);
  EXPECT_EQ(sheet.sets[0].timeScale, 500);
  EXPECT_EQ(sheet.frames[0].textureRect.width, 4);
  // The rectangle reaches both far edges of a 4x4 atlas, which still counts as inside.
  EXPECT_NO_THROW(engine::checkAtlasRects(sheet, 4, 4, "good.json"));
}

TEST(sheetDescriptor, rejectsBadDescriptorsNamingTheFile) {
  struct Case {
    std::string text;
    // A piece of the expected message, which shows that the intended check refused the text and
    // not some other one.
    const char* mentions;
  };
  // A missing timeScale is made by putting an unrelated member in its place. A run starting at 2
  // with one frame needs frame 2 of a sheet that has one. The values 1.5 and "1" show that neither
  // fractions nor numbers in quotes pass as whole numbers. The sets that share the name "a" also
  // have no frames, yet the repeated name is what the message must mention.
  const Case cases[] = {
      {descriptor(GOOD_SET, GOOD_FRAME, R"("timeScale": 0)"), "timeScale"},
      {descriptor(GOOD_SET, GOOD_FRAME, R"("name": "x")"), "timeScale"},
      {descriptor(R"("startFrame": 2, "frameCount": 1)", GOOD_FRAME), "frames 2 to 2 of only 1"},
      {descriptor(R"("startFrame": 1, "frameCount": 0)", GOOD_FRAME), "frameCount"},
      {descriptor(R"("startFrame": 1.5, "frameCount": 1)", GOOD_FRAME), "startFrame"},
      {descriptor(R"("startFrame": "1", "frameCount": 1)", GOOD_FRAME), "startFrame"},
      {descriptor(GOOD_SET, R"("textureRect": {"x": 0, "y": 0, "width": 0, "height": 4}, "spriteSourceSize": {"width": 4, "height": 4})"),
       "width"},
      {descriptor(GOOD_SET, R"("textureRect": {"x": 0, "y": 0, "width": 4, "height": 4}, "spriteSourceSize": {"width": 3, "height": 4})"),
       "does not fit"},
      {descriptor(GOOD_SET, R"("textureRect": {"x": -1, "y": 0, "width": 4, "height": 4}, "spriteSourceSize": {"width": 4, "height": 4})"),
       "'x'"},
      {R"({"timeScale": 500, "sets": [{"name": "a", "startFrame": 1, "frameCount": 1, "frameRate": 30, "loop": 0, "frames": []},
                                       {"name": "a", "startFrame": 1, "frameCount": 1, "frameRate": 30, "loop": 0, "frames": []}]})",
       "repeats the set name"},
      {R"({"timeScale": 500, "sets": []})", "has no frames"},
  };
  for (const auto& c : cases) {
    try {
      engine::parseSheetDescriptor(nlohmann::json::parse(c.text), "sprites/bad.json");
      // Records a failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const engine::SheetError& e) {
      const std::string message = e.what();
      // Searching backwards from position 0 can match only at the very start, so this tests for a
      // prefix.
      EXPECT_EQ(message.rfind("sprites/bad.json: ", 0), 0u) << message;
      EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
    }
  }
}

TEST(sheetDescriptor, rejectionsSayWhereInTheDescriptor) {
  // Shape "a" is valid and only "b" holds a string among its coordinates, so the "shape 2" in the
  // expected message shows that shapes are counted from 1.
  const std::string shapes = R"({"timeScale": 500, "sets": [{"name": "idle", "startFrame": 1, "frameCount": 1,
      "frameRate": 30, "loop": 0, "frames": [{"spriteColorRect": {"x": 0, "y": 0}, )" + GOOD_FRAME + R"(}]}],
      "shapes": {"idle": [{"name": "a", "polys": [[0, 0, 1, 0, 1, 1]]}, {"name": "b", "polys": [[0, "x"]]}]}})";
  struct Case {
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {descriptor(GOOD_SET, GOOD_FRAME, R"("timeScale": 0)"),
       "sprites/bad.json: descriptor 'timeScale' must be a whole number of at least 1"},
      {descriptor(GOOD_SET, R"("textureRect": {"x": 0, "y": 0, "width": 0, "height": 4}, "spriteSourceSize": {"width": 4, "height": 4})"),
       "sprites/bad.json: descriptor set 1 frame 1 'textureRect' 'width' must be a whole number of at least 1"},
      {shapes, "sprites/bad.json: descriptor 'shapes' 'idle' shape 2 has a poly coordinate that is not a number"},
  };
  for (const auto& c : cases) {
    try {
      engine::parseSheetDescriptor(nlohmann::json::parse(c.text), "sprites/bad.json");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const engine::SheetError& e) {
      // Compares the whole message, so a change of wording or of the path to the faulty member has
      // to be made here too.
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(sheetDescriptor, atlasRectanglesMustLieInsideTheAtlas) {
  const auto sheet = engine::parseSheetDescriptor(nlohmann::json::parse(descriptor(GOOD_SET, GOOD_FRAME)), "sprites/a.json");
  // The picture spans 0 to 4 both ways, so an atlas one pixel short in width, then in height, must
  // be refused.
  EXPECT_THROW(engine::checkAtlasRects(sheet, 3, 4, "sprites/a.json"), engine::SheetError);
  EXPECT_THROW(engine::checkAtlasRects(sheet, 4, 3, "sprites/a.json"), engine::SheetError);
}

TEST(sheetDescriptor, skippedSetsKeepTheirFramesButAreNotRegistered) {
  const auto sheet = engine::parseSheetDescriptor(nlohmann::json::parse(
      R"({"timeScale": 700, "sets": [
           {"name": "hidden", "startFrame": 1, "frameCount": 1, "frameRate": 30, "loop": 1, "skip": true,
            "frames": [{"spriteColorRect": {"x": 0, "y": 0}, "textureRect": {"x": 0, "y": 0, "width": 1, "height": 1}, "spriteSourceSize": {"width": 1, "height": 1}}]},
           {"name": "shown", "startFrame": 2, "frameCount": 1, "frameRate": 30, "loop": 1,
            "frames": [{"spriteColorRect": {"x": 0, "y": 0}, "textureRect": {"x": 0, "y": 0, "width": 1, "height": 1}, "spriteSourceSize": {"width": 1, "height": 1}}]}]})"),
      "skip.json");
  ASSERT_EQ(sheet.sets.size(), 1u);
  EXPECT_EQ(sheet.sets[0].name, "shown");
  EXPECT_EQ(sheet.sets[0].timeScale, 700);
  // The start frame of "shown" is 2 because it counts through the whole sheet, the skipped set's
  // frame included. If skipping dropped that frame, the run would point past the end.
  EXPECT_EQ(sheet.frames.size(), 2u);
}

}  // namespace
