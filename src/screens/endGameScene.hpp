// "endGameScene", the credits: the roll rises over the backdrop, fades, the thank-you shows and
// fades, then the title screen; at the end of the game (no `noEnd`) a congratulations picture
// comes first, unless the player holds every star. Pauses count frames, moves count
// milliseconds. Leaving early (the back key, another scene) ends every pending step of the visit.
#pragma once

#include "core/context.hpp"
#include "ui/backKey.hpp"

#include <memory>

namespace game {

class EndGameScene : public engine::Scene {
 public:
  static constexpr const char* NAME = "endGameScene";
  static constexpr double ROLL_MS = 26000;
  static constexpr double ROLL_PAUSE_FRAMES = 85;
  static constexpr double ROLL_FADE_MS = 833;
  static constexpr double THANKS_DELAY_FRAMES = 80;
  static constexpr double THANKS_FRAMES = 120;
  static constexpr double THANKS_FADE_MS = 1100;
  static constexpr double PICTURE_DELAY_FRAMES = 10;
  static constexpr double PICTURE_FRAMES = 500;
  static constexpr double ALL_STARS = 297;
  static constexpr double BACK_FADE_MS = 120;

  explicit EndGameScene(Context& context);

  void enterScene(const engine::Event& params) override;
  void exitScene() override;

  engine::Group* roll() const { return textGroup.get(); }
  engine::Group* thanks() const { return textGroup2.get(); }
  engine::Image* congratulations() const { return picture.get(); }
  bool isNoEnd() const { return noEnd; }

 private:
  void buildRoll();
  void buildThanks();
  void rollEnded();
  void rollFaded();
  void thanksFaded();
  void showCongratulations();
  void later(double frames, std::function<void()> call);
  void leave(engine::SceneChange change = {});

  Context& context;
  BackKey backKey;
  // Every deferred step of one visit belongs to it and ends with it.
  std::unique_ptr<engine::Owner> visit;
  bool noEnd = false;
  engine::Ref<engine::Image> bg;
  engine::Ref<engine::Group> textGroup;
  engine::Ref<engine::Group> textGroup2;
  engine::Ref<engine::Image> picture;
};

}  // namespace game
