/*
 * Pairs the two phases of a back press through one flag, on a single runtime listener held from
 * listen() to stop(), which the destructor calls too.
 */
#include "ui/backKey.hpp"

namespace game {

BackKey::BackKey(engine::EventDispatcher& runtime, std::function<void()> onBack)
    : runtime(runtime), onBack(std::move(onBack)) {}

void BackKey::listen() {
  if (listener.isValid()) return;
  listener = runtime.addListener("key", ownerId(), [this](const engine::Event& key) { return onKey(key); });
}

void BackKey::stop() {
  if (!listener.isValid()) return;
  runtime.removeListener(listener);
  listener = {};
  // A press begun before stop() must not be completed by an "up" heard after a later listen().
  ownPress = false;
}

bool BackKey::onKey(const engine::Event& key) {
  if (key.getText("keyName") != "back") return false;
  const std::string phase = key.getText("phase");
  if (phase == "down") {
    ownPress = true;
    return true;
  }
  if (phase != "up" || !ownPress) return false;
  ownPress = false;
  if (onBack) onBack();
  return true;
}

}  // namespace game
