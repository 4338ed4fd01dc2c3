// A sprite block that ends the level: every collision event of its own, whatever the phase,
// dispatches "levelEnded" on the bus.
#pragma once

#include "blocks/blockBases.hpp"

namespace game {

class EndBlock : public AnimatedBlock {
 public:
  EndBlock(Context& context, const nlohmann::json& configuration, engine::Group* parent);
};

}  // namespace game
