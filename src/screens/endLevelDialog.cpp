/*
 * Runs the scoring screen from build to release. setInfos frees the previous display, builds a
 * hidden group, posts the score and shows the banner; show then starts a small state machine.
 * runStep reveals one step and raises targetScore, while onTimer counts score up to it and, once
 * it has caught up, has scheduleNext start the following step after a pause. route receives the
 * touches and either hands them to a button or calls skip, which jumps to the result and leaves
 * the last work to the next tick. The timers belong to the countUp owner and the zoom callbacks
 * test it, so resetting it stops the count-up.
 */
#include "screens/endLevelDialog.hpp"

#include "core/context.hpp"
#include "engine/core/log.hpp"
#include "engine/display/shapes.hpp"
#include "engine/display/stage.hpp"
#include "engine/json/values.hpp"
#include "online/googleAPIHelper.hpp"
#include "online/leaderboardIds.hpp"
#include "online/nativeHelper.hpp"
#include "play/levelLoader.hpp"
#include "play/scoreController.hpp"
#include "plugins/nativeLibraries.hpp"
#include "screens/endLevelScorePost.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// Each 5 ms tick adds at most 100 points: a rise of 250 takes three ticks (100, 100, 50), a rise
// of 10000 takes 100 ticks, about half a second.
constexpr double COUNT_UP_MS = 5;
constexpr double COUNT_STEP = 100;
constexpr double NEXT_STEP_MS = 500;
constexpr double ZOOM_MS = 300;
constexpr float ZOOM_FROM = 3;
constexpr double FADE_MS = 250;
constexpr double END_SOUND_FRAMES = 15;
constexpr double SHARE_SLIDE_MS = 500;
constexpr double SHARE_PURGE_MS = 100;
// Half the side of a button's square touch zone. The buttons stand 73 apart (50, 123, 196, 269),
// so zones 60 wide do not overlap; from 37 on they would, and route would give the shared strip to
// the button listed first.
constexpr float BUTTON_ZONE = 30;
constexpr float SCORE_X = 160, SCORE_Y = 270;
constexpr float LINE_Y = 210;
constexpr int MAX_STARS = 3;
constexpr const char* SHARE_SCENE = "shareScene";
constexpr const char* RANK_BOX = "rankbox";

const FontConfiguration SCORE_FONT{"gfx/font_your_score.png", 35, 35, 175, 70, "0123456789", 30, true};
const FontConfiguration ADDITION_FONT{"gfx/font_score_addition.png", 18, 18, 108, 36, "+0123456789:", 14, false};

struct ComboPicture {
  double product;
  const char* picture;
  float width;
};
constexpr ComboPicture COMBOS[] = {
    {2, "gfx/scoring_x2_combo.png", 145}, {4, "gfx/scoring_x4_combo.png", 141}, {8, "gfx/scoring_x8_combo.png", 146}};
constexpr ComboPicture COMBO_OTHER{16, "gfx/scoring_x16_combo.png", 146};
constexpr float COMBO_HEIGHT = 31;

// The product is compared exactly: 2, 4 and 8 have their own picture and any other value gets the
// x16 one. runStep deals with a product of 1 before it calls this.
const ComboPicture& comboFor(double product) {
  for (const auto& combo : COMBOS) {
    if (combo.product == product) return combo;
  }
  return COMBO_OTHER;
}

nlohmann::json button(const char* picture, const char* pressed, float x) {
  return {{"img", picture}, {"clickedImage", pressed}, {"width", 79}, {"height", 82},
          {"x", x},         {"y", 425},                {"sound", "UIbuttonPushed"}};
}

// Rounds down, so 1234.9 reads "1234". A score of zero or more gives digits alone, which is all
// that SCORE_FONT lists.
std::string wholeText(double value) { return std::to_string(static_cast<long long>(std::floor(value))); }

}  // namespace

TryScore tryScoreOf(const ScoreController& score) {
  return {static_cast<double>(score.getPerfectScore()), static_cast<double>(score.getGoodScore()),
          static_cast<double>(score.getDistanceScore()), score.getCoeficient()};
}

EndLevelDialog::EndLevelDialog(Context& context) : context(context) {}

EndLevelDialog::~EndLevelDialog() { freeDisplay(); }

