// The network flag of the plug-in table follows the score-service plug-in's connectivity
// events; "networkStateChanged" goes out only when the flag really changes.
#pragma once

#include "engine/core/owner.hpp"

namespace engine {
class EventDispatcher;
}

namespace game {

struct NativeLibraries;

void watchConnectivity(NativeLibraries& libraries, engine::EventDispatcher& runtime, engine::OwnerId owner);

}  // namespace game
