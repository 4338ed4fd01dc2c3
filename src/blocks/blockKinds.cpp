// The kinds of the blocks subsystem, in one list.
#include "blocks/blockBases.hpp"
#include "blocks/endBlock.hpp"
#include "blocks/kindRegistry.hpp"

namespace game {

void registerBlockKinds(KindRegistry& registry) {
  registry.add<BaseBlock>("blocks.baseBlock");
  registry.add<AnimatedBlock>("blocks.animatedBlock");
  registry.add<Block>("blocks.block");
  registry.add<EndBlock>("blocks.endBlock");
}

}  // namespace game
