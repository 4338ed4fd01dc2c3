// A plain first scene showing the game's name, opened at start-up until the title screen
// takes its place.
#pragma once

#include "engine/scene/scene.hpp"

namespace game {

inline constexpr const char* TITLE_STAND_IN_SCENE = "titleStandInScene";

class TitleStandInScene : public engine::Scene {
 public:
  void createScene(const engine::Event& params) override;
};

}  // namespace game
