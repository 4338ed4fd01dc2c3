// triggerables.buttonTriggerable: a fixed block with deadly lasers. "buttonActivated" of its `id`
// hides them and rebuilds the body with the block's element only until "buttonReset"; without
// `kills` the lasers only stop the ball.
#pragma once

#include "blocks/compositeBlock.hpp"

#include <string>

namespace game {

class LinkedBlock : public CompositeBlock {
 public:
  LinkedBlock(Context& context, const nlohmann::json& configuration, engine::Group* parent);

  bool isActivated() const { return activated; }
  void activate();
  void reset();

 protected:
  void onChildCollision(std::size_t child, BlockObject& ball) override;
  bool onOtherEvent(const engine::Event& event) override;

 private:
  std::string id;
  bool kills;
  bool activated = false;
};

}  // namespace game
