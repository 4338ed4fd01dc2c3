// The base of the game's modal dialogs: a group with an optional dimming background that claims
// every touch on it while open and keeps the touch mirror off. `close` runs once; afterwards the
// group stays empty of what the base added and its owner removes it.
#pragma once

#include "engine/display/group.hpp"
#include "engine/display/shapes.hpp"

#include <optional>

namespace game {

class ModalDialogs;

class ModalDialog : public engine::Group {
 public:
  static constexpr double DEFAULT_ALPHA = 191;  // 0-255

  // Open from construction: put it where it shows with the parent's emplace.
  ModalDialog(ModalDialogs& dialogs, bool showBackground, double alpha = DEFAULT_ALPHA);

  // Dispatches "dialogClosed" {target} on the dialog. A kind that closes more calls this last.
  virtual void close();
  bool isOpen() const { return open; }
  bool hasBackground() const { return showBackground; }
  engine::Rect* background() const { return backgroundRect.get(); }

 private:
  ModalDialogs& dialogs;
  bool showBackground;
  bool open = true;
  engine::Ref<engine::Rect> backgroundRect;
  engine::ListenerId claim;
};

}  // namespace game
