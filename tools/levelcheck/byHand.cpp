#include "byHand.hpp"

#include "blocks/blockObject.hpp"
#include "core/context.hpp"
#include "engine/core/log.hpp"
#include "engine/display/stage.hpp"
#include "play/draggableHandler.hpp"
#include "play/gamecontroller.hpp"
#include "play/levelLoader.hpp"
#include "play/playBindings.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace levelcheck {
namespace {

using engine::Point;
using engine::TouchPhase;

// A finger moves this far at most between two frames, about as fast as a quick drag.
constexpr float STEP = 6;
constexpr float TURN_STEP_DEGREES = 5;
// How far from a turned block's centre the finger circles: inside the pick margin of 35.
constexpr float TURN_RADIUS_BEYOND_EDGE = 20;
constexpr int DIRECTIONS_TRIED = 8;
// The designers' accumulated angles reach about 230,000 degrees; a finger turns no further.
constexpr double MOST_TURN_DEGREES = 1e6;
// Frames a finger rests before it lifts, so deferred steps of the drag run first.
constexpr int SETTLE_FRAMES = 3;
// The lower-right corner of a tutorial slide turns to the next one.
constexpr Point NEXT_SLIDE_CORNER{290, 440};
constexpr int MOST_SLIDES = 30;
// A slide's slide-in, with room to spare.
constexpr int SLIDE_FRAMES = 20;

class Finger {
 public:
  explicit Finger(engine::App& app) : app(app) {}

  void press(Point at) {
    where = at;
    send(TouchPhase::BEGAN);
    app.advance();
  }
  void slideTo(Point to) {
    const Point from = where;
    const float length = std::hypot(to.x - from.x, to.y - from.y);
    const int steps = std::max(1, static_cast<int>(std::ceil(length / STEP)));
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      moveTo({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
  }
  void moveTo(Point to) {
    where = to;
    send(TouchPhase::MOVED);
    app.advance();
  }
  void lift() {
    app.advance(SETTLE_FRAMES);
    send(TouchPhase::ENDED);
    app.advance();
  }

 private:
  void send(TouchPhase phase) { app.input().touch(0, phase, where.x, where.y, app.now()); }

  engine::App& app;
  Point where;
};

Point centreOf(const game::BlockObject& block) { return {block.view()->x(), block.view()->y()}; }

// Where a finger can leave a block for a target: the grid point below it, and for a target off
// the grid (a solution may hold one) the grid points past it too, as a player tries the next one
// when the first is taken.
std::vector<Point> gridSpots(Point target) {
  const Point below{dragGridBelow(target.x), dragGridBelow(target.y)};
  std::vector<Point> spots{below};
  if (below.x != target.x) spots.push_back({below.x + 8, below.y});
  if (below.y != target.y) spots.push_back({below.x, below.y + 8});
  return spots;
}

// Whether the block ends on the spot; nothing when the press does not pick it.
std::optional<bool> dragTo(engine::App& app, game::Context& context, const std::string& levelId, game::BlockObject& block,
            Point spot) {
  const Point start = centreOf(block);
  Finger finger(app);
  finger.press(start);
  if (context.draggableHandler.selectedTarget() != &block) {
    finger.lift();
    engine::log::warn("{}: a press on the block of tile {} at ({}, {}) does not pick it", levelId,
                      block.spriteId, start.x, start.y);
    return std::nullopt;
  }
  const Point offset = context.draggableHandler.dragOffset();
  finger.slideTo({spot.x - offset.x, spot.y - offset.y});
  finger.lift();
  const Point end = centreOf(block);
  return end.x == spot.x && end.y == spot.y;
}

void drag(engine::App& app, game::Context& context, const std::string& levelId, game::BlockObject& block,
          Point target) {
  for (const Point spot : gridSpots(target)) {
    const auto placed = dragTo(app, context, levelId, block, spot);
    if (!placed || *placed) return;
  }
  const Point end = centreOf(block);
  engine::log::warn("{}: the block of tile {} dragged to ({}, {}) stopped at ({}, {})", levelId, block.spriteId,
                    target.x, target.y, end.x, end.y);
}

void turn(engine::App& app, game::Context& context, const std::string& levelId, game::BlockObject& block,
          float angle) {
  const Point centre = centreOf(block);
  const float radius = std::max(block.width(), block.height()) / 2 + TURN_RADIUS_BEYOND_EDGE;
  const auto around = [&](float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180;
    return Point{centre.x + radius * std::cos(radians), centre.y + radius * std::sin(radians)};
  };
  // A press near a draggable neighbour picks the neighbour: try another side, as a player would.
  for (int side = 0; side < DIRECTIONS_TRIED; ++side) {
    const float from = 360.f * static_cast<float>(side) / DIRECTIONS_TRIED;
    Finger finger(app);
    finger.press(around(from));
    if (context.draggableHandler.rotatableSelectedTarget() != &block) {
      finger.lift();
      continue;
    }
    const float by = angle - block.view()->rotation();
    const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(by) / TURN_STEP_DEGREES)));
    for (int i = 1; i <= steps; ++i) finger.moveTo(around(from + by * static_cast<float>(i) / static_cast<float>(steps)));
    finger.lift();
    return;
  }
  engine::log::warn("{}: no press around the block of tile {} at ({}, {}) selects it for turning", levelId,
                    block.spriteId, centre.x, centre.y);
}

