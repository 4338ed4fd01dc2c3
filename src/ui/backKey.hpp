// The phone's back key for a scene that answers it: a "down" of "back" is claimed and
// remembered, the matching "up" is claimed and runs the scene's back action. Every other key
// event, and an "up" whose "down" this scene did not see, is left for the platform.
#pragma once

#include "engine/core/owner.hpp"
#include "engine/events/dispatcher.hpp"

#include <functional>

namespace game {

class BackKey : public engine::Owner {
 public:
  BackKey(engine::EventDispatcher& runtime, std::function<void()> onBack);
  ~BackKey() override { stop(); }

  void listen();
  void stop();
  bool isListening() const { return listener.isValid(); }

 private:
  bool onKey(const engine::Event& key);

  engine::EventDispatcher& runtime;
  std::function<void()> onBack;
  engine::ListenerId listener;
  bool ownPress = false;
};

}  // namespace game
