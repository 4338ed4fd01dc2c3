// Native alerts: a title, a message and one to three buttons, drawn as a modal overlay in the
// stage's top level that takes every touch while shown. The completion gets the 1-based index
// of the pressed button, unless its owner is gone. Tests may answer through a responder instead.
#pragma once

#include "engine/core/owner.hpp"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class App;
}

namespace engine::system {

inline constexpr std::size_t MAX_ALERT_BUTTONS = 3;

struct Alert {
  std::string title;
  std::string message;
  std::vector<std::string> buttons;  // the first three are shown; none gives one "OK"
};

using AlertDone = std::function<void(int buttonIndex)>;
// Answers the 1-based index of the button to press.
using AlertResponder = std::function<int(const Alert&)>;

class Alerts {
 public:
  explicit Alerts(App& app);

  void show(Alert alert, OwnerId owner, AlertDone done);
  // With a responder no overlay is drawn: the responder's answer is delivered in the next tick.
  // An empty function brings the overlay back.
  void setResponder(AlertResponder responder);

 private:
  App& app;
  AlertResponder responder;
};

}  // namespace engine::system
