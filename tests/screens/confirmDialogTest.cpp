/*
 * Opens confirm boxes on a layer and plays touches on them to see which answer event comes out.
 * The position where a touch ends picks the answer: the yes rectangle confirms, and the other
 * points tried cancel. The box keeps its picture as a separate object beside it on the layer, so
 * the tests also follow what closing does to the picture and to later touches.
 */
#include "core/context.hpp"
#include "screens/confirmDialog.hpp"
#include "engine/display/shapes.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using engine::TouchPhase;

class confirmDialog : public ::testing::Test {
 protected:
  game::ConfirmDialog& openBox() {
    auto& box = game::ConfirmDialog::openStandard(layer, context.modalDialogs, context.tools,
                                                  "gfx/confirm_free_solution.png");
    for (const char* name : {"confirmed", "cancelled"}) {
      // Both answers go into one list under the event's name, so an extra or a wrong answer shows
      // up in the comparison. The box is captured by reference to check that the event carries the
      // box that sent it.
      box.events().addListener(name, {}, [this, &box](const engine::Event& e) {
        EXPECT_EQ(e.getObject("dialog"), &box);
        answers.push_back(e.name);
        return false;
      });
    }
    return box;
  }

  void touch(TouchPhase phase, float x, float y) { app.input().touch(0, phase, x, y, app.now()); }

  engine::App app;
  game::Context context{app};
  engine::Group& layer = app.stage().scenes().emplace<engine::Group>();
  std::vector<std::string> answers;
};

struct ZoneCase {
  float x, y;
  const char* answer;
};

// The first six points sit on the edges of the yes rectangle or just beyond: x 85 and 170 confirm
// while 84 and 171 cancel, and y 295 confirms while 296 cancels.
constexpr ZoneCase ZONES[] = {
    {85, 220, "confirmed"},  {170, 295, "confirmed"}, {140, 270, "confirmed"},
    {84, 250, "cancelled"},  {171, 250, "cancelled"}, {140, 296, "cancelled"},
    {240, 270, "cancelled"},  // the no rectangle
    {20, 20, "cancelled"},    // the dimmed background
};

TEST_F(confirmDialog, answersByTheZoneWhereTheTouchEnds) {
  for (const auto& c : ZONES) {
    answers.clear();
    auto& box = openBox();
    touch(TouchPhase::BEGAN, c.x, c.y);
    EXPECT_TRUE(answers.empty()) << "only the end of a touch answers";
    touch(TouchPhase::ENDED, c.x, c.y);
    EXPECT_EQ(answers, std::vector<std::string>{c.answer}) << c.x << "," << c.y;
    // An answer does not close the box, so it is closed here before the next case opens another in
    // the same place.
    box.close();
  }
}

TEST_F(confirmDialog, theZoneUnderTheFingerLooksPressed) {
  struct Step {
    TouchPhase phase;
    float x, y;
    bool shown;
    float shadeX;  // the centre of the zone darkened
  };
  // The shade takes the centre of the zone, not the finger's place: at 150,260 it sits at x 140,
  // just as it did for 140,270. Over the background it hides, and it comes back when the finger
  // returns to a zone.
  const Step steps[] = {{TouchPhase::BEGAN, 140, 270, true, 140},  {TouchPhase::MOVED, 240, 270, true, 240},
                        {TouchPhase::MOVED, 20, 20, false, 0},     {TouchPhase::MOVED, 150, 260, true, 140},
                        {TouchPhase::ENDED, 150, 260, false, 0}};
  auto& box = openBox();
  // The handle turns false once the object is destroyed, so the shade can still be asked about
  // after the box has closed.
  const engine::Ref<engine::Rect> shade(box.pressedShade());
  ASSERT_TRUE(shade);
  EXPECT_FALSE(shade->isVisible());
  for (const Step& s : steps) {
    touch(s.phase, s.x, s.y);
    EXPECT_EQ(shade->isVisible(), s.shown) << s.x << "," << s.y;
    if (s.shown) {
      EXPECT_FLOAT_EQ(shade->x(), s.shadeX);
      EXPECT_FLOAT_EQ(shade->y(), 270);
    }
  }
  box.close();
  EXPECT_FALSE(shade) << "it goes with the box";
}

TEST_F(confirmDialog, onlyWhereTheTouchEndsCounts) {
  openBox();
  touch(TouchPhase::BEGAN, 140, 270);
  touch(TouchPhase::MOVED, 20, 20);
  touch(TouchPhase::ENDED, 20, 20);
  touch(TouchPhase::BEGAN, 20, 20);
  touch(TouchPhase::ENDED, 140, 270);
  // One box answers both touches: the first starts on yes and ends on the background, the second
  // goes the other way round.
  EXPECT_EQ(answers, (std::vector<std::string>{"cancelled", "confirmed"}));
}

TEST_F(confirmDialog, withoutZonesItAnswersNothingButStillTakesTheTouch) {
  const nlohmann::json picture = {{"img", "gfx/confirm_load.png"}, {"width", 332}, {"height", 152},
                                  {"x", 160}, {"y", 220}};
  auto& box = game::ConfirmDialog::open(layer, context.modalDialogs, context.tools, picture, {});
  int answered = 0;
  for (const char* name : {"confirmed", "cancelled"}) {
    box.events().addListener(name, {}, [&](const engine::Event&) {
      ++answered;
      return false;
    });
  }
  touch(TouchPhase::BEGAN, 140, 270);
  // The input still reports the touch as taken, so nothing beneath the box would get it.
  EXPECT_TRUE(app.input().touch(0, TouchPhase::ENDED, 140, 270, app.now()));
  EXPECT_EQ(answered, 0);
}

TEST_F(confirmDialog, thePictureSitsAboveTheBoxAndGoesWithIt) {
  auto& box = openBox();
  auto* picture = box.picture();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->parent(), &layer);
  // The picture and the box are siblings, so their indexes in the layer decide which is drawn on
  // top.
  EXPECT_GT(*layer.indexOf(*picture), *layer.indexOf(box));
  EXPECT_EQ(picture->x(), 160);
  EXPECT_EQ(picture->y(), 220);
  EXPECT_EQ(picture->width(), 332);
  const engine::Ref<engine::Image> handle(picture);
  box.close();
  EXPECT_FALSE(handle);
  EXPECT_TRUE(context.tools.isRuntimeTouchActive());
  touch(TouchPhase::BEGAN, 140, 270);
  touch(TouchPhase::ENDED, 140, 270);
  EXPECT_TRUE(answers.empty()) << "a closed box answers no more";
}

}  // namespace
