// Small steps every object kind takes: a sound requested from the sound handler over the bus,
// the ball of a contact event, and a sprite played by set name when the object is one.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace engine {
class DisplayObject;
class Event;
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

}  // namespace game
