/*
 * Answers an alert through the responder if one is set, and otherwise through an overlay, once the
 * buttons number one to three. On both paths the completion runs after show() has returned.
 */
#include "engine/system/alerts.hpp"

#include "engine/app/app.hpp"
#include "engine/core/log.hpp"
#include "engine/system/alertOverlay.hpp"

namespace engine::system {
namespace {

// An alert without a way out would block the game for good.
void normaliseButtons(Alert& alert) {
  if (alert.buttons.size() > MAX_ALERT_BUTTONS) {
    log::warn("alert '{}': {} buttons, only the first {} are shown", alert.title,
              alert.buttons.size(), MAX_ALERT_BUTTONS);
    alert.buttons.resize(MAX_ALERT_BUTTONS);
  }
  if (alert.buttons.empty()) alert.buttons.emplace_back("OK");
}

}  // namespace

Alerts::Alerts(App& a) : app(a) {}

void Alerts::setResponder(AlertResponder r) { responder = std::move(r); }

void Alerts::show(Alert alert, OwnerId owner, AlertDone done) {
  normaliseButtons(alert);
  if (responder) {
    const int index = responder(alert);
    // Checked against the buttons left after normalising. An answer such as 0 drops the alert, and
    // `done` is not called.
    if (index < 1 || index > static_cast<int>(alert.buttons.size())) {
      log::warn("alert '{}': the responder pressed no button ({})", alert.title, index);
      return;
    }
    app.post(owner, [done = std::move(done), index] {
      if (done) done(index);
    });
    return;
  }
  app.stage().topLevel().add(makeAlertOverlay(alert, app.input(), [owner, done = std::move(done)](int index) {
    // The owner is checked at the press, since it may have gone while the alert was up.
    if (done && Owner::isAlive(owner)) done(index);
  }));
}

}  // namespace engine::system
