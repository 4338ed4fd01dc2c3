/*
 * Rebuilds a jagged bolt from line segments on each enterFrame event until its frames run out or
 * the shared play state is no longer "lightning". The constructor registers the listener, onFrame
 * counts and ends the bolt, and drawFrame replaces the old lines through addLine. Randomness comes
 * from the event's time alone, so equal times give equal shapes.
 */
#include "effects/lightning.hpp"

#include "blocks/playPorts.hpp"
#include "core/context.hpp"

#include <random>

namespace game {

namespace {

// The bolt seeds the generator anew for each draw, so its shape follows the frame's time.
int drawInt(double seed, int low, int high) {
  // The 64-bit step drops the fraction and lets large values wrap; converting an out-of-range
  // double straight to 32 bits is undefined.
  std::mt19937 generator(static_cast<std::uint32_t>(static_cast<std::int64_t>(seed)));
  return std::uniform_int_distribution<int>(low, high)(generator);
}

struct Segment {
  Vector2D a;
  Vector2D b;
  bool branch = false;  // drawn thinner and fainter until the next generation splits it
};

}  // namespace

Lightning& Lightning::newLightning(Context& context, Vector2D from, Vector2D to, engine::Group* parent) {
  engine::Group& into = parent ? *parent : context.app.stage().scenes();
  return into.emplace<Lightning>(context, from, to);
}

Lightning::Lightning(Context& context, Vector2D from, Vector2D to) : context(context), from(from), to(to) {
  context.app.runtime().addListener("enterFrame", ownerId(), [this](const engine::Event& e) {
    onFrame(e.getNumber("time", 0));
    return false;
  });
}

void Lightning::onFrame(double timeMs) {
  if (finished || context.playPorts.currentState != "lightning") {
    removeAll();
    context.playPorts.currentState = "inGame";
    removeFromParent();
    return;
  }
  // Sixteen drawings take the counter to 16; the seventeenth sets finished but still draws, and
  // the next event removes the bolt.
  if (frame > LAST_FRAME) {
    frame = 0;
    finished = true;
  } else {
    ++frame;
  }
  drawFrame(timeMs);
}

engine::Line& Lightning::addLine(Vector2D a, Vector2D b, float alpha255, float width) {
  auto& line = emplace<engine::Line>(engine::Point{a.x, a.y}, engine::Point{b.x, b.y});
  line.color = {color.r, color.g, color.b, alpha255 / 255.f};
  line.strokeWidth = width;
  return line;
}

void Lightning::drawFrame(double timeMs) {
  removeAll();
  color = engine::Color::rgb255(static_cast<float>(drawInt(timeMs, 230, 255)),
                                static_cast<float>(drawInt(timeMs, 240, 255)),
                                static_cast<float>(drawInt(timeMs, 200, 255)));
  std::vector<Segment> lines{{from, to}};
  const bool branches = drawInt(timeMs, 1, 4) == 1;
  float amplitude = FIRST_AMPLITUDE;
  for (int generation = 0; generation < GENERATIONS; ++generation) {
    std::vector<Segment> next;
    int j = 0;
    for (const Segment& line : lines) {
      ++j;
      Vector2D mid = Vector2D::Sub(line.b, line.a).mult(0.5f).add(line.a);
      const Vector2D normal = Vector2D::Perpendicular(Vector2D::Normalize(Vector2D::Sub(line.b, line.a)));
      const int bound = static_cast<int>(amplitude);
      // j restarts in each generation and scales the seed: at 1000 ms the third segment uses 3000.
      // The bounds run 30, 15, 7, 3, since 7.5 and 3.75 are truncated.
      const int offset = drawInt(timeMs * j, -bound, bound);
      mid.add(Vector2D{normal.x, normal.y}.mult(static_cast<float>(offset)));
      next.push_back({line.a, mid});
      next.push_back({mid, line.b});
      // The branch continues the first half past the displaced midpoint: from (0,0) through (10,0)
      // it ends at (17,0). Four generations give 16 segments, or 81 with branches.
      if (branches) next.push_back({mid, Vector2D::Sub(mid, line.a).mult(BRANCH_SCALE).add(mid), true});
    }
    lines = std::move(next);
    amplitude /= 2;
  }
  for (const Segment& line : lines) addLine(line.a, line.b, line.branch ? 127 : 180, line.branch ? 1.f : 2.f);
}

}  // namespace game