// freeDisplay goes first, since build replaces the configurations that the old display's objects
// still read. finalScore must be set before postScore, which reads the member, and the group must
// exist before listenToTheRankBox takes its owner id. The star thresholds come from whichever
// level the loader holds at this moment, so call this before another one is loaded.
void EndLevelDialog::setInfos(const LevelEndInfos& infos, const TryScore& tryParts) {
  freeDisplay();
  given = infos;
  build(infos);
  finalScore = infos.score;
  parts = tryParts;
  starRequirement = context.levelLoader.starsRequirements();
  leaderboardId = levelIdToLeaderboardId(infos.levelId);
  postScore(infos);
  context.nativeHelper.showScoreBanner(*leaderboardId, finalScore);
  listenToTheRankBox();
  currentStars = 0;
  highscore = infos.previousHighScore;
  nbStart = infos.stars;
}

engine::Image& EndLevelDialog::addPicture(const char* picture, float width, float height, float x, float y,
                                          bool visible) {
  auto& image = group.get()->emplace<engine::Image>(picture, width, height);
  image.setPosition(x, y);
  image.setVisible(visible);
  return image;
}

// The configuration must outlive the button, so pass an element of configurations, not a
// temporary. The position is stored with the tap, so the touch zone stays where the button was
// built even if the picture moves later.
void EndLevelDialog::addButton(const nlohmann::json& configuration, std::function<void()> clicked) {
  engine::Image& image = context.tools.loadObjectWithConfiguration(configuration, group.get());
  image.events().addListener("clicked", image.ownerId(), [clicked = std::move(clicked)](const engine::Event&) {
    clicked();
    return false;
  });
  taps.push_back({image, image.x(), image.y()});
}

void EndLevelDialog::build(const LevelEndInfos& infos) {
  auto& made = context.app.stage().scenes().emplace<engine::Group>();
  made.setVisible(false);
  group = made;

  configurations = std::make_unique<nlohmann::json>(nlohmann::json::object());
  nlohmann::json& all = *configurations;
  const nlohmann::json* level = context.levelLoader.getConfiguration();
  const nlohmann::json* scoring = level ? engine::json::find(*level, "backgroundScoring") : nullptr;
  if (scoring && scoring->is_object()) {
    // A copy, so the background does not depend on how long the loader keeps its own JSON.
    all["background"] = *scoring;
  } else {
    engine::log::warn("end of level {}: the level has no scoring background", infos.levelId);
  }
  // The array is complete before any button is loaded: growing it later could move its elements
  // and break references to them.
  all["buttons"] = nlohmann::json::array({
      button("gfx/bt_levels_off.png", "gfx/bt_levels_on.png", 50),
      button("gfx/bt_retry_off.png", "gfx/bt_retry_on.png", 123),
      button("gfx/bt_next_off.png", "gfx/bt_next_on.png", 196),
      button("gfx/mainScreen/bt_share_ios.png", "gfx/mainScreen/bt_share_ios.png", 269),
  });
  all["buttons"][3]["onClickEvent"] = "onShareButtonTouched";

  if (all.contains("background")) background = context.tools.loadObjectWithConfiguration(all["background"], &made);
  fontCurrentScore = context.fonts.newFont(SCORE_FONT);
  fontScoreAdd = context.fonts.newFont(ADDITION_FONT);
  finalScorePicture = addPicture("gfx/final_score.png", 140, 28, 160, LINE_Y, false);
  newBestPicture = addPicture("gfx/highscore.png", 206, 41, 160, LINE_Y, false);
  nlohmann::json& buttons = all["buttons"];
  addButton(buttons[0], [this] { buttonReleased("onSelectLevel"); });
  addButton(buttons[1], [this] { buttonReleased("onRetry"); });
  const std::string next = infos.lastOfWorld ? "onSelectWorld" : "onNext";
  addButton(buttons[2], [this, next] { buttonReleased(next); });
  addButton(buttons[3], [this] { openShareScreen(); });

  // Above the buttons, so that every touch on the content reaches the router first.
  auto& router = made.emplace<engine::Rect>(engine::CONTENT_WIDTH, engine::CONTENT_HEIGHT);
  router.setAnchor(0, 0);
  router.setAlpha(0);
  router.setHitTestable(true);
  router.events().addListener("touch", router.ownerId(), [this](const engine::Event& touch) { return route(touch); });

  perfectLabel = addPicture("gfx/scoring_perfect.png", 137, 26, 119, LINE_Y, false);
  goodLabel = addPicture("gfx/scoring_good.png", 84, 26, 119, LINE_Y, false);
  timeLabel = addPicture("gfx/scoring_time.png", 65, 25, 119, LINE_Y, false);
}

