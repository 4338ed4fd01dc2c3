// The launch, the abort and the reset of a try, and the pause.
#include "blocks/playerController.hpp"
#include "core/context.hpp"
#include "engine/display/stage.hpp"
#include "online/googleAPIHelper.hpp"
#include "play/gamecontroller.hpp"
#include "play/launcherObject.hpp"

namespace game {

// The same call starts a try and aborts a running one, as playing decides. It does nothing without
// both a ball and a launcher.
void GameController::onLaunch() {
  if (dialogShown) return;
  endDialogVisible = false;
  Ball* ball = mainBall.get();
  auto* launch = static_cast<LauncherObject*>(launcher.get());
  if (!ball || !launch) return;
  if (playing) {
    playSound("blockDropped");
    disablePlayers();
    // The reset waits for the callback, while the players are disabled at once. The launcher is
    // fetched again there, since the one found above may be gone by then, and it is cancelled
    // first so that a pending launch cannot release the ball after the reset.
    context.tools.blink(nullptr, inScope([this] {
                          if (auto* current = static_cast<LauncherObject*>(launcher.get())) current->cancel();
                          retryLevel();
                        }),
                        ABORT_BLINK_MS, true);
    return;
  }
  resetPlayers(*ball);
  score.setPlayer(*ball);
  playing = true;
  // The ball must be handed over before go(), since the launcher pushes whichever ball it holds at
  // its release frame.
  launch->setPlayer(*ball);
  launch->go();
  score.drawScore();
  score.start(1);
  dragging.stopDragging();
  context.app.runtime().dispatch(engine::Event("onStart"));
}

void GameController::retryLevel() {
  Ball* ball = mainBall.get();
  if (!ball) return;
  context.app.runtime().dispatch(engine::Event("endPlay").set("player", *ball));
  hideRetryHelp();
  removeComboAnimation();
  score.stop();
  score.resetScore();
  score.setPlayer(*ball);
  respawnPickable();
  dragging.startDragging();
  spawnPlayer();
  closeBarrier();
  playing = false;
  blastPlayed = false;
  ball->reset();
  ball->respawn();
  resetPlayers(*ball);
  respawning = false;
  context.googleAPIHelper.trackEvent("RetryLevel-" + std::to_string(levelIndex));
  offerFreeSolution();
}

void GameController::onPause() {
  if (dialogShown || paused) return;
  engine::Group* parent = displayGroup.get();
  if (!parent) parent = &context.app.stage().topLevel();
  auto& dialog = PauseDialog::createNew(*parent, context);
  pause = dialog;
  // This also sets paused, which turns a second onPause away until the dialog closes.
  freezePlayers();
  dialog.events().addListener("dialogClosed", scopeId(), [this](const engine::Event&) {
    onPauseClosed();
    return false;
  });
}

void GameController::onPauseClosed() {
  // The players are enabled before "onResume" goes out, so a launcher with a launch pending can
  // switch the ball's body off again in its handler.
  if (playing) enablePlayers();
  paused = false;
  context.app.runtime().dispatch(engine::Event("onResume"));
  if (auto* dialog = pause.get()) dialog->removeFromParent();
  pause.reset();
}

void GameController::freezePlayers() {
  if (playing) disablePlayers();
  paused = true;
}

void GameController::freePlayers() {
  enablePlayers();
  paused = false;
}

}  // namespace game
