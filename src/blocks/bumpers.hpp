// The bumpers: blocks.bumpBlock (square: its top strip pushes straight out), blocks.bumpTriangle
// (its slanted strip pushes diagonally, mirrored by `flip`) and blocks.roundBump (pushes away
// from its centre). The push is an impulse of BUMP_FORCE per axis given when the ball leaves
// the pushing face, after the ordinary bounce; the row of the table is fixed by the angle the
// configuration gives (0, 90, 180 or 270).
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
  RoundBump(Context& context, const nlohmann::json& configuration, engine::Group*);

 private:
  void onContact(const engine::Event& collision);
};

}  // namespace game
