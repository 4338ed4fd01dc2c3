/*
 * Turns sampled ball positions into the trace of a finished try. track() appends to one point list
 * for each ball, and the bus events decide what becomes of the lists: one draws them, the two
 * others wipe points and lines together. Lines and their group live in the display tree and are
 * held here through refs that can come back null, so removal checks them first.
 */
#include "play/pathWriter.hpp"

#include "blocks/playerController.hpp"
#include "core/context.hpp"
#include "core/planeGeometry.hpp"
#include "play/levelLoader.hpp"
#include "play/scoreController.hpp"

namespace game {
namespace {
const engine::Color MAIN_COLOR = engine::Color::rgb255(255, 154, 208);
const engine::Color SECOND_COLOR = engine::Color::rgb255(28, 158, 183);
}  // namespace

PathWriter::PathWriter(Context& context) : context(context) {
  auto& bus = context.app.runtime();
  bus.addListener("changingLevel", *this);
  bus.addListener("endPlay", *this);
  bus.addListener("loadingSolution", *this);
}

bool PathWriter::onEvent(const engine::Event& event) {
  if (event.name == "endPlay") {
    drawTrack();
  } else {
    // Reached by both changingLevel and loadingSolution, the other two names registered in the
    // constructor.
    destroyPath();
  }
  return false;
}

void PathWriter::setPlayer(Ball& ball) { player = ball; }

void PathWriter::addPlayer(Ball& ball) {
  otherPlayer = ball;
  // Without clearing these, a line would join the old ball's track to the new one's.
  otherPoints.clear();
  otherLastPosition.reset();
}

void PathWriter::record(const Ball* ball, std::vector<Entry>& path, std::optional<engine::Point>& last) {
  const auto* shown = ball ? ball->view() : nullptr;
  if (!shown) return;
  const engine::Point now{shown->x(), shown->y()};
  // Measured from the last stored point, not from the last call, so slow movement adds up until it
  // is far enough. The first point has nothing to compare with and is stored at once.
  if (last && distance(now, *last) <= GameConfiguration::MINIMUM_DISTANCE) return;
  path.emplace_back(now);
  last = now;
}

void PathWriter::track() {
  if (!playing || !playing()) return;
  record(player.get(), points, lastPosition);
  if (otherPlayer) record(otherPlayer.get(), otherPoints, otherLastPosition);
}

void PathWriter::drawPath(const std::vector<Entry>& path, engine::Color color, engine::Group& group) {
  for (std::size_t k = 0; k + 1 < path.size(); ++k) {
    // A break joins nothing: A, B, break, C, D gives the lines A-B and C-D.
    if (!path[k] || !path[k + 1]) continue;
    auto& line = group.emplace<engine::Line>(*path[k], *path[k + 1]);
    line.color = color;
    line.strokeWidth = LINE_WIDTH;
    paths.emplace_back(line);
  }
}

void PathWriter::drawTrack() {
  // Drawing again replaces the previous drawing instead of doubling every segment.
  removeLines();
  if (!dGroup) {
    engine::Group& parent = displayGroup ? *displayGroup.get() : context.app.stage().scenes();
    auto& group = parent.emplace<engine::Group>();
    group.setAlpha(GROUP_ALPHA);
    dGroup = group;
  }
  drawPath(points, MAIN_COLOR, *dGroup.get());
  // The second ball may be gone already (a death removes it before the reset): its path stays.
  drawPath(otherPoints, SECOND_COLOR, *dGroup.get());
  // A reused group may hang under another parent if setDisplayGroup() was called since, so it is
  // moved before the foreground and the score are raised over it.
  if (auto* parent = displayGroup.get()) parent->reparent(*dGroup.get());
  context.levelLoader.elementsToFront();
  context.scoreController.toFront();
}

void PathWriter::removeLines() {
  for (const auto& line : paths) {
    if (auto* shown = line.get()) shown->removeFromParent();
  }
  paths.clear();
}

// The main ball stays set, so track() can begin a new path for it; the second is forgotten until
// addPlayer() names one.
void PathWriter::destroyPath() {
  removeLines();
  lastPosition.reset();
  otherPlayer.reset();
  otherPoints.clear();
  otherLastPosition.reset();
  if (auto* group = dGroup.get()) group->removeFromParent();
  dGroup.reset();
  points.clear();
}

}  // namespace game
