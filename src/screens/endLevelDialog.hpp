// The scoring screen after a try with every orb picked: built hidden and posting the score, then
// counting the score up step by step, stamping each star the running score passes strictly. Its
// own touch router feeds the buttons; `close` frees it, and nothing of the count-up runs after.
#pragma once

#include "core/font.hpp"
#include "engine/core/owner.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/timer/timers.hpp"
#include "engine/transition/transitions.hpp"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class Context;
class ScoreController;

// The parts of the try's score, as the score controller gives them once the try has ended.
struct TryScore {
  double perfect = 0;
  double good = 0;
  double distance = 0;
  double coefficient = 1;  // the product of the multipliers of the holes
};

// Read once the score controller has stopped: the parts no longer change.
TryScore tryScoreOf(const ScoreController& score);

struct LevelEndInfos {
  std::string levelId;
  double score = 0;              // of the try
  double previousHighScore = 0;  // the stored best before this try; none counts as 0
  int stars = 0;                 // of the try
  bool lastOfWorld = false;      // the next button leads to world selection
  std::string meta;              // blockPositions, "_" and the stars
};

class EndLevelDialog : public engine::Owner {
 public:
  explicit EndLevelDialog(Context& context);
  ~EndLevelDialog() override;

  // Builds the dialog afresh (hidden) in the scene layer and posts the score; the caller moves
  // `displayGroup` where it shows before `show`. Star thresholds and the background come from
  // the level loader's level.
  void setInfos(const LevelEndInfos& infos, const TryScore& parts);
  engine::Group* displayGroup() const { return group.get(); }
  bool isBuilt() const { return group.get() != nullptr; }
  // What the last setInfos was given.
  const std::optional<LevelEndInfos>& infos() const { return given; }
  void show();
  // Harmless when nothing is built: it only hides the banner and the rank box again.
  void close();

  bool isAnimating() const { return animating; }
  bool hasEnded() const { return ended; }
  double shownScore() const { return score; }
  int stampedStars() const { return currentStars; }

 private:
  enum class Step { NONE, PERFECT_LABEL, PERFECT_VALUE, GOOD_LABEL, GOOD_VALUE, TIME_LABEL, TIME_VALUE, COMBO, FINAL };
  struct Tap {
    engine::Ref<engine::Image> button;
    float x;
    float y;
  };

  void build(const LevelEndInfos& infos);
  engine::Image& addPicture(const char* picture, float width, float height, float x, float y, bool visible);
  void addButton(const nlohmann::json& configuration, std::function<void()> clicked);
  void postScore(const LevelEndInfos& infos);
  void listenToTheRankBox();
  void freeDisplay();

  bool route(const engine::Event& touch);
  void buttonReleased(const std::string& eventName);
  void openShareScreen();
  void skip();

  void runStep(Step step);
  void zoomLabel(const engine::Ref<engine::Image>& label, Step then);
  void writeAddition(double value, float x);
  void hideValues();
  void showFinal();
  void onTimer();
  void scheduleNext();
  void stampStar(int number, bool withSound);
  void writeScore();
  void stopTimer();
  void playSound(const char* sound, const char* event = "playSound");

  Context& context;
  std::unique_ptr<nlohmann::json> configurations;  // what the tools' objects read while they live
  engine::Ref<engine::Group> group;
  engine::Ref<engine::Image> background;
  std::shared_ptr<BitmapFont> fontCurrentScore;
  std::shared_ptr<BitmapFont> fontScoreAdd;
  engine::Ref<engine::Image> finalScorePicture;
  engine::Ref<engine::Image> newBestPicture;
  std::vector<Tap> taps;  // levels, retry, next, share
  engine::Ref<engine::Image> perfectLabel;
  engine::Ref<engine::Image> goodLabel;
  engine::Ref<engine::Image> timeLabel;
  std::vector<engine::Ref<engine::Image>> starsObject;
  std::vector<engine::Ref<engine::Group>> additions;
  engine::Ref<engine::Image> comboPicture;
  engine::Ref<engine::Group> scoreText;

  std::optional<LevelEndInfos> given;
  TryScore parts;
  double finalScore = 0;
  double highscore = 0;
  int nbStart = 0;
  std::vector<double> starRequirement;
  int currentStars = 0;
  std::optional<std::string> leaderboardId;
  bool mustRefresh = false;

  // Everything the count-up schedules belongs to this owner and ends with it.
  std::unique_ptr<engine::Owner> countUp;
  double score = 0;
  double targetScore = 0;
  bool animating = false;
  bool ended = false;
  bool forceFinish = false;
  Step nextAnimation = Step::NONE;
  bool nextPlaying = false;
  engine::TimerId nextTimer;
  engine::TransitionId currentAnimation;
  bool endSoundPlayed = false;
  engine::TimerId timer;
};

}  // namespace game
