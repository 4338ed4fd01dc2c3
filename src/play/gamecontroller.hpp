// The play of one level inside the level scene: loading and revealing it, tries (launch, abort,
// reset), the pause, picked orbs and the barrier, ball deaths with the offer of the designer's
// solution and the help picture, falling decorations, and the end of a level and of the game.
// Its bus listeners live as long as the controller; every call it leaves pending (deferred
// calls, timers, blinks, explosion callbacks) belongs to the current play and ends with clear().
// The play sits below the screens; the controller alone reaches up on purpose, to show its own
// dialogs: the end-of-level, pause and confirmation boxes (screens/).
#pragma once

#include "blocks/playPorts.hpp"
#include "core/postponnedEvent.hpp"
#include "core/simpleTable.hpp"
#include "engine/core/owner.hpp"
#include "engine/events/dispatcher.hpp"
#include "engine/transition/transitions.hpp"
#include "play/playServices.hpp"
#include "screens/endLevelDialog.hpp"
#include "screens/pauseDialog.hpp"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace engine {
class DisplayObject;
class Group;
class Rect;
class SpriteGroup;
}  // namespace engine

namespace game {

class Ball;
class ConfirmDialog;
class Context;

class GameController : public engine::Owner, public engine::Listener, public PickCounter, public PlayerAdder {
 public:
  static constexpr double REVEAL_FRAMES = 40;
  static constexpr double TUTORIAL_FRAMES = 50;
  static constexpr double ADD_PLAYER_FRAMES = 10;
  static constexpr double ABORT_BLINK_MS = 300;
  static constexpr float DOOR_ALPHA = 0.8f;
  static constexpr float FALLEN_MARGIN = 42;
  static constexpr float BLAST_Y = 430;
  static constexpr engine::Point SCORE_POSITION{200, 15};
  static constexpr double BANNER_SECONDS = 50;

  GameController(Context& context, PlayLevel& level, PlayScore& score, PlayDragging& dragging);
  ~GameController() override;
  GameController(const GameController&) = delete;
  GameController& operator=(const GameController&) = delete;

  // The slide-show viewer; without one a level's tutorial counts as ended at once.
  void setTutorials(PlayTutorials* viewer) { tutorials = viewer; }

  void setDisplayGroup(engine::Group& group);
  void setPlayer(Ball& ball);
  // A load asked for while the previous one is still revealing its level waits for the reveal.
  void loadLevel(int worldId, const std::string& levelId,
                 std::optional<std::vector<SimpleRecord>> placements = std::nullopt);
  void loadNextLevel();
  void spawnPlayer();
  void addPlayer(Ball& ball) override;
  void respawnPickable();
  int getNbPickedItem() const override { return static_cast<int>(pickedItems.size()); }
  bool isLevelFinished();
  void checkBallPosition();
  void isBallDead();
  void removeComboAnimation();
  void onAnimationEnded(const engine::Event& frame);
  void retryLevel();
  void clear();

  bool isPlaying() const { return playing; }
  bool isDialogShown() const { return dialogShown; }
  bool isLoading() const { return loading; }
  bool isPaused() const { return paused; }
  bool isRespawning() const { return respawning; }
  const std::string& currentLevelId() const { return levelId; }
  int currentWorldId() const { return worldId; }
  int levelInt() const { return levelIndex; }
  int nbRetryOnDead() const { return retryOnDead; }
  int shownIngameHelp() const { return helpShown; }
  std::optional<double> previousHighScore() const { return bestScore; }
  const std::vector<engine::Ref<Ball>>& playersInPlay() const { return players; }
  Ball* mainPlayer() const;
  engine::SpriteGroup* blastAnimation() const { return blast.get(); }
  engine::SpriteGroup* comboAnimation() const { return combo.get(); }
  engine::DisplayObject* help() const { return helpGroup.get(); }
  engine::SpriteGroup* starLight() const { return glow.get(); }
  engine::DisplayObject* fallableLimit() const;
  ConfirmDialog* freeSolutionOffer() const;
  // The back key reaches the topmost box first: an open offer takes it as its NO. False when
  // no offer is open.
  bool declineFreeSolutionOffer();
  PauseDialog* pauseDialog() const { return pause.get(); }
  EndLevelDialog& endLevelDialog() { return endDialog; }
  engine::DisplayObject* tutorialHandler() const { return tutorial.get(); }
  engine::DisplayObject* tutorialView() const { return endStory.get(); }

