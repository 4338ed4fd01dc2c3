// blocks.deathBlock: a composite whose children (spikes) kill the ball that touches them; the
// main block only sounds. blocks.rotateBlock: a death block that turns by 45 degrees, for good,
// each time the ball hits its main block.
#pragma once

#include "blocks/compositeBlock.hpp"

namespace game {

class DeathBlock : public CompositeBlock {
 public:
  DeathBlock(Context& context, const nlohmann::json& configuration, engine::Group* parent);

 protected:
  void onChildCollision(std::size_t child, BlockObject& ball) override;
  void onSelfCollision(BlockObject& ball) override;
};

class RotateBlock : public DeathBlock {
 public:
  static constexpr float TURN_DEG = 45;

  RotateBlock(Context& context, const nlohmann::json& configuration, engine::Group* parent);

 protected:
  void onSelfCollision(BlockObject& ball) override;
};

}  // namespace game
