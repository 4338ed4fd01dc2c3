// The flickering bolt an orb shoots at a barrier emitter: midpoint displacement, a new shape on
// each of 17 frames, then gone. Bolts share the play's state text: a bolt sets it to "inGame"
// when it ends, which cuts short every other bolt still running at its next frame.
#pragma once

#include "effects/vector2d.hpp"
#include "engine/display/group.hpp"
#include "engine/display/shapes.hpp"

#include <string>

namespace game {

class Context;

class Lightning : public engine::Group {
 public:
  static constexpr int LAST_FRAME = 15;
  static constexpr int GENERATIONS = 4;
  static constexpr float FIRST_AMPLITUDE = 30;
  static constexpr float BRANCH_SCALE = 0.7f;

  // Starts a bolt in a new group inside `parent` (the stage's scenes layer when null).
  static Lightning& newLightning(Context& context, Vector2D from, Vector2D to, engine::Group* parent = nullptr);

  Lightning(Context& context, Vector2D from, Vector2D to);
  bool isFinished() const { return finished; }
  // One frame's bolt, drawn from the frame's time.
  void drawFrame(double timeMs);

 private:
  void onFrame(double timeMs);
  engine::Line& addLine(Vector2D a, Vector2D b, float alpha255, float width);

  Context& context;
  Vector2D from;
  Vector2D to;
  int frame = 0;
  bool finished = false;
  engine::Color color;
};

}  // namespace game
