// The end of a try with every orb picked (multipliers, combo, next level unlocked, the dialog and
// the stored best), and the end of the game (white fade, the closing story, the credits).
#include "blocks/playerController.hpp"
#include "core/context.hpp"
#include "core/levelIds.hpp"
#include "engine/display/shapes.hpp"
#include "engine/display/stage.hpp"
#include "engine/physics/body.hpp"
#include "engine/sprite/spriteGroup.hpp"
#include "online/googleAPIHelper.hpp"
#include "play/gamecontroller.hpp"

#include <nlohmann/json.hpp>

#include <cmath>

namespace game {
namespace {

// Closes a try and, after the last level, the game. isLevelFinished() looks for balls that have
// dropped out and plays their blast; onLevelEnded() adds the multipliers, stops the score and
// unlocks what comes next. The dialog waits for both the level's end and an animation's end, which
// may come in either order: dialogShown records the first, blastPlayed the second, and
// endDialogVisible keeps it from opening twice. onGameEnded() takes a separate path, from a white
// fade through the story to the credits scene.
constexpr double WHITE_FADE_MS = 1000;
constexpr double WHITE_HOLD_MS = 1000;

// Eight slides, end_01 to end_08; only the last two set their own nbFrame and fade in.
nlohmann::json endStoryDefinition() {
  nlohmann::json slides = nlohmann::json::array();
  for (int i = 1; i <= 8; ++i) {
    nlohmann::json slide = {{"img", "worlds/4/tutorial/end_0" + std::to_string(i) + ".jpg"},
                            {"width", 320},
                            {"height", 480},
                            {"x", engine::CONTENT_WIDTH / 2},
                            {"y", engine::CONTENT_HEIGHT / 2}};
    if (i >= 7) {
      slide["nbFrame"] = i == 7 ? 70 : 175;
      slide["transition"] = {{"name", "fade"}, {"time", 200}};
    }
    slides.push_back(std::move(slide));
  }
  return {{"id", "the_end"}, {"isTutorial", true}, {"timerValue", 5900},
          {"allowInput", false}, {"autoskip", true}, {"slides", std::move(slides)}};
}

// A ball outside every scoring zone counts with multiplier 1.
double coefficientAt(const PlayLevel& level, float x) { return level.getScoreCoef(x).value_or(1); }

// Forms part of sprite and sound names, so a multiplier new to a level needs animations and sounds
// to match.
std::string coefficientText(double coefficient) { return formatNumber(coefficient); }

}  // namespace

// A fallen ball answers true on every call, but its blast and sound play once: they need an active
// body, and the body is switched off below.
bool GameController::checkBallFallen(Ball& ball) {
  engine::DisplayObject* view = ball.view();
  // Rounded up first: with a whole content height, 41.5 past the bottom counts as 42 and is not
  // yet fallen, while 42.1 counts as 43 and is.
  if (!view || std::ceil(view->y()) <= engine::CONTENT_HEIGHT + FALLEN_MARGIN) return false;
  engine::Body* body = ball.body();
  if (body && body->isActive()) {
    // Outside every scoring zone there is no blast to show, only its sound.
    const auto coefficient = level.getScoreCoef(view->x());
    const auto blastX = level.getBlastPosition(view->x());
    if (auto* sprite = blast.get(); sprite && coefficient && blastX) {
      sprite->setPosition(*blastX - 5, BLAST_Y);
      sprite->play("blast_x" + coefficientText(*coefficient));
    }
    playSound("blast");
  }
  if (body) body->setActive(false);
  return true;
}

// Checks each ball without stopping early, since checkBallFallen() also plays the blast and halts
// the body. Dead balls count as finished, and so does an empty list.
bool GameController::isLevelFinished() {
  bool everyFinished = true;
  for (const auto& each : players) {
    Ball* ball = each.get();
    if (!ball) continue;
    const bool fallen = checkBallFallen(*ball);
    if (!fallen && !ball->isDeadPlayer()) everyFinished = false;
  }
  if (everyFinished) retryOnDead = 0;
  return everyFinished;
}

// Without the full number of orbs the try simply starts over; nothing is scored or unlocked.
void GameController::onLevelEnded() {
  if (getNbPickedItem() != level.getNbPickable()) {
    retryLevel();
    return;
  }
  // Guards against a second call, which would add the multipliers again.
  if (dialogShown || !playing) return;
  std::optional<double> lastCoefficient;
  for (const auto& each : players) {
    Ball* ball = each.get();
    if (!ball || ball->isDeadPlayer() || !ball->view()) continue;
    // Kept for the single-ball branches; unlike the score, which falls back to 1, it stays empty
    // outside every zone.
    lastCoefficient = level.getScoreCoef(ball->view()->x());
    score.addCoef(coefficientAt(level, ball->view()->x()));
  }
  if (players.size() == 1 && !lastCoefficient) {
    // No hole, so no blast whose end would open the dialog: it opens at once.
    playing = false;
    score.stop();
    dialogShown = true;
    // A made-up end frame sends this case through the same path as a real animation. dialogShown
    // must be set first, or the call would only note a finished blast.
    onAnimationEnded(engine::Event("sprite").set("phase", "end"));
  } else if (players.size() == 1) {
    playing = false;
    score.stop();
    comboSpriteName = "x" + coefficientText(*lastCoefficient) + "_combo";
    if (engine::Group* parent = displayGroup.get()) {
      auto& sprite = parent->add(context.spriteLoader.getSpriteFact("sprites.combos").newSpriteGroup());
      sprite.setPosition(engine::CONTENT_WIDTH * 0.5f, engine::CONTENT_HEIGHT * 0.5f);
      sprite.setScale(2, 2);
      combo = sprite;
      sprite.play(comboSpriteName);
    }
    // The dialog is not open yet: this flag allows the next animation end to open it.
    dialogShown = true;
    playSound("combo" + coefficientText(*lastCoefficient));
  } else if (blastPlayed) {
    dialogShown = true;
    onAnimationEnded(engine::Event("sprite").set("phase", "end"));
    blastPlayed = false;
    playing = false;
    score.stop();
  } else {
    // No animation has ended yet, so the dialog is left to the one that will.
    playing = false;
    score.stop();
    dialogShown = true;
  }
  // After the last level there is no next one and nothing is unlocked. A new world is announced
  // only when the next level lies in another world.
  if (const auto next = getNextLevelId(worldId, levelId)) {
    if (next->world != worldId) context.gameConfiguration.runtimeConfiguration.newWorldUnlocked = next->world;
    context.databaseHelper.unlockLevel(next->levelId);
  }
}

void GameController::removeComboAnimation() {
  if (auto* sprite = combo.get()) sprite->removeFromParent();
  combo.reset();
}

void GameController::onAnimationEnded(const engine::Event& frame) {
  if (frame.getText("phase") != "end" || endDialogVisible) return;
  removeComboAnimation();
  if (!dialogShown) {
    blastPlayed = true;
    return;
  }
  // Set before the dialog is built, so a further end frame is dropped.
  endDialogVisible = true;
  const double tryScore = score.getScore();
  const int stars = level.getNbStars(tryScore);
  const std::string positions = level.getSerializedBlockPosition();
  // Shown before the run is stored, so the dialog compares the try with the earlier best and not
  // with itself.
  showEndLevelDialog(stars, positions);
  keepIfBest(tryScore, stars, positions);
}

// An equal score does not replace the stored one; with no best yet, any score is saved. bestScore
// follows only if the database took the run, so the two stay in step.
void GameController::keepIfBest(double tryScore, int stars, const std::string& positions) {
  if (bestScore && *bestScore >= tryScore) return;
  if (context.databaseHelper.saveBestRun(levelId, positions, tryScore, stars)) bestScore = tryScore;
}

void GameController::showEndLevelDialog(int stars, const std::string& positions) {
  context.googleAPIHelper.hideAd();
  const bool lastOfWorld = getLevelNumber(levelId, worldId).value_or(0) >= 25;
  // A level without a best score passes 0. The star count is appended to the positions, so three
  // stars end the text in "_3".
  endDialog.setInfos({levelId, score.getScore(), bestScore.value_or(0), stars, lastOfWorld,
                      positions + "_" + std::to_string(stars)},
                     tryScoreOf(context.scoreController));
  // Moves the dialog into the play's display group before it is shown.
  if (engine::Group* parent = displayGroup.get()) {
    if (engine::Group* group = endDialog.displayGroup()) parent->reparent(*group);
  }
  endDialog.show();
  hideRetryHelp();
  context.googleAPIHelper.showAd(BANNER_SECONDS);
}

void GameController::onEndDialogClosed() {
  dialogShown = false;
  context.googleAPIHelper.hideAd();
}

void GameController::onGameEnded() {
  // The last level ends through its cage, with no dialog: its best run is kept here.
  const double tryScore = score.getScore();
  keepIfBest(tryScore, level.getNbStars(tryScore), level.getSerializedBlockPosition());
  context.databaseHelper.setGameEnded(true);
  context.googleAPIHelper.trackEvent("EndedGame");
  auto& square = context.app.stage().topLevel().emplace<engine::Rect>(engine::CONTENT_WIDTH, engine::CONTENT_HEIGHT);
  square.setAnchor(0, 0);
  square.fill = engine::Color::rgb255(255, 255, 255);
  square.setAlpha(0);
  whiteSquare = square;
  // The story outlives the play, so its calls belong to the controller, not to the play's scope.
  context.app.transitions().to(square, {{{engine::Property::ALPHA, 1}}, WHITE_FADE_MS, 0, engine::easing::linear, [this] {
    context.app.timers().performWithDelay(ownerId(), WHITE_HOLD_MS, [this] {
      playMusic("endGame", true);
      score.stop();
      // Without a viewer, or when it opens nothing, the story is skipped and onEndStoryEnded()
      // runs directly after the clear.
      engine::DisplayObject* viewer = tutorials ? tutorials->open(endStoryDefinition()) : nullptr;
      endStory = viewer;
      if (viewer) {
        viewer->events().addListener("tutorialEnded", ownerId(), [this](const engine::Event&) {
          onEndStoryEnded();
          return false;
        });
      }
      context.app.runtime().dispatch(engine::Event("onMustClear"));
      if (!viewer) {
        onEndStoryEnded();
        return;
      }
      // The white stands above the scenes: it clears so that the story is seen.
      if (auto* white = whiteSquare.get()) {
        context.app.transitions().to(*white, {{{engine::Property::ALPHA, 0}}, WHITE_FADE_MS, 0, engine::easing::linear, [this] {
          if (auto* cleared = whiteSquare.get()) cleared->removeFromParent();
          whiteSquare.reset();
        }});
      }
    });
  }});
}

// Serves both ways out, with the story or without it, so it also removes a white square that is
// still standing.
void GameController::onEndStoryEnded() {
  isGameEnded = true;
  if (auto* square = whiteSquare.get()) square->removeFromParent();
  whiteSquare.reset();
  if (context.app.scenes().hasScene("endGameScene")) context.app.scenes().gotoScene("endGameScene");
  if (auto* viewer = endStory.get()) {
    // The controller's listeners go before the viewer does, so its removal cannot call back into
    // this method.
    viewer->events().removeListenersOf(ownerId());
    viewer->removeFromParent();
  }
  endStory.reset();
}

}  // namespace game
