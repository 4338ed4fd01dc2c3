// The score of the current try: orb points, a distance bonus that shrinks as the balls travel,
// the multipliers of the holes the balls leave by, and the counter on screen. Sampling every
// frame also runs each ball's idle clock, in whole seconds of the engine's monotonic clock;
// while play is paused the clocks are held, so a pause never counts as standing still.
#pragma once

#include "core/font.hpp"
#include "engine/core/owner.hpp"
#include "engine/display/geometry.hpp"
#include "engine/display/group.hpp"
#include "engine/events/dispatcher.hpp"
#include "engine/timer/timers.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace game {

class Ball;
class Context;

class ScoreController : public engine::Owner, public engine::Listener {
 public:
  static constexpr double DISTANCE_BONUS = 3000;

  explicit ScoreController(Context& context);

  void resetScore();
  void addPerfect();
  void addGood();
  // Nothing for a ball outside every scoring zone.
  void addCoef(std::optional<double> coefficient);
  int getPerfectScore() const { return perfect; }
  int getGoodScore() const { return good; }
  // floor(max(3000 - 2/5 of the distance, 0)); 1 when nothing was travelled.
  long long getDistanceScore() const;
  double getCoeficient() const;
  double getScore() const;
  double getDistance() const { return distance; }

  void setPlayer(Ball& ball);
  void addPlayer(Ball& ball);
  void removePlayer(Ball& ball);

  // Samples every `intervalMs` (1: every frame) and raises "showRetryHelp" after 15 s.
  void start(double intervalMs = 1);
  void stop();
  bool isPaused() const { return paused; }
  // The idle clock's time: whole seconds of the engine clock.
  double currentSecond() const;

  void setDisplayGroup(engine::Group* group) { displayGroup = group; }
  void setPosition(float x, float y) { position = engine::Point{x, y}; }
  void drawScore();
  void toFront();
  void dispose();
  // The counter on screen, or null.
  engine::Group* scoreText() const { return currentScore.get(); }

  bool onEvent(const engine::Event& event) override;

 private:
  void sample();

  Context& context;
  double distance = 0;
  int perfect = 0;
  int good = 0;
  std::vector<double> coef;
  std::vector<engine::Ref<Ball>> players;
  std::vector<std::optional<engine::Point>> lastPositions;
  bool paused = false;
  std::optional<engine::Point> position;
  engine::Ref<engine::Group> displayGroup;
  engine::Ref<engine::Group> currentScore;
  long long shownValue = 0;  // what currentScore shows, and where
  engine::Point shownAt;
  engine::TimerId timer;
  engine::TimerId timerHelp;
  std::shared_ptr<BitmapFont> font;
};

}  // namespace game
