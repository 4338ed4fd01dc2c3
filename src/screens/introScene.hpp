// "introScene", the introduction: its slide show with its own music when the player has not
// seen it or the options ask for it, then the title screen. The back key ends the show like its
// skip button; leaving the scene any other way takes the show down with it.
#pragma once

#include "core/context.hpp"
#include "tutorials/tutorialHandler.hpp"
#include "ui/backKey.hpp"

#include <nlohmann/json.hpp>

namespace game {


class IntroScene : public engine::Scene {
 public:
  static constexpr const char* NAME = "introScene";
  static constexpr const char* TUTORIAL_ID = "intro";
  static constexpr double END_FADE_MS = 120;

  explicit IntroScene(Context& context);

  static nlohmann::json slideShow();

  void createScene(const engine::Event& params) override;
  void enterScene(const engine::Event& params) override;
  void exitScene() override;

  TutorialHandler* viewer() const { return show.get(); }

 private:
  void end();

  Context& context;
  BackKey backKey;
  engine::Ref<TutorialHandler> show;
  bool started = false;
};

}  // namespace game
