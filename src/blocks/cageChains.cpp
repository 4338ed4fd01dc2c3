#include "blocks/cageChains.hpp"

#include "core/context.hpp"
#include "engine/display/group.hpp"
#include "engine/physics/body.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>

namespace game {
namespace {

constexpr std::uint16_t CHAIN_BITS = 2;

// Every link weighs about 0.027 kg, a third of the cage: Box2D's pivot chains hold when
// neighbours weigh alike, while a heavy cage under much lighter links makes the solver stretch
// the joints and jitter, and heavy links would make the hits too weak to move the cage. The ring
// picture is four times the thin one's area, hence a quarter of its density.
constexpr float RING_DENSITY = 0.05f;
constexpr float THIN_DENSITY = 0.2f;
// Strong damping: a chain laid straight sags under its own weight and would bob the light cage
// up and down for many seconds; damped, it settles within two seconds of the level's start, and a
// hit's sway dies down before the ball comes back, so each try meets the cage in the same place.
constexpr float LINK_LINEAR_DAMPING = 5;
constexpr float LINK_ANGULAR_DAMPING = 5;

const nlohmann::json& ringPicture() {
  static const nlohmann::json picture = {{"img", "worlds/4/final/chain_0.png"}, {"width", 27}, {"height", 18}};
  return picture;
}

const nlohmann::json& thinPicture() {
  static const nlohmann::json picture = {{"img", "worlds/4/final/chain_1.png"}, {"width", 24}, {"height", 5}};
  return picture;
}

engine::BodyDef linkBody(engine::BodyType type, float friction, float density) {
  engine::BodyElement element;  // no shape: a box over the picture
  element.friction = friction;
  element.density = density;
  element.bounce = 0;
  element.filter.categoryBits = CHAIN_BITS;
  element.filter.maskBits = CHAIN_BITS;
  engine::BodyDef def;
  def.type = type;
  def.elements = {element};
  if (type == engine::BodyType::DYNAMIC) {
    def.linearDamping = LINK_LINEAR_DAMPING;
    def.angularDamping = LINK_ANGULAR_DAMPING;
  }
  def.name = "cage chain";
  return def;
}

// The pivot points from `start` (0) to `end` (LINKS_PER_CHAIN), evenly on the straight line: the
// chains start as they hang under the cage's weight, so the cage does not sink or drift in its
// first seconds, and every try meets it in the same place.
std::vector<engine::Point> straight(engine::Point start, engine::Point end) {
  std::vector<engine::Point> points;
  for (int k = 0; k <= CageChains::LINKS_PER_CHAIN; ++k) {
    const float t = static_cast<float>(k) / CageChains::LINKS_PER_CHAIN;
    points.push_back({start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t});
  }
  return points;
}

}  // namespace

CageChains::CageChains(Context& context, engine::Group& parent, engine::Point leftCorner, engine::Point rightCorner)
    : context(context) {
  buildChain(parent, LEFT_ANCHOR, LEFT_START, leftCorner);
  rightFirst = chain.size();
  buildChain(parent, RIGHT_ANCHOR, RIGHT_START, rightCorner);
  setVisible(false);
}

void CageChains::buildChain(engine::Group& parent, engine::Point anchorAt, engine::Point start, engine::Point corner) {
  auto& anchor = context.tools.loadObjectWithConfiguration(ringPicture(), &parent, {.noBody = true});
  anchor.setPosition(anchorAt.x, anchorAt.y);
  context.physics.addBody(anchor, linkBody(engine::BodyType::STATIC, 0.5f, RING_DENSITY));
  chain.emplace_back(anchor);
  ring.push_back(true);

  const auto places = straight(start, corner);
  engine::DisplayObject* previous = &anchor;
  for (int k = 1; k <= LINKS_PER_CHAIN; ++k) {
    const bool isRing = k % 2 == 0;
    const engine::Point before = places[static_cast<std::size_t>(k - 1)];
    const engine::Point at = places[static_cast<std::size_t>(k)];
    auto& link = context.tools.loadObjectWithConfiguration(isRing ? ringPicture() : thinPicture(), &parent,
                                                           {.noBody = true});
    link.setPosition(at.x, at.y);
    link.setRotation(std::atan2(at.y - before.y, at.x - before.x) * 180 / std::numbers::pi_v<float>);
    context.physics.addBody(link, linkBody(engine::BodyType::DYNAMIC, 1, isRing ? RING_DENSITY : THIN_DENSITY));
    // Each link turns where the one before it lies (the first one beside the anchor).
    context.physics.addPivotJoint(*previous, link, before);
    chain.emplace_back(link);
    ring.push_back(isRing);
    previous = &link;
  }
}

engine::DisplayObject* CageChains::lastLeft() const {
  return rightFirst > 0 ? chain[rightFirst - 1].get() : nullptr;
}

engine::DisplayObject* CageChains::lastRight() const { return chain.empty() ? nullptr : chain.back().get(); }

void CageChains::setVisible(bool visible) {
  for (const auto& element : chain) {
    if (auto* shown = element.get()) shown->setVisible(visible);
  }
}

void CageChains::raise() {
  for (std::size_t i = 0; i < chain.size(); ++i) {
    auto* shown = chain[i].get();
    if (!shown) continue;
    shown->toFront();
    const bool hasPrevious = i != 0 && i != rightFirst;
    if (ring[i] && hasPrevious) {
      if (auto* before = chain[i - 1].get()) before->toFront();
    }
  }
}

void CageChains::destroy() {
  for (const auto& element : chain) {
    if (auto* shown = element.get()) context.tools.destroyObject(*shown);
  }
  chain.clear();
  ring.clear();
  rightFirst = 0;
}

}  // namespace game
