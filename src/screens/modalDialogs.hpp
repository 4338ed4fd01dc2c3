// The book of open modal dialogs: the touch mirror stays off from the opening of the first open
// dialog to the closing of the last one, so nothing behind a dialog reacts to a touch.
#pragma once

namespace game {

class Tools;

class ModalDialogs {
 public:
  explicit ModalDialogs(Tools& tools) : tools(tools) {}

  void opened();
  void closed();
  int openCount() const { return count; }

 private:
  Tools& tools;
  int count = 0;
};

}  // namespace game
