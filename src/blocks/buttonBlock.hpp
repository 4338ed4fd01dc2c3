// blocks.buttonBlock: a push button. The first child contact of a try pushes its cap in and
// announces "buttonActivated" with its `id` (the linked blocks of that id switch off); the next
// "endPlay" lets the cap out and announces "buttonReset". Later presses in a try only sound.
#pragma once

#include "blocks/compositeBlock.hpp"
#include "engine/transition/transitions.hpp"

#include <string>

namespace game {

class ButtonBlock : public CompositeBlock {
 public:
  static constexpr double CAP_TIME_MS = 100;

  ButtonBlock(Context& context, const nlohmann::json& configuration, engine::Group* parent);

  bool isActivated() const { return activated; }
  void animateButton(bool pressed);
  void endPlay() override;

 protected:
  void onChildCollision(std::size_t child, BlockObject& ball) override;
  void onSelfCollision(BlockObject& ball) override;

 private:
  void announce(const char* name);

  std::string id;
  bool activated = false;
  float dx = 0;
  float dy = 0;
  engine::TransitionId transition;
};

}  // namespace game