// A level's tutorial opens a little after the level shows and takes every touch: a player reads
// it and taps through to its end before arranging anything.
void tapThroughTutorial(engine::App& app, game::Context& context) {
  const auto shown = static_cast<int>(game::GameController::TUTORIAL_FRAMES - game::GameController::REVEAL_FRAMES);
  app.advance(std::max(1, shown));
  const game::GameController& controller = context.play.gamecontroller;
  for (int slide = 0; slide < MOST_SLIDES && controller.tutorialHandler(); ++slide) {
    Finger finger(app);
    finger.press(NEXT_SLIDE_CORNER);
    finger.lift();
    app.advance(SLIDE_FRAMES);
  }
}

// A finger stays on the screen: a place beyond it is refused before a single step is counted.
bool isOnScreen(double x, double y) {
  return x >= 0 && x <= engine::CONTENT_WIDTH && y >= 0 && y <= engine::CONTENT_HEIGHT;
}

// Also keeps the turn's steps countable: the angle is cast to float and divided into steps.
bool isTurnable(double angle) { return std::isfinite(angle) && std::abs(angle) <= MOST_TURN_DEGREES; }

}  // namespace

float dragGridBelow(float v) {
  return game::DraggableHandler::GRID_STEP * std::floor(v / game::DraggableHandler::GRID_STEP);
}

void layOutByHand(engine::App& app, game::Context& context, const std::string& levelId,
                  const std::vector<game::SimpleRecord>& entries) {
  tapThroughTutorial(app, context);
  const auto blocks = context.levelLoader.blocksOfArrangement(entries);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    game::BlockObject* block = blocks[i];
    if (!block || !block->view()) continue;
    const game::SimpleRecord& entry = entries[i];
    const auto x = entry.find("x");
    const auto y = entry.find("y");
    if (x != entry.end() && y != entry.end() && !isOnScreen(x->second, y->second)) {
      engine::log::warn("{}: the place ({}, {}) of the block of tile {} is off the screen; not dragged", levelId,
                        x->second, y->second, block->spriteId);
    } else if (x != entry.end() && y != entry.end()) {
      // A player leaves a block alone where it already stands, even where no finger could put it.
      const Point target{static_cast<float>(std::ceil(x->second)), static_cast<float>(std::ceil(y->second))};
      const Point at = centreOf(*block);
      if (at.x != target.x || at.y != target.y) drag(app, context, levelId, *block, target);
    }
    if (const auto angle = entry.find("angle"); angle != entry.end() && !isTurnable(angle->second)) {
      engine::log::warn("{}: the angle {} of the block of tile {} is beyond a finger's turn; not turned", levelId,
                        angle->second, block->spriteId);
    } else if (angle != entry.end()) {
      const auto target = static_cast<float>(std::floor(angle->second));
      if (block->view()->rotation() != target) turn(app, context, levelId, *block, target);
    }
  }
}

bool tapLaunchButton(engine::App& app, game::Context& context, const std::string& levelId) {
  const engine::DisplayObject* button = context.levelLoader.getDrawableById("launch");
  if (!button) {
    engine::log::warn("{}: the level shows no launch button", levelId);
    return false;
  }
  Finger finger(app);
  finger.press(button->localToContent({0, 0}));
  finger.lift();
  return true;
}

}  // namespace levelcheck
