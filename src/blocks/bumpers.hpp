// The bumpers: square (blocks.bumpBlock) and triangle (blocks.bumpTriangle) push along a fixed axis
// from their face strip, the round one (blocks.roundBump) away from its centre; the push, an
// impulse of BUMP_FORCE per axis, comes when the ball leaves, after the ordinary bounce.
#pragma once

#include "blocks/blockBases.hpp"
#include "engine/display/geometry.hpp"

namespace game {

enum class BumperShape { SQUARE, TRIANGLE };

// The impulse of a face bumper, screen axes (y downwards); nothing for an angle off the table.
std::optional<engine::Point> faceBumperImpulse(BumperShape shape, double angleDeg, bool flip);

class FaceBumper : public Block {
 public:
  FaceBumper(Context& context, const nlohmann::json& configuration, BumperShape shape);

  bool isArmed() const { return applyForce; }

 private:
  void onContact(const engine::Event& collision);

  BumperShape shape;
  std::optional<engine::Point> impulse;
  bool applyForce = false;
};

class BumpBlock : public FaceBumper {
 public:
  BumpBlock(Context& context, const nlohmann::json& configuration, engine::Group*)
      : FaceBumper(context, configuration, BumperShape::SQUARE) {}
};

class BumpTriangle : public FaceBumper {
 public:
  BumpTriangle(Context& context, const nlohmann::json& configuration, engine::Group*)
      : FaceBumper(context, configuration, BumperShape::TRIANGLE) {}
};

class RoundBump : public Block {
 public:
  // The round bumper's push is BUMP_FORCE times this, away from its centre: at BUMP_FORCE alone the
  // ball of the round-bumper levels of world 1 falls a few points short of its way.
  static constexpr float PUSH_SCALE = 1.2f;

  RoundBump(Context& context, const nlohmann::json& configuration, engine::Group*);

 private:
  void onContact(const engine::Event& collision);
};

}  // namespace game
