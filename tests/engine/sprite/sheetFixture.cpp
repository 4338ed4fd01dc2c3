/*
 * Builds a sheet descriptor from a list of SetSpec and writes it beside an 8x8 atlas, under the
 * names that sheetResourceName derives from the module. Sets are laid out one after another, and a
 * running frame count gives each its default place in the sheet.
 */
#include "engine/sprite/sheetFixture.hpp"

#include "engine/sprite/sheetModule.hpp"

#include <nlohmann/json.hpp>

namespace testing_support {

void writeSheet(const TempResources& resources, const std::string& module, int timeScale,
                const std::vector<SetSpec>& sets) {
  using nlohmann::json;
  json descriptor = {{"name", module}, {"timeScale", timeScale}, {"sets", json::array()}};
  // Frames written by earlier sets: with sets of 2 and 1 frames, the default starts are 1 and 3.
  int before = 0;
  for (const SetSpec& spec : sets) {
    json frames = json::array();
    for (int i = 1; i <= spec.ownFrames; ++i) {
      frames.push_back({{"name", spec.name + "-" + std::to_string(i)},
                        {"spriteColorRect", {{"x", 0}, {"y", 0}}},
                        {"textureRect", {{"x", 0}, {"y", 0}, {"width", 4}, {"height", 4}}},
                        {"spriteSourceSize", {{"width", spec.size}, {"height", spec.size}}},
                        {"spriteTrimmed", false}});
    }
    // A startFrame or frameCount of zero or less picks the set's own frames; positive values let
    // it play frames that belong to other sets.
    descriptor["sets"].push_back(
        {{"name", spec.name},
         {"startFrame", spec.startFrame > 0 ? spec.startFrame : before + 1},
         {"frameCount", spec.frameCount > 0 ? spec.frameCount : spec.ownFrames},
         {"frameRate", 30},
         {"loop", spec.loop},
         {"xReference", 0.5},
         {"yReference", 0.5},
         {"spriteSourceSize", {{"width", spec.size}, {"height", spec.size}}},
         {"unscaledSpriteRect", {{"x", 0}, {"y", 0}, {"width", 4}, {"height", 4}}},
         {"skip", false},
         {"frames", frames}});
    // Adds ownFrames and not frameCount, since a run can be longer or shorter than the frames the
    // set brings along.
    before += spec.ownFrames;
  }
  resources.write(*engine::sheetResourceName(module, ".json"), descriptor.dump(1));
  resources.writePng(*engine::sheetResourceName(module, ".png"), 8, 8);
}

}  // namespace testing_support