void EndLevelDialog::postScore(const LevelEndInfos& infos) {
  DatabaseHelper& database = context.databaseHelper;
  const double best = infos.previousHighScore;
  const int world = context.gameConfiguration.runtimeConfiguration.selectedWorld.value_or(
      getWorldNumber(infos.levelId).value_or(1));
  const bool levelInWorld = getWorldNumber(infos.levelId) == world;
  LevelScorePost post;
  post.levelId = infos.levelId;
  post.score = finalScore;
  post.time = context.clock.getPreciseTimeStamp();
  post.meta = infos.meta;
  // With a stored total of 5000 and a best of 800, a try of 1000 gives 5200, while a try of 700
  // leaves 5000.
  post.gameTotal = totalWithTry(database.getGlobalScore(), best, finalScore);
  post.world = world;
  // When the selected world is not the level's own, the try has no place in that world's total, so
  // the stored total is sent unchanged. A level id without a world number is treated the same way.
  post.worldTotal = levelInWorld ? totalWithTry(database.getWorldScore(world), best, finalScore)
                                 : database.getWorldScore(world);

  // The rows count as synchronised only once the service took a score at least as good as the
  // one stored by then; without the service they stay pending for the next bulk push.
  const nlohmann::json parameters = {{"body", bulkScoreBody(post)}};
  // The request belongs to the database and not to the dialog, since the answer may arrive after
  // close. For the same reason the callback captures the database, the level id and the posted
  // score, but not this.
  context.nativeLibraries.scoreflex->api(
      "postEventually", "/scores/bulk/json", parameters, database.ownerId(),
      [&database, levelId = infos.levelId, posted = finalScore](const nlohmann::json& result) {
        if (engine::json::getBool(result, "isError", false)) return;
        const auto stored = database.getHighScore(levelId);
        const auto storedScore = stored ? parseFiniteNumber(*stored) : std::nullopt;
        // A better try may have been stored while the post was under way: with 900 posted and 1200
        // stored, the rows stay pending. An equal or missing stored score goes on to be marked.
        if (storedScore && *storedScore > posted) return;
        database.setSynced({DatabaseHelper::scoreKey(levelId), DatabaseHelper::starsKey(levelId),
                            DatabaseHelper::solutionKey(levelId)});
      });
}

// The listeners belong to the group, so build must have run, and they end with it. Fetched player
// information just raises a flag; the banner is shown again when the web view closes, once however
// many fetches came before.
void EndLevelDialog::listenToTheRankBox() {
  engine::EventDispatcher& bus = context.app.runtime();
  const engine::OwnerId owner = group->ownerId();
  bus.addListener("playerInfoFetched", owner, [this](const engine::Event&) {
    mustRefresh = true;
    return false;
  });
  bus.addListener("webviewClosed", owner, [this](const engine::Event&) {
    if (mustRefresh && leaderboardId) {
      mustRefresh = false;
      context.nativeHelper.showScoreBanner(*leaderboardId, finalScore);
    }
    return false;
  });
}

void EndLevelDialog::show() {
  if (!group) {
    engine::log::warn("end of level: show without setInfos");
    return;
  }
  ended = false;
  hideValues();
  if (auto* shown = scoreText.get()) shown->removeFromParent();
  scoreText.reset();
  for (const auto& star : starsObject) {
    if (auto* picture = star.get()) picture->removeFromParent();
  }
  starsObject.clear();
  currentStars = 0;
  group->setVisible(true);
  group->toFront();
  playSound("showEndDialog");

  // Replacing the owner ends the timers of an earlier run and empties the references its zoom
  // callbacks hold, so an old run cannot drive the new one.
  countUp = std::make_unique<engine::Owner>();
  score = 0;
  targetScore = 0;
  nextPlaying = false;
  animating = true;
  nextAnimation = Step::NONE;
  forceFinish = false;
  endSoundPlayed = false;
  currentAnimation = {};
  // A try without perfect points starts at the good label; if the good points are 0 as well,
  // runStep passes straight on to the time label.
  runStep(parts.perfect != 0 ? Step::PERFECT_LABEL : Step::GOOD_LABEL);
  timer = context.app.timers().performWithDelay(countUp->ownerId(), COUNT_UP_MS, [this] { onTimer(); },
                                                engine::REPEAT_FOREVER);
  context.ratingPrompt.showRateUsDialogIfRequired();
}

