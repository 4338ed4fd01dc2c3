/*
 * Sets up the touch claim, the background and the open count in the constructor, and undoes them
 * in `close`.
 */
#include "screens/modalDialog.hpp"

#include "engine/display/stage.hpp"
#include "screens/modalDialogs.hpp"

namespace game {

ModalDialog::ModalDialog(ModalDialogs& dialogs, bool showBackground, double alpha)
    : dialogs(dialogs), showBackground(showBackground) {
  if (showBackground) {
    auto& rect = emplace<engine::Rect>(engine::CONTENT_WIDTH, engine::CONTENT_HEIGHT);
    rect.setAnchor(0, 0);
    rect.fill = engine::Color::rgb255(0, 0, 0);
    // The parameter runs from 0 to 255: the default 191 becomes about 0.75.
    rect.setAlpha(static_cast<float>(alpha / 255));
    backgroundRect = rect;
  }
  claim = events().addListener("touch", ownerId(), [](const engine::Event&) { return true; });
  dialogs.opened();
}

void ModalDialog::close() {
  if (!open) return;
  // Cleared before the event goes out, so a listener that calls `close` again returns at once.
  open = false;
  if (auto* rect = backgroundRect.get()) rect->removeFromParent();
  backgroundRect.reset();
  events().removeListener(claim);
  dialogs.closed();
  engine::Event closed("dialogClosed");
  closed.set("target", *this);
  dispatchEvent(closed);
}

}  // namespace game
