/*
 * Wraps sound requests as "playSound" events; the "isBackground" flag sends one down the handler's
 * music path.
 */
#include "screens/soundRequest.hpp"

namespace game {

void requestMusic(engine::EventDispatcher& bus, const std::string& music, bool once) {
  engine::Event request("playSound");
  request.set("sound", music).set("isBackground", true);
  // 0 means a single play; without "loop" the handler repeats music for ever.
  if (once) request.set("loop", 0);
  bus.dispatch(request);
}

void requestEffect(engine::EventDispatcher& bus, const std::string& sound) {
  bus.dispatch(engine::Event("playSound").set("sound", sound));
}

}  // namespace game