// A label step zooms its picture and runs its value step when the zoom ends. A value step raises
// targetScore and just names the next step, which onTimer starts once the score has caught up.
// With perfect 300, good 150, distance 50 and coefficient 2, targetScore goes 300, 450, 500 and
// then 1000 in the combo step.
void EndLevelDialog::runStep(Step step) {
  // Between skip and the next tick, a zoom that still completes must not add points again, so it
  // ends at the result.
  if (forceFinish) {
    showFinal();
    return;
  }
  switch (step) {
    case Step::NONE:
      return;
    case Step::PERFECT_LABEL:
      zoomLabel(perfectLabel, Step::PERFECT_VALUE);
      return;
    case Step::PERFECT_VALUE:
      targetScore += parts.perfect;
      // The x follows the width of the label on the left: 200 beside the 137 wide one, 175 beside
      // the 84 wide one, 162 beside the 65 wide one.
      writeAddition(parts.perfect, 200);
      nextAnimation = Step::GOOD_LABEL;
      return;
    case Step::GOOD_LABEL:
      hideValues();
      if (parts.good == 0) {
        runStep(Step::TIME_LABEL);
        return;
      }
      zoomLabel(goodLabel, Step::GOOD_VALUE);
      return;
    case Step::GOOD_VALUE:
      targetScore += parts.good;
      writeAddition(parts.good, 175);
      nextAnimation = Step::TIME_LABEL;
      return;
    case Step::TIME_LABEL:
      hideValues();
      // Unlike the perfect and good parts, this one is shown even when it is 0, because the combo
      // and final steps are reached through it.
      zoomLabel(timeLabel, Step::TIME_VALUE);
      return;
    case Step::TIME_VALUE:
      targetScore += parts.distance;
      writeAddition(parts.distance, 162);
      nextAnimation = Step::COMBO;
      return;
    case Step::COMBO: {
      // Multiplied at once, so the score climbs while the picture zooms. FINAL is named when the
      // zoom ends, and onTimer still finishes the count before it schedules that step.
      targetScore *= parts.coefficient;
      hideValues();
      // A product of 1 has no picture: straight on to the final one.
      if (parts.coefficient == 1) {
        nextAnimation = Step::FINAL;
        return;
      }
      const ComboPicture& combo = comboFor(parts.coefficient);
      engine::Image& picture = addPicture(combo.picture, combo.width, COMBO_HEIGHT, 160, LINE_Y, true);
      comboPicture = picture;
      picture.setScale(ZOOM_FROM, ZOOM_FROM);
      const engine::Ref<engine::Owner> alive(countUp.get());
      currentAnimation = context.app.transitions().to(
          picture, {{{engine::Property::X_SCALE, 1}, {engine::Property::Y_SCALE, 1}}, ZOOM_MS, 0, engine::easing::inQuad,
                    [this, alive] {
                      if (alive) nextAnimation = Step::FINAL;
                    }});
      return;
    }
    case Step::FINAL:
      showFinal();
      return;
  }
}

// Shrinks the label from three times its size to normal in 300 ms, then runs the following step.
// The callback tests alive before it uses this: the reference empties when countUp is reset or
// replaced, so a zoom left over from a closed or restarted dialog does nothing.
void EndLevelDialog::zoomLabel(const engine::Ref<engine::Image>& shown, Step then) {
  engine::Image* picture = shown.get();
  if (!picture) return;
  engine::Image& label = *picture;
  label.setVisible(true);
  label.setScale(ZOOM_FROM, ZOOM_FROM);
  const engine::Ref<engine::Owner> alive(countUp.get());
  currentAnimation = context.app.transitions().to(
      label, {{{engine::Property::X_SCALE, 1}, {engine::Property::Y_SCALE, 1}}, ZOOM_MS, 0, engine::easing::inQuad,
              [this, alive, then] {
                if (alive) runStep(then);
              }});
}

// The text is kept in additions so that hideValues can remove it when the next label comes. Its
// fade becomes currentAnimation, the one that skip cancels.
void EndLevelDialog::writeAddition(double value, float x) {
  if (!group) return;
  engine::Group& text = fontScoreAdd->write(*group.get(), "+" + wholeText(value), x, LINE_Y);
  text.setAlpha(0);
  additions.emplace_back(text);
  currentAnimation = context.app.transitions().to(text, {{{engine::Property::ALPHA, 1}}, FADE_MS});
}