  // Set when the end-of-game story has ended; the level scene reads and clears it.
  bool isGameEnded = false;

  bool onEvent(const engine::Event& event) override;

 private:
  struct Fallable {
    engine::Ref<engine::DisplayObject> tile;
    engine::TransitionId transition;
    bool isFalling = false;
  };
  struct PendingLoad {
    int worldId;
    std::string levelId;
    std::optional<std::vector<SimpleRecord>> placements;
  };

  // Level load and the reveal (gamecontroller.cpp).
  void beginLoad(int worldId, const std::string& levelId, const std::vector<SimpleRecord>* placements);
  void reveal();
  void openTutorial(const nlohmann::json& definition);
  void onTutorialEnded();
  void announceLevel();
  void disablePlayers();
  void enablePlayers();
  void stopPlayers();
  void resetPlayers(Ball& ball);
  void renewScope();
  engine::OwnerId scopeId() const;
  // Wraps a callback so that it does nothing once the play it belongs to was cleared.
  std::function<void()> inScope(std::function<void()> callback) const;

  // Tries and the pause (gamecontrollerTries.cpp).
  void onLaunch();
  void onPause();
  void onPauseClosed();
  void freezePlayers();
  void freePlayers();

  // Orbs, the barrier and deaths (gamecontrollerDeaths.cpp).
  void onPickedItem(const engine::Event& event);
  void onLaserHit(const engine::Event& event);
  void handleBallDie(const engine::Event& event);
  bool isPlayerDead(Ball& ball);
  void killPlayer(Ball* ball);
  bool allOrbsPicked() const;
  void closeBarrier();
  void offerFreeSolution();
  void showIngameHelp();
  void showRetryHelp();
  void hideRetryHelp();
  void dropFallable();
  void animateFallables();
  void buildFallableLimit();
  int randomUpTo(int most);

  // The end of a level and of the game (gamecontrollerEnd.cpp).
  bool checkBallFallen(Ball& ball);
  void onLevelEnded();
  // Stores the try as the level's best run when it beats the stored one.
  void keepIfBest(double tryScore, int stars, const std::string& positions);
  void showEndLevelDialog(int stars, const std::string& positions);
  void onEndDialogClosed();
  void onGameEnded();
  void onEndStoryEnded();

  void playSound(const std::string& sound) const;
  void playMusic(const std::string& music, bool once = false) const;

  Context& context;
  PlayLevel& level;
  PlayScore& score;
  PlayDragging& dragging;
  PlayTutorials* tutorials = nullptr;

  engine::Ref<engine::Group> displayGroup;
  engine::Ref<Ball> mainBall;
  std::vector<engine::Ref<Ball>> players;
  int worldId = 0;
  std::string levelId;
  int levelIndex = 0;
  std::vector<engine::Ref<engine::Owner>> pickedItems;
  bool loading = false;
  bool playing = false;
  bool dialogShown = false;
  bool endDialogVisible = false;
  bool blastPlayed = false;
  bool respawning = false;
  bool paused = false;
  int retryOnDead = 0;
  int helpShown = 0;
  std::optional<double> bestScore;
  engine::Ref<engine::Owner> launcher;
  engine::Ref<engine::SpriteGroup> blast;
  engine::Ref<engine::SpriteGroup> combo;
  std::string comboSpriteName;
  std::vector<Fallable> fallables;
  engine::Ref<engine::Group> fallLine;
  std::optional<double> lastFallTime;
  engine::Ref<engine::SpriteGroup> glow;
  engine::Ref<engine::DisplayObject> helpGroup;
  engine::Ref<engine::DisplayObject> tutorial;
  PostponedId tutorialCall;
  engine::Ref<Ball> lastDeadPlayer;
  engine::Ref<engine::Rect> whiteSquare;
  engine::Ref<engine::DisplayObject> endStory;
  engine::Ref<PauseDialog> pause;
  engine::Ref<engine::DisplayObject> offer;
  EndLevelDialog endDialog;
  std::optional<PendingLoad> pendingLoad;
  std::unique_ptr<engine::Owner> scope;  // owns the calls of the current play
  std::mt19937 random{std::random_device{}()};
};

}  // namespace game
