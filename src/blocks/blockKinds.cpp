// The kinds of the blocks subsystem, in one list.
#include "blocks/blockBases.hpp"
#include "blocks/bumpers.hpp"
#include "blocks/buttonBlock.hpp"
#include "blocks/cageBlock.hpp"
#include "blocks/canonBlock.hpp"
#include "blocks/coloredOrbs.hpp"
#include "blocks/deathBlock.hpp"
#include "blocks/destroyableBlocks.hpp"
#include "blocks/endBlock.hpp"
#include "blocks/kindRegistry.hpp"
#include "blocks/magnetBlock.hpp"
#include "blocks/multiball.hpp"
#include "blocks/pickable.hpp"
#include "blocks/sortedPickable.hpp"
#include "blocks/teleportBlock.hpp"
#include "blocks/timedPickable.hpp"
#include "engine/json/values.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace game {

namespace {

using Refusal = KindRegistry::Refusal;

std::optional<Refusal> checkColour(const nlohmann::json& conf) {
  const std::string name = engine::json::getString(conf, "colorName", "");
  if (orbColorNamed(name)) return std::nullopt;
  return Refusal{"colorName", fmt::format("'{}' is no colour (green, blue or red)", name)};
}

std::optional<Refusal> checkLife(const nlohmann::json& conf) {
  if (DestroyableBlock::lifeOf(conf)) return std::nullopt;
  return Refusal{"life", "needs a whole number from 1"};
}

std::optional<Refusal> checkCanonAngle(const nlohmann::json& conf) {
  const auto* angle = engine::json::find(conf, "angle");
  if (!angle || angle->is_number()) return std::nullopt;
  return Refusal{"angle", "is no number"};
}

std::optional<Refusal> checkMagnetField(const nlohmann::json& conf) {
  const auto* radius = engine::json::find(conf, "radius");
  if (radius && radius->is_number() && radius->get<double>() > 0) return std::nullopt;
  return Refusal{"radius", "needs the field's radius, a positive number"};
}

std::optional<KindRegistry::PlacementRefusal> checkTeleportPairs(const KindRegistry::PlacedTiles& tiles) {
  const auto alone = unpairedTeleport(tiles);
  if (!alone) return std::nullopt;
  return KindRegistry::PlacementRefusal{*alone, {"id", "a teleport with no other teleport of its id to pair with"}};
}

}  // namespace

void registerBlockKinds(KindRegistry& registry) {
  registry.add<BaseBlock>("blocks.baseBlock");
  registry.add<AnimatedBlock>("blocks.animatedBlock");
  registry.add<Block>("blocks.block");
  registry.add<CompositeBlock>("blocks.compositeBlock");
  registry.add<DeathBlock>("blocks.deathBlock");
  registry.add<RotateBlock>("blocks.rotateBlock");
  registry.add<ButtonBlock>("blocks.buttonBlock");
  registry.add<BumpBlock>("blocks.bumpBlock");
  registry.add<BumpTriangle>("blocks.bumpTriangle");
  registry.add<RoundBump>("blocks.roundBump");
  registry.add<Pickable>("blocks.pickable");
  registry.add<SortedPickable>("blocks.sortedPickable");
  registry.add<TimedPickable>("blocks.timedPickable");
  registry.add<EndBlock>("blocks.endBlock");
  registry.add<DestroyableBlock>("blocks.destroyableBlock");
  registry.addCheck("blocks.destroyableBlock", checkLife);
  registry.add<BombBlock>("blocks.bombBlock");
  registry.add<ColoredOrbs>("blocks.coloredOrbs");
  registry.addCheck("blocks.coloredOrbs", checkColour);
  registry.add<CanonBlock>("blocks.canonBlock");
  registry.addCheck("blocks.canonBlock", checkCanonAngle);
  registry.add<TeleportBlock>("blocks.teleportBlock");
  registry.addPlacementCheck(checkTeleportPairs);
  registry.add<MagnetBlock>("blocks.magnetBlock");
  registry.addCheck("blocks.magnetBlock", checkMagnetField);
  registry.add<Multiball>("blocks.multiball");
  registry.add<CageBlock>("blocks.cageBlock");
}

}  // namespace game