// Labels hidden, and the addition texts, the combo picture and the shown score removed.
void EndLevelDialog::hideValues() {
  for (const auto& label : {perfectLabel, goodLabel, timeLabel}) {
    if (auto* picture = label.get()) picture->setVisible(false);
  }
  for (const auto& text : additions) {
    if (auto* shown = text.get()) shown->removeFromParent();
  }
  additions.clear();
  if (auto* picture = comboPicture.get()) picture->removeFromParent();
  comboPicture.reset();
}

// Reached from the final step, or early through skip, when the combo picture may still be up. The
// record must be beaten strictly: 500 against a stored 500 shows the plain final picture. Setting
// ended lets onTimer stop at a later tick.
void EndLevelDialog::showFinal() {
  if (auto* picture = comboPicture.get()) picture->removeFromParent();
  comboPicture.reset();
  const bool best = finalScore > highscore;
  if (auto* picture = (best ? newBestPicture : finalScorePicture).get()) picture->setVisible(true);
  ended = true;
}

// One tick does the first thing that applies: finish a skip, count up, schedule the next step,
// queue the end sound, or stop. A step is therefore scheduled only after score has reached
// targetScore.
void EndLevelDialog::onTimer() {
  // skip has already put up the result and the stars. What remains is to end the looping sound,
  // write the full score and stop the timer; with animating off, later taps no longer skip.
  if (forceFinish && animating) {
    playSound("scoreIncrement", "stopLoopSound");
    score = finalScore;
    writeScore();
    if (score > highscore) playSound("stamp");
    stopTimer();
    forceFinish = false;
    animating = false;
    return;
  }
  if (score < targetScore) {
    score += std::min(COUNT_STEP, targetScore - score);
    const int thresholds = std::min(MAX_STARS, static_cast<int>(starRequirement.size()));
    // The count is checked before the threshold is read, since a level may list fewer than three.
    // The comparison is strict: with a threshold of 500 and steps of 100, the star comes at 600.
    if (currentStars < thresholds && score > starRequirement[static_cast<std::size_t>(currentStars)]) {
      stampStar(currentStars + 1, true);
    }
    playSound("scoreIncrement", "playLoopSound");
    writeScore();
    return;
  }
  if (nextAnimation != Step::NONE && !nextPlaying) {
    scheduleNext();
    return;
  }
  // The full score can be reached during a pause or the combo zoom, before the final picture. The
  // flag keeps the following ticks from queuing the sound again.
  if (score == finalScore && !ended && !endSoundPlayed) {
    endSoundPlayed = true;
    context.postponnedEvent.addEvent(countUp->ownerId(), [this] { playSound("endScoring"); }, END_SOUND_FRAMES);
    return;
  }
  if (ended) {
    stopTimer();
    if (finalScore > highscore) playSound("stamp");
    animating = false;
  }
}

// nextPlaying holds back the ticks that keep coming every 5 ms during the 500 ms pause. The step
// is compared again when the timer fires, so a pause whose step was cleared or changed does
// nothing. nextAnimation is cleared before runStep, which may name a new one.
void EndLevelDialog::scheduleNext() {
  nextPlaying = true;
  const Step due = nextAnimation;
  nextTimer = context.app.timers().performWithDelay(countUp->ownerId(), NEXT_STEP_MS, [this, due] {
    nextPlaying = false;
    if (nextAnimation != due) return;
    nextAnimation = Step::NONE;
    runStep(due);
  });
}

// Numbers start at 1: the stars stand at x 87, 162 and 237. currentStars takes the number as it
// is, so stamp them in order.
void EndLevelDialog::stampStar(int number, bool withSound) {
  starsObject.emplace_back(addPicture("gfx/scoring_star_on.png", 64, 62, 87 + 75.f * static_cast<float>(number - 1),
                                      150, true));
  currentStars = number;
  if (withSound) playSound(("starStamp" + std::to_string(number)).c_str());
}

void EndLevelDialog::writeScore() {
  if (auto* shown = scoreText.get()) shown->removeFromParent();
  if (!group) return;
  scoreText = fontCurrentScore->write(*group.get(), wholeText(score), SCORE_X, SCORE_Y);
}

void EndLevelDialog::stopTimer() {
  context.app.timers().cancel(timer);
  timer = {};
}

void EndLevelDialog::playSound(const char* sound, const char* event) {
  engine::Event request(event);
  request.set("sound", sound);
  context.app.runtime().dispatch(request);
}

