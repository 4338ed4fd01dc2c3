// The sky of the world and level selections, bottom to top: sky, two drifting clouds, flat
// water with its animated sprite, trees and sunlight. The clouds take turns: each scroll carries
// a cloud 368 points left over 33 s, and the one that finishes re-enters at x 528.
#pragma once

#include "core/spriteLoader.hpp"
#include "engine/app/app.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/sprite/spriteGroup.hpp"

namespace game {

class SelectionScenery {
 public:
  static constexpr float CLOUD_TRAVEL = 368;
  static constexpr double CLOUD_SCROLL_MS = 33000;
  static constexpr float CLOUD_REENTRY_X = 528;
  static constexpr float CLOUD_Y = 210;
  static constexpr const char* WATER_SHEET = "worlds.water";

  // Built into `view` on top of what it holds.
  SelectionScenery(engine::App& app, SpriteLoader& sprites, engine::Group& view);

  // Clouds back at their entry places, drifting; the water plays.
  void start();
  // Cloud scrolls cancelled, the water paused.
  void stop();
  // Takes the pictures out; the water sheet stays cached for the run (both selections share it).
  void remove();

  engine::Image* cloud(int which) const { return (which == 1 ? cloud1 : cloud2).get(); }
  engine::SpriteGroup* water() const { return waterSprite.get(); }

 private:
  void scroll(engine::Image& cloud, bool carriesStep);
  void scrollEnded(engine::Image& cloud);
  engine::TransitionId& handleOf(const engine::Image& cloud);

  engine::App& app;
  std::vector<engine::Ref<engine::DisplayObject>> pictures;
  engine::Ref<engine::Image> cloud1;
  engine::Ref<engine::Image> cloud2;
  engine::Ref<engine::SpriteGroup> waterSprite;
  engine::TransitionId transition1;
  engine::TransitionId transition2;
};

}  // namespace game
