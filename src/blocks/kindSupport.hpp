// Small steps every object kind takes: a sound requested from the sound handler over the bus,
// the ball of a contact event, and a sprite played by set name when the object is one.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class DisplayObject;
class Event;
class Physics;
}

namespace game {

class BlockObject;
class Context;

void requestSound(Context& context, std::string_view sound);
// The level object on the other side of a contact; null when it is none.
BlockObject* otherOf(Context& context, const engine::Event& collision);
// The ball on the other side of a contact; null when the other body is no ball.
BlockObject* ballOf(Context& context, const engine::Event& collision);
// A configuration's `id`, written as text or as a number, as text; empty when absent.
std::string idOf(const nlohmann::json& configuration);
// Plays the set when the object is a sprite; false otherwise.
bool playSet(engine::DisplayObject* object, std::string_view set);
// Hands the contacts of the object's body to `onContact` while the object lives.
void listenToContacts(BlockObject& object, std::function<void(const engine::Event&)> onContact);
// Makes the object's body a sensor and hands its contacts to `onContact` while it lives.
void listenAsSensor(BlockObject& object, std::function<void(const engine::Event&)> onContact);

// The physics world paused on behalf of one object, which lets it run again once, whether it
// lets the ball go, is reset or ends.
class WorldHold {
 public:
  void hold(engine::Physics& physics);
  void release(engine::Physics& physics);
  // Another object took the world over.
  void handOver() { held = false; }
  bool isHeld() const { return held; }

 private:
  bool held = false;
};

}  // namespace game
