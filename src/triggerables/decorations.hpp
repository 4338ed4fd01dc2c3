// The small triggerables: triggerables.eyes (plays once at each launch),
// triggerables.buttonHandler (the retry picture over the launch button while a try runs) and
// triggerables.backgroundFlicker (a picture that flashes twice when a bolt hits the barrier).
#pragma once

#include "blocks/blockObject.hpp"

namespace game {

class Eyes : public BlockObject {
 public:
  Eyes(Context& context, const nlohmann::json& configuration, engine::Group* parent);
  void onStart() override;
};

class ButtonHandler : public BlockObject {
 public:
  ButtonHandler(Context& context, const nlohmann::json& configuration, engine::Group* parent);
  void onStart() override;
  void endPlay() override;
};

class BackgroundFlicker : public BlockObject {
 public:
  static constexpr double FLASH_MS = 50;
  static constexpr double GAP_MS = 20;

  BackgroundFlicker(Context& context, const nlohmann::json& configuration, engine::Group* parent);

 protected:
  bool onOtherEvent(const engine::Event& event) override;
};

}  // namespace game
