// blocks.canonBlock: catches the ball, holds it at its centre with the whole world paused, and
// fires it along its own rotation at frame 13 of its "fire" set. A reset, or the canon's end,
// while it holds the ball lets the world run again.
#pragma once

#include "blocks/blockBases.hpp"
#include "blocks/kindSupport.hpp"
#include "engine/timer/timers.hpp"

namespace game {

class CanonBlock : public Block {
 public:
  static constexpr double SHOT_IMPULSE = 0.2;
  static constexpr int SHOT_FRAME = 13;
  static constexpr double CATCH_DELAY_MS = 1;

  CanonBlock(Context& context, const nlohmann::json& configuration, engine::Group* parent);

  void fire();
  void endPlay() override;
  void destroy() override;
  bool isHolding() const { return world.isHeld(); }

 private:
  void onContact(const engine::Event& collision);
  void onSprite(const engine::Event& frame);
  void catchBall();
  void shoot();

  engine::Ref<engine::Owner> target;
  bool shouldFire = false;
  WorldHold world;
  engine::TimerId catchTimer;
};

// The shot of a canon turned by `rotationDeg` (0 to the right, 90 downwards).
engine::Point canonImpulse(double rotationDeg);

}  // namespace game
