/*
 * Reads the event's "state" as text, where anything but "true" counts as false, and stores the
 * flag before dispatching, so that listeners already find the new value.
 */
#include "plugins/networkWatch.hpp"

#include "engine/events/dispatcher.hpp"
#include "plugins/nativeLibraries.hpp"

namespace game {

void watchConnectivity(NativeLibraries& libraries, engine::EventDispatcher& runtime, engine::OwnerId owner) {
  runtime.addListener("scoreflexConnectivityChanged", owner, [&libraries, &runtime](const engine::Event& event) {
    const bool now = event.getText("state") == "true";
    if (now != libraries.networkState) {
      libraries.networkState = now;
      runtime.dispatch(engine::Event("networkStateChanged").set("state", now));
    }
    return false;
  });
}

}  // namespace game
