// Routes touches and keys. A touch is offered to the objects under the finger, topmost first,
// until one reports it handled; unhandled phases go to the global "touch" listeners. An object
// given the focus of a touch receives that touch's later phases wherever the finger goes.
#pragma once

#include "engine/display/displayObject.hpp"
#include "engine/events/dispatcher.hpp"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Stage;

enum class TouchPhase { BEGAN, MOVED, ENDED, CANCELLED };
std::string_view phaseName(TouchPhase phase);

class Input {
 public:
  Input(Stage& stage, EventDispatcher& runtime);

  // A touch in content coordinates; id tells fingers apart (the mouse is finger 0).
  bool touch(int id, TouchPhase phase, float x, float y, double timeMs);
  // "down"/"up" key events on the bus; answers whether a listener claimed it.
  bool key(std::string_view keyName, bool down);

  void setFocus(DisplayObject* object, int touchId = 0);
  DisplayObject* focus(int touchId = 0) const;

  // Disabled input starts no new touch (scene changes disable it).
  void setEnabled(bool value) { enabled = value; }
  bool isEnabled() const { return enabled; }
  // Enables input again once no touch has begun for `quietMs`: a quick series of taps that
  // began while input was off was aimed at what was shown then, so all of it is refused.
  void enableWhenQuiet(double quietMs);

  // Objects under a content point, topmost first (a group after its children).
  std::vector<DisplayObject*> objectsAt(Point content) const;

 private:
  struct Finger {
    float xStart = 0;
    float yStart = 0;
  };

  Stage& stage;
  EventDispatcher& runtime;
  std::map<int, Finger> fingers;
  std::map<int, Ref<DisplayObject>> focused;
  std::set<int> refused;  // fingers that went down while input was disabled
  bool enabled = true;
  double quietNeededMs = 0;
  double lastRefusedMs = -1;  // when the last refused touch began; below 0: none yet
};

}  // namespace engine
