// The requests that a screen sends to the sound handler over the bus.
#pragma once

#include "engine/events/dispatcher.hpp"

#include <string>

namespace game {

// Background music, repeating unless `once`.
void requestMusic(engine::EventDispatcher& bus, const std::string& music, bool once = false);
void requestEffect(engine::EventDispatcher& bus, const std::string& sound);

}  // namespace game
