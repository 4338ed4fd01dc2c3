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
constexpr float LINK_STEP = 17;

// Every link weighs about 0.027 kg, a third of the cage: Box2D's pivot chains hold when
// neighbours weigh alike, while a heavy cage under much lighter links makes the solver stretch
// the joints and jitter, and heavy links would make the hits too weak to move the cage. The ring
// picture is four times the thin one's area, hence a quarter of its density.
constexpr float RING_DENSITY = 0.05f;
constexpr float THIN_DENSITY = 0.2f;
// Damping drains a swing within a few seconds, so the cage settles between tries instead of
// swinging for ever, yet a hit still sets it visibly swaying.
constexpr float LINK_LINEAR_DAMPING = 0.5f;
constexpr float LINK_ANGULAR_DAMPING = 2;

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

// The pivot points from `start` (0) to `end` (LINKS_PER_CHAIN) on a sagging curve about
// LINK_STEP apart: a slack chain lets the cage swing, where two taut ones would hold it stiff.
std::vector<engine::Point> sagging(engine::Point start, engine::Point end) {
  const auto along = [&](float sag) {
    std::vector<engine::Point> points;
    for (int k = 0; k <= CageChains::LINKS_PER_CHAIN; ++k) {
      const float t = static_cast<float>(k) / CageChains::LINKS_PER_CHAIN;
      points.push_back({start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t + 4 * sag * t * (1 - t)});
    }
    return points;
  };
  const auto length = [](const std::vector<engine::Point>& points) {
    float total = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
      total += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
    }
    return total;
  };
  const float wanted = LINK_STEP * CageChains::LINKS_PER_CHAIN;
  float low = 0;
  float high = wanted;
  for (int step = 0; step < 40; ++step) {
    const float middle = (low + high) / 2;
    (length(along(middle)) < wanted ? low : high) = middle;
  }
  return along(low);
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

  const auto places = sagging(start, corner);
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
