// The kinds of the blocks subsystem, in one list.
#include "blocks/blockBases.hpp"
#include "blocks/bumpers.hpp"
#include "blocks/buttonBlock.hpp"
#include "blocks/deathBlock.hpp"
#include "blocks/destroyableBlocks.hpp"
#include "blocks/endBlock.hpp"
#include "blocks/kindRegistry.hpp"
#include "blocks/pickable.hpp"
#include "blocks/sortedPickable.hpp"
#include "blocks/timedPickable.hpp"

namespace game {

// Pairs each class with the name it is registered under. BumpBlock and BumpTriangle are listed
// rather than their base FaceBumper, whose constructor wants a BumperShape where the others take a
// parent group. The two bind the shape and accept a group they ignore, which gives them the same
// (context, configuration, parent) constructor as ButtonBlock.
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
  registry.add<BombBlock>("blocks.bombBlock");
}

}  // namespace game
