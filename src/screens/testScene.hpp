// "testScene", a developer scene: on entry it prints the highest score reachable in each world
// and in the whole game on the console. Only the developer switch `debug` 2 opens it.
#pragma once

#include "core/context.hpp"

namespace game {

class TestScene : public engine::Scene {
 public:
  static constexpr const char* NAME = "testScene";

  explicit TestScene(Context& context) : context(context) {}

  void enterScene(const engine::Event& params) override;

 private:
  Context& context;
};

}  // namespace game
