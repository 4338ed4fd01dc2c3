// triggerables.buttonTriggerable: a fixed block with deadly lasers (its children). The button of
// the same `id` switches the lasers off for the try ("buttonActivated"): hidden, and the body
// rebuilt with the block's element only; "buttonReset" brings them back. Without `kills` the
// lasers only stop the ball.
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
