/*
 * Adds up the points of a try and keeps the counter on screen in step with them. start() sets a
 * repeating timer whose sample() compares the balls with their previous positions; long enough
 * steps feed the travelled distance and redraw the counter. The final score is worked out on
 * demand from the raw sums and the multipliers.
 */
#include "play/scoreController.hpp"

#include "blocks/playerController.hpp"
#include "core/context.hpp"
#include "core/planeGeometry.hpp"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

FontConfiguration scoreFont() {
  FontConfiguration font;
  font.fontName = "gfx/score_numbers.png";
  font.fontWidth = 20;
  font.fontHeight = 20;
  font.width = 100;
  font.height = 60;
  font.charOrder = "0123456789x";
  font.fontSpace = 17;
  font.rightAlign = true;
  font.padding = 6;
  font.paddingChar = '0';
  font.paddingAlpha = 0.5f;
  return font;
}

// Distance 1 gives floor(2999.6) = 2999, 1000 gives 2600, and from 7500 on the bonus stays 0
// instead of going negative.
long long bonusOf(double distance) {
  return static_cast<long long>(std::floor(std::max(ScoreController::DISTANCE_BONUS - 2 * distance / 5, 0.0)));
}

}  // namespace

ScoreController::ScoreController(Context& context) : context(context) {
  context.app.runtime().addListener("onPause", *this);
  context.app.runtime().addListener("onResume", *this);
}

void ScoreController::resetScore() {
  lastPositions.clear();
  distance = 0;
  perfect = 0;
  good = 0;
  coef.clear();
  // With the distance at 0 the counter shows the full 3000, while getDistanceScore() answers 1 for
  // the same state.
  drawScore();
}

void ScoreController::addPerfect() {
  perfect += GameConfiguration::PERFECT_VALUE;
  drawScore();
}

void ScoreController::addGood() {
  good += GameConfiguration::GOOD_VALUE;
  drawScore();
}

void ScoreController::addCoef(std::optional<double> coefficient) {
  // No redraw: multipliers count in getScore() but are not part of the number on screen.
  if (coefficient) coef.push_back(*coefficient);
}

// An exact comparison is enough, as distance is set to 0 and then grows only by whole steps.
long long ScoreController::getDistanceScore() const { return distance == 0 ? 1 : bonusOf(distance); }

double ScoreController::getCoeficient() const {
  double product = 1;
  for (const double c : coef) product *= c;
  return product;
}

// With 50 orb points, distance 1000 and multipliers 2 and 1.5 this gives (50 + 2600) * 3 = 7950.
// Without multipliers the product is 1.
double ScoreController::getScore() const {
  return static_cast<double>(good + perfect + getDistanceScore()) * getCoeficient();
}

void ScoreController::setPlayer(Ball& ball) {
  players = {engine::Ref<Ball>(ball)};
  // The old positions belong to the earlier balls; kept, they would count the jump to the new ball
  // as travel.
  lastPositions.clear();
}

void ScoreController::addPlayer(Ball& ball) { players.emplace_back(ball); }

void ScoreController::removePlayer(Ball& ball) {
  const auto found = std::find(players.begin(), players.end(), engine::Ref<Ball>(ball));
  if (found != players.end()) players.erase(found);
}

void ScoreController::start(double intervalMs) {
  for (const auto& player : players) {
    // A start time left from before would count the time up to this start as standing still.
    if (Ball* ball = player.get()) ball->idleStartTime.reset();
  }
  auto& timers = context.app.timers();
  timer = timers.performWithDelay(ownerId(), intervalMs, [this] { sample(); }, engine::REPEAT_FOREVER);
  timerHelp = timers.performWithDelay(ownerId(), GameConfiguration::HELP_TIME_THRESHOLD, [this] {
    context.app.runtime().dispatch(engine::Event("showRetryHelp"));
  });
}

void ScoreController::stop() {
  context.app.timers().cancel(timer);
  context.app.timers().cancel(timerHelp);
}

double ScoreController::currentSecond() const { return std::floor(context.app.now() / 1000); }

void ScoreController::sample() {
  for (std::size_t i = 0; i < players.size(); ++i) {
    Ball* ball = players[i].get();
    const engine::DisplayObject* shown = ball ? ball->view() : nullptr;
    if (!shown) continue;
    const engine::Point now{shown->x(), shown->y()};
    if (i < lastPositions.size() && lastPositions[i]) {
      // Rounded down at each step, so 4.9 counts as 4, and measured from the previous sample, not
      // from the last counted step.
      const double d = std::floor(game::distance(now, *lastPositions[i]));
      // A slow ball's start time is set once and then kept, so its idle time grows. During a pause
      // it is moved up to the present at each sample instead, so no idle time builds up.
      if ((d < GameConfiguration::BALL_IDLE_DISTANCE_THRESHOLD && !ball->idleStartTime) || paused) {
        ball->idleStartTime = currentSecond();
      }
      if (d > GameConfiguration::SCORE_DISTANCE_THRESHOLD) {
        ball->idleStartTime.reset();
        distance += d;
        drawScore();
      }
    }
    // A ball skipped for lack of a view can leave a gap: index 1 on an empty list makes two
    // entries, the first still empty.
    if (lastPositions.size() <= i) lastPositions.resize(i + 1);
    lastPositions[i] = now;
  }
}

// The counter is written again only when what it shows or where changes: most frames move the
// ball less than the distance that counts.
void ScoreController::drawScore() {
  const long long value = good + perfect + bonusOf(distance);
  engine::Group& parent = displayGroup ? *displayGroup.get() : context.app.stage().scenes();
  engine::Group* shown = currentScore.get();
  // The parent is compared too, since setDisplayGroup() may have changed it after the counter was
  // written.
  if (shown && position && shown->parent() == &parent && shownValue == value && shownAt == *position) {
    shown->toFront();
    return;
  }
  if (shown) shown->removeFromParent();
  currentScore.reset();
  // Without a position there is no counter; the sums still change and show at the first draw after
  // setPosition().
  if (!position) return;
  if (!font) font = context.fonts.newFont(scoreFont());
  engine::Group& text = font->write(parent, value, position->x, position->y);
  text.toFront();
  currentScore = text;
  shownValue = value;
  shownAt = *position;
}

void ScoreController::toFront() {
  if (auto* shown = currentScore.get()) shown->toFront();
}

// Takes away only the counter: the sums stay, and the next drawScore() writes it again.
void ScoreController::dispose() {
  if (auto* shown = currentScore.get()) shown->removeFromParent();
  currentScore.reset();
}

bool ScoreController::onEvent(const engine::Event& event) {
  if (event.name == "onPause") paused = true;
  if (event.name == "onResume") paused = false;
  return false;
}

}  // namespace game
