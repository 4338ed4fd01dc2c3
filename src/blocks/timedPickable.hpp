// blocks.timedPickable: an orb with a dot countdown that runs from the launch, one dot every
// `nbFrame` frames; when the last dot runs out the orb vanishes for the rest of the try. A pick
// stops the countdown; "endPlay" shows it full again, waiting for the next launch.
#pragma once

#include "blocks/orbWrapper.hpp"
#include "engine/sprite/spriteGroup.hpp"

#include <string>

namespace game {

class TimedPickable : public OrbWrapper {
 public:
  static constexpr int LAST_DOT = 13;

  TimedPickable(Context& context, const nlohmann::json& configuration, engine::Group* parent);

  int dot() const { return shownDot; }
  engine::SpriteGroup* countdown() const { return timerAnimation.get(); }
  void incermentDots();
  void onStart() override;
  void endPlay() override;
  void respawn() override;
  void destroy() override;

 protected:
  void picked() override;

 private:
  void stopCountdown();

  std::string sheetName;
  engine::Ref<engine::SpriteGroup> timerAnimation;
  int startDot;
  int shownDot;
  int framesPerDot;
  int frames = 0;
  engine::ListenerId frameListener;
};

}  // namespace game