// Returns true for every touch, so nothing beneath the router gets one directly. The first button
// whose zone holds the point receives a copy of the event with itself as the target. A release
// anywhere else skips the count-up while it runs.
bool EndLevelDialog::route(const engine::Event& touch) {
  const auto x = static_cast<float>(touch.getNumber("x"));
  const auto y = static_cast<float>(touch.getNumber("y"));
  for (const Tap& tap : taps) {
    engine::Image* target = tap.button.get();
    if (!target || std::abs(x - tap.x) > BUTTON_ZONE || std::abs(y - tap.y) > BUTTON_ZONE) continue;
    engine::Event handed = touch;
    handed.set("target", *target);
    target->dispatchEvent(handed);
    return true;
  }
  if (touch.getText("phase") == "ended" && animating) skip();
  return true;
}

// "endDialogClosed" goes out only for a completed tap, just before the button's own event.
void EndLevelDialog::buttonReleased(const std::string& eventName) {
  engine::EventDispatcher& bus = context.app.runtime();
  // Both events go out before close, so their listeners are called while the dialog is still
  // built.
  bus.dispatch(engine::Event("endDialogClosed"));
  bus.dispatch(engine::Event(eventName));
  close();
}

void EndLevelDialog::openShareScreen() {
  engine::SceneManager& scenes = context.app.scenes();
  if (!scenes.hasScene(SHARE_SCENE)) {
    engine::log::warn("end of level: no scene '{}' is registered", SHARE_SCENE);
    return;
  }
  context.nativeLibraries.scoreflex->hideRankbox();
  context.googleAPIHelper.hideAd();
  engine::SceneChange change{engine::SceneEffect::FROM_BOTTOM, SHARE_SLIDE_MS, {}};
  change.params.set("score", finalScore);
  engine::App& app = context.app;
  NativeHelper& native = context.nativeHelper;
  // The callback may run after the dialog is gone, so it captures the app and the native helper
  // instead of this; the purge timer has an empty owner for the same reason.
  change.params.set("callback", engine::EventValue(std::function<void()>([&app, &native] {
    native.showPreviousWebview(RANK_BOX);
    app.timers().performWithDelay({}, SHARE_PURGE_MS, [&app] { app.scenes().purgeScene(SHARE_SCENE); });
  })));
  scenes.gotoScene(SHARE_SCENE, std::move(change));
}

// Drops the pending step and the running animation, then stamps the missing stars silently: with
// one stamped and nbStart at 3, stars 2 and 3 follow. The score itself is written by the next
// tick, which forceFinish sends into its first branch. A second tap before that tick adds no star,
// as currentStars has caught up.
void EndLevelDialog::skip() {
  nextAnimation = Step::NONE;
  context.app.timers().cancel(nextTimer);
  nextPlaying = false;
  hideValues();
  if (auto* shown = scoreText.get()) shown->removeFromParent();
  scoreText.reset();
  context.app.transitions().cancel(currentAnimation);
  showFinal();
  for (int star = currentStars + 1; star <= std::min(nbStart, MAX_STARS); ++star) stampStar(star, false);
  forceFinish = true;
}

// countUp goes first, so no timed step can meet a display half taken down. Each button's pressed
// picture is removed while its record can still be looked up, before destroyObject. The given
// infos and the configurations are kept: infos() still answers after close, and the JSON lives
// until build replaces it.
void EndLevelDialog::freeDisplay() {
  countUp.reset();
  animating = false;
  ended = true;
  for (const Tap& tap : taps) {
    engine::Image* shown = tap.button.get();
    if (!shown) continue;
    context.tools.resetState(*shown);
    if (const ConfiguredObject* record = context.tools.configured(*shown)) {
      if (auto* pressed = record->clickedImage.get()) pressed->removeFromParent();
    }
    context.tools.destroyObject(*shown);
  }
  taps.clear();
  if (auto* picture = background.get()) context.tools.destroyObject(*picture);
  background.reset();
  if (auto* shown = group.get()) shown->removeFromParent();
  group.reset();
  starsObject.clear();
  additions.clear();
  comboPicture.reset();
  scoreText.reset();
  fontCurrentScore.reset();
  fontScoreAdd.reset();
  leaderboardId.reset();
  mustRefresh = false;
}

void EndLevelDialog::close() {
  context.googleAPIHelper.hideAd();
  if (auto* shown = group.get()) shown->setVisible(false);
  freeDisplay();
  context.nativeLibraries.scoreflex->closeRankbox();
}

}  // namespace game
