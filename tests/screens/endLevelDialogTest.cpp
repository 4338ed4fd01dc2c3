/*
 * Drives the end-of-level dialog alone, without the game controller, by handing it a finished try
 * and stepping the app tick by tick. The main fixture loads a small level, records bus events in
 * order in one list, and replaces the score service with a fake that holds back its answer until a
 * test gives it. Tests usually go through open(), which sets the infos, moves the level into the
 * dialog and shows it, then runToEnd(), which waits for the count-up. Checks often remember the
 * length of the event list and compare only what came later. The last fixture swaps the fake for
 * the desktop service and a real rank box, talking to a loopback server.
 */
#include "screens/endLevelDialog.hpp"

#include "engine/display/stage.hpp"
#include "online/nativeHelper.hpp"
#include "online/scorePostQueue.hpp"
#include "play/levelLoader.hpp"
#include "play/scoreController.hpp"
#include "plugins/desktopScoreService.hpp"
#include "plugins/rankBox.hpp"
#include "scoreService/clientFixture.hpp"
#include "support/logCapture.hpp"
#include "support/playFixture.hpp"
#include "support/tempFolder.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::TouchPhase;
using game::LevelEndInfos;
using game::TryScore;
using nlohmann::json;

// The button centres are 73 apart: 50, 123, 196, and then 269, where the share button is tapped
// further down.
constexpr float LEVELS_X = 50, RETRY_X = 123, NEXT_X = 196, BUTTONS_Y = 425;
constexpr int LONG_ENOUGH = 3000;  // ticks: more than any count-up of these tests

// Records what the dialog asks of the score service and answers nothing by itself. Tests call the
// kept callback when they want the reply to arrive, which makes the time between post and answer
// testable.
class FakeScoreService : public game::ScoreServicePlugin {
 public:
  int api(std::string_view method, std::string_view path, const json& parameters, engine::OwnerId,
          game::PluginCallback callback) override {
    calls.push_back(std::string(method) + " " + std::string(path));
    // The body travels as JSON text inside the parameters, so it is parsed here to let tests
    // compare fields and not key order or spacing.
    body = json::parse(parameters.at("body").get<std::string>());
    // Only the callback of the latest request is kept; a second post replaces the first one's.
    answer = std::move(callback);
    return 0;
  }
  int afterLevel(std::string_view leaderboardId, int, double score) override {
    // The score is cut to a whole number, so a call for 4000 on 1-5 is recorded as "global.1.5
    // 4000".
    rankBoxes.push_back(std::string(leaderboardId) + " " + std::to_string(static_cast<int>(score)));
    return 0;
  }
  int hideRankbox() override {
    ++hidden;
    return 0;
  }

  std::vector<std::string> calls;
  json body;
  game::PluginCallback answer;
  std::vector<std::string> rankBoxes;
  int hidden = 0;
};

// The total is given beside its parts because the dialog receives both separately. The two must
// agree: parts of 1000 and 100 with a coefficient of 32 need a total of 35200.
struct Played {
  TryScore parts;
  double total;
};

class endLevelDialog : public ::testing::Test, protected testing_support::PlayFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(context.openStorage(folder.path()));
    auto fake = std::make_unique<FakeScoreService>();
    // A borrowed pointer: the context owns the fake. It dangles as soon as a test puts another
    // plug-in in scoreflex, so it must not be used after that.
    service = fake.get();
    context.nativeLibraries.scoreflex = std::move(fake);
    // Levels 1-5 and 1-25 have a scoring background and 1-6 has none, which lets one test check
    // the dialog without it.
    json level = testing_support::minimalLevel(32, 32, 10, 15);
    level["backgroundScoring"] = {{"img", "gfx/background_scoring.jpg"}, {"width", 320}, {"height", 480},
                                  {"x", 160}, {"y", 240}};
    writeLevel(1, "1-5", level);
    writeLevel(1, "1-25", level);
    writeLevel(1, "1-6", testing_support::minimalLevel(32, 32, 10, 15));
    ASSERT_TRUE(context.levelLoader.loadLevel(1, "1-5", levelGroup));
    context.gameConfiguration.runtimeConfiguration.selectedWorld = 1;
    for (const char* name : {"playSound", "playLoopSound", "stopLoopSound", "endDialogClosed", "onRetry", "onNext",
                             "onSelectLevel", "onSelectWorld"}) {
      app.runtime().addListener(name, {}, [this](const engine::Event& e) {
        // The sound of the dialog's opening is left out, so the expected lists hold only what
        // follows from the count-up and the buttons.
        if (e.getText("sound") == "showEndDialog") return false;
        heard.push_back(e.has("sound") ? e.name + ":" + e.getText("sound") : e.name);
        return false;
      });
    }
  }

  // The parts are kept for the next setInfos.
  LevelEndInfos infos(const Played& played, std::optional<double> best, int stars) {
    // A side effect that setInfos() relies on: the parts of the latest infos() call are the ones
    // passed on. Building two infos before using the first would pair it with the second's parts.
    parts = played.parts;
    // A missing best becomes 0, so a first finish looks to the dialog like beating a best of zero.
    // The solution text ends in the star count, which makes it differ between cases.
    return {"1-5", played.total, best.value_or(0), stars, false, "id:1;x:80;y:48_" + std::to_string(stars)};
  }
  // Every score in the time bonus: one step to count.
  static Played timeOnly(double total) { return {{0, 0, total, 1}, total}; }

  void setInfos(const LevelEndInfos& given) { dialog.setInfos(given, parts); }
  // setInfos() must come first because it creates the display group that the level is moved into;
  // show() then starts the count-up. A fatal failure here leaves only this helper, not the test
  // that called it.
  void open(const LevelEndInfos& given) {
    setInfos(given);
    ASSERT_NE(dialog.displayGroup(), nullptr);
    levelGroup.reparent(*dialog.displayGroup());
    dialog.show();
  }
  void runToEnd() {
    // The bound turns a count-up that never ends into a failed assertion instead of a hanging
    // test.
    for (int i = 0; i < LONG_ENOUGH && dialog.isAnimating(); ++i) app.advance(1);
    ASSERT_FALSE(dialog.isAnimating());
  }
  void touch(TouchPhase phase, float x, float y) { app.input().touch(0, phase, x, y, app.now()); }
  void tap(float x, float y) {
    touch(TouchPhase::BEGAN, x, y);
    touch(TouchPhase::ENDED, x, y);
  }
  // The dialog's visible pictures among the labels, combos and end pictures.
  std::string onScreen() const {
    // Names are joined with "+" when several of these pictures are visible together, so comparing
    // with a single name also proves that no other one is showing. Without a display group the
    // result is empty.
    std::string shown;
    const engine::Group* group = dialog.displayGroup();
    for (std::size_t i = 0; group && i < group->numChildren(); ++i) {
      const auto* image = dynamic_cast<const engine::Image*>(&group->child(i));
      if (!image || !image->isVisible()) continue;
      const std::string& picture = image->picture();
      for (const char* name : {"scoring_perfect", "scoring_good", "scoring_time", "combo", "final_score", "highscore"}) {
        // Dropping four characters removes the "gfx/" folder, so "gfx/highscore.png" gives
        // "highscore.png".
        if (picture.find(name) != std::string::npos) shown += (shown.empty() ? "" : "+") + picture.substr(4);
      }
    }
    return shown;
  }
  std::vector<std::string> heardAfter(std::size_t from) const {
    // The mark must come from heard.size() with no clear() since, otherwise the start would lie
    // beyond the end of the list.
    return {heard.begin() + static_cast<std::ptrdiff_t>(from), heard.end()};
  }

  testing_support::TempFolder folder;
  FakeScoreService* service = nullptr;
  // The context belongs to the fixture's base class, which is constructed before this member.
  game::EndLevelDialog dialog{context};
  TryScore parts;
  std::vector<std::string> heard;
};

struct StarCase {
  double score;
  int stars;
};

// Thresholds 2000, 7000 and 14000: a star needs a score strictly above its threshold.
constexpr StarCase STAR_CASES[] = {{1999, 0}, {2000, 0}, {2001, 1}, {7000, 1}, {7001, 2},
                                   {14000, 2}, {14001, 3}, {30000, 3}};

TEST_F(endLevelDialog, starsAreStampedStrictlyAboveEachThreshold) {
  for (const auto& c : STAR_CASES) {
    heard.clear();
    // A best of 50000 lies above every score in the table, so none of these tries is a new best
    // and the star count is the only thing that varies.
    open(infos(timeOnly(c.score), 50000, c.stars));
    runToEnd();
    EXPECT_EQ(dialog.stampedStars(), c.stars) << c.score;
    EXPECT_EQ(dialog.shownScore(), c.score);
    std::vector<std::string> stamps;
    for (const auto& sound : heard) {
      if (sound.find("starStamp") != std::string::npos) stamps.push_back(sound);
    }
    std::vector<std::string> expected;
    // Builds the sounds in stamping order: a score of 7001 expects starStamp1 and then starStamp2,
    // and a score of 2000 expects an empty list.
    for (int k = 1; k <= c.stars; ++k) expected.push_back("playSound:starStamp" + std::to_string(k));
    EXPECT_EQ(stamps, expected) << c.score;
    dialog.close();
  }
}

struct BestCase {
  const char* name;
  std::optional<double> best;
  const char* picture;
  bool stamp;
};

// Every row is played with a score of 3000. Only a strictly higher score is a new best: 2999 is
// beaten, while an equal 3000 gets the plain final picture and no stamp.
const BestCase BEST_CASES[] = {
    {"first finish", std::nullopt, "highscore.png", true},
    {"equal to the best", 3000, "final_score.png", false},
    {"one point above", 2999, "highscore.png", true},
    {"below", 5000, "final_score.png", false},
};

TEST_F(endLevelDialog, theEndPictureAndStampFollowTheStoredBest) {
  for (const auto& c : BEST_CASES) {
    heard.clear();
    open(infos(timeOnly(3000), c.best, 1));
    runToEnd();
    EXPECT_EQ(onScreen(), c.picture) << c.name;
    // Counting exact names keeps the new-best "stamp" apart from the "starStamp1" that the single
    // star also plays.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "playSound:stamp"), c.stamp ? 1 : 0) << c.name;
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "playSound:endScoring"), 1) << c.name;
    dialog.close();
  }
}

struct SequenceCase {
  Played score;
  std::vector<std::string> shown;
};

// Each row lists the pictures in order: perfect, good, time, combo, end. In the first, (2000 + 0 +
// 1500) * 2 = 7000 and GOOD is skipped because it scored nothing. A coefficient of 32 shows the
// x16 picture, yet the total still uses 32.
const SequenceCase SEQUENCES[] = {
    {{{2000, 0, 1500, 2}, 7000}, {"scoring_perfect.png", "scoring_time.png", "scoring_x2_combo.png", "highscore.png"}},
    {{{0, 1000, 1500, 4}, 10000}, {"scoring_good.png", "scoring_time.png", "scoring_x4_combo.png", "highscore.png"}},
    {{{1000, 500, 100, 8}, 12800}, {"scoring_perfect.png", "scoring_good.png", "scoring_time.png", "scoring_x8_combo.png",
                                  "highscore.png"}},
    {{{1000, 0, 100, 16}, 17600}, {"scoring_perfect.png", "scoring_time.png", "scoring_x16_combo.png", "highscore.png"}},
    {{{1000, 0, 100, 32}, 35200}, {"scoring_perfect.png", "scoring_time.png", "scoring_x16_combo.png", "highscore.png"}},
    // A product of 1 shows no multiplier picture.
    {{{1000, 500, 100, 1}, 1600}, {"scoring_perfect.png", "scoring_good.png", "scoring_time.png", "highscore.png"}},
};

TEST_F(endLevelDialog, theStepsSkipWhatScoredNothing) {
  for (const auto& c : SEQUENCES) {
    open(infos(c.score, std::nullopt, 0));
    std::vector<std::string> seen;
    // Looks before every tick and keeps a picture only when it differs from the last one, so the
    // list holds changes and not durations. Sampling stops with the animation, so the end picture
    // must appear while the dialog is still animating.
    for (int i = 0; i < LONG_ENOUGH && dialog.isAnimating(); ++i) {
      const std::string now = onScreen();
      if (!now.empty() && (seen.empty() || seen.back() != now)) seen.push_back(now);
      app.advance(1);
    }
    EXPECT_EQ(seen, c.shown) << c.score.parts.coefficient;
    EXPECT_EQ(dialog.shownScore(), c.score.total);
    dialog.close();
  }
}

struct NextCase {
  const char* levelId;
  bool lastOfWorld;
  const char* event;
};

TEST_F(endLevelDialog, theNextButtonLeadsToWorldSelectionAfterAWorldsLastLevel) {
  // The lastOfWorld flag is set by hand here, as the dialog is told about the world's end in its
  // infos.
  for (const auto& c : {NextCase{"1-5", false, "onNext"}, NextCase{"1-25", true, "onSelectWorld"}}) {
    heard.clear();
    LevelEndInfos given = infos(timeOnly(3000), std::nullopt, 1);
    given.levelId = c.levelId;
    given.lastOfWorld = c.lastOfWorld;
    open(given);
    runToEnd();
    const std::size_t before = heard.size();
    tap(NEXT_X, BUTTONS_Y);
    // The order is part of the check: the dialog reports its closing before the event that leads
    // to another screen.
    EXPECT_EQ(heardAfter(before), (std::vector<std::string>{"playSound:UIbuttonPushed", "endDialogClosed", c.event}));
    EXPECT_EQ(dialog.displayGroup(), nullptr) << "the button closes the dialog";
  }
}

TEST_F(endLevelDialog, retryDuringTheCountUpClosesAndSilencesIt) {
  open(infos({{1000, 2000, 1500, 2}, 9000}, std::nullopt, 2));
  // Forty ticks land inside the count-up, which the next assertion confirms; otherwise the test
  // would only cover a tap on a finished dialog.
  app.advance(40);
  ASSERT_TRUE(dialog.isAnimating());
  const std::size_t before = heard.size();
  tap(RETRY_X, BUTTONS_Y);
  EXPECT_EQ(heardAfter(before), (std::vector<std::string>{"playSound:UIbuttonPushed", "endDialogClosed", "onRetry"}));
  // Runs far past the normal end, so any step still scheduled would have time to make itself
  // heard.
  app.advance(LONG_ENOUGH);
  EXPECT_EQ(heardAfter(before).size(), 3u) << "nothing of the count-up after the close";
  EXPECT_EQ(dialog.displayGroup(), nullptr);
}

TEST_F(endLevelDialog, closeMidCountCancelsEveryPendingStep) {
  // The tick counts spread the close over different moments of the count-up, since each step may
  // have its own pending work to cancel.
  for (const int ticks : {1, 20, 25, 60, 100}) {
    open(infos({{1000, 2000, 1500, 4}, 18000}, std::nullopt, 3));
    app.advance(ticks);
    dialog.close();
    // Marked after close(), so events sent by the close itself are not taken for leftovers.
    const std::size_t before = heard.size();
    app.advance(LONG_ENOUGH);
    EXPECT_EQ(heardAfter(before), std::vector<std::string>{}) << ticks;
    EXPECT_EQ(dialog.displayGroup(), nullptr);
  }
}

TEST_F(endLevelDialog, aSkipShowsTheEndAtOnceAndNothingFollows) {
  open(infos({{1000, 2000, 1000, 2}, 8000}, std::nullopt, 2));
  // PERFECT counts up to 1000 and GOOD then to 3000, so the first value above 1500 lies inside the
  // GOOD step and before any star.
  for (int i = 0; i < LONG_ENOUGH && dialog.shownScore() <= 1500; ++i) app.advance(1);
  ASSERT_EQ(onScreen(), "scoring_good.png") << "in the middle of the GOOD value";
  ASSERT_EQ(dialog.stampedStars(), 0);
  const std::size_t before = heard.size();
  // A tap away from the buttons is the skip. The end picture and both stars are there at once,
  // while the score is read after one more tick: (1000 + 2000 + 1000) * 2 = 8000.
  tap(160, 100);
  EXPECT_EQ(onScreen(), "highscore.png");
  EXPECT_EQ(dialog.stampedStars(), 2);
  app.advance(1);
  EXPECT_EQ(dialog.shownScore(), 8000);
  EXPECT_FALSE(dialog.isAnimating());
  EXPECT_EQ(heardAfter(before), (std::vector<std::string>{"stopLoopSound:scoreIncrement", "playSound:stamp"}))
      << "the skipped stars are stamped silently";
  app.advance(LONG_ENOUGH);
  EXPECT_EQ(heardAfter(before).size(), 2u);
  EXPECT_EQ(onScreen(), "highscore.png");
  EXPECT_NE(dialog.displayGroup(), nullptr) << "the buttons stay";
}

TEST_F(endLevelDialog, aTouchThatSlidesIntoAButtonZoneNeitherClosesNorPresses) {
  open(infos(timeOnly(3000), std::nullopt, 1));
  runToEnd();
  const std::size_t before = heard.size();
  touch(TouchPhase::BEGAN, 160, 100);
  touch(TouchPhase::MOVED, RETRY_X, BUTTONS_Y);
  touch(TouchPhase::ENDED, RETRY_X, BUTTONS_Y);
  EXPECT_EQ(heardAfter(before), std::vector<std::string>{});
  EXPECT_NE(dialog.displayGroup(), nullptr);
  // At (75, 400) the tap is 25 off the button's centre both ways and must still press it. It also
  // shows that the slide before it left the buttons working.
  tap(LEVELS_X + 25, BUTTONS_Y - 25);
  EXPECT_EQ(heardAfter(before), (std::vector<std::string>{"playSound:UIbuttonPushed", "endDialogClosed",
                                                          "onSelectLevel"}));
}

TEST_F(endLevelDialog, postsTheLevelThenTheTotalsCountingANewBest) {
  auto& database = context.databaseHelper;
  // The stored bests add up to 9000 for the game and 8000 for world 1. A try of 4000 on 1-5
  // replaces its 3000, giving 10000 and 9000; a try of 2000 changes neither total.
  database.persistHighScore("1-5", 3000, 1);
  database.persistHighScore("1-2", 5000, 2);
  database.persistHighScore("2-1", 1000, 0);
  struct Case {
    double score;
    double game, world;
  };
  for (const auto& c : {Case{4000, 10000, 9000}, Case{2000, 9000, 8000}}) {
    // The post goes out from setInfos() alone, without show(). It does not store the try either:
    // the second case still counts 3000 for 1-5, not the 4000 posted before.
    setInfos(infos(timeOnly(c.score), 3000, 1));
    EXPECT_EQ(service->calls.back(), "postEventually /scores/bulk/json");
    const json& body = service->body;
    ASSERT_EQ(body.size(), 3u);
    // The time depends on the clock, so it is only checked to be positive and then removed before
    // the exact comparison.
    EXPECT_GT(body[0].at("time").get<std::int64_t>(), 0);
    json level = body[0];
    level.erase("time");
    EXPECT_EQ(level, (json{{"leaderboardId", "global.1.5"}, {"score", c.score}, {"meta", "id:1;x:80;y:48_1"}}));
    EXPECT_EQ(body[1], (json{{"leaderboardId", "global"}, {"score", c.game}}));
    EXPECT_EQ(body[2], (json{{"leaderboardId", "global.1"}, {"score", c.world}}));
    EXPECT_EQ(service->rankBoxes.back(), "global.1.5 " + std::to_string(static_cast<int>(c.score)));
    dialog.close();
  }
}

TEST_F(endLevelDialog, rowsAreMarkedSynchronisedOnlyOnceTheServiceTookTheStoredBest) {
  auto& database = context.databaseHelper;
  const auto pending = [&] { return database.getScoresToSync().contains("1-5"); };
  setInfos(infos(timeOnly(4000), std::nullopt, 1));
  // The row is stored after the post, so marking it has to wait for the answer and look at what is
  // stored by then.
  database.persistHighScore("1-5", 4000, 1);  // as the controller does right after
  EXPECT_TRUE(pending()) << "nothing marked before an answer";
  service->answer(json{{"isError", true}});
  EXPECT_TRUE(pending());
  service->answer(json::object());
  EXPECT_FALSE(pending());

  setInfos(infos(timeOnly(3000), 4000, 1));
  // The post was made while 4000 was the best, and 4500 has not been sent. Marking the row on this
  // answer would keep the better score from ever being synchronised, so it must stay pending.
  database.updateHightScore("1-5", 4500, 1);  // a better try stored before the answer came
  service->answer(json::object());
  EXPECT_TRUE(pending());
}

TEST_F(endLevelDialog, withoutTheServiceTheRowsStayPending) {
  // The plain base plug-in stands for a missing service. This assignment destroys the fake, so
  // `service` must not be touched in the rest of the test.
  context.nativeLibraries.scoreflex = std::make_unique<game::ScoreServicePlugin>();
  open(infos(timeOnly(3000), std::nullopt, 1));
  context.databaseHelper.persistHighScore("1-5", 3000, 1);
  runToEnd();
  EXPECT_TRUE(context.databaseHelper.getScoresToSync().contains("1-5"));
  EXPECT_EQ(onScreen(), "highscore.png");
}

bool overlap(const engine::Bounds& a, const engine::Bounds& b) {
  // The comparison is strict, so boxes that merely share an edge do not overlap: one ending at x =
  // 100 and another starting there have a common width of 0.
  const engine::Bounds common = a.intersect(b);
  return common.xMax > common.xMin && common.yMax > common.yMin;
}

// The rank box shows over the finished dialog: whatever the place's name, it covers none of the
// buttons, stars, end picture or score, and stays inside the content area.
TEST_F(endLevelDialog, theRankBoxCoversNothingTheDialogShowsOrOffers) {
  // Three stars and a new best put the most parts on screen, which leaves the rank box the least
  // room.
  open(infos(timeOnly(30000), std::nullopt, 3));
  runToEnd();
  const engine::Group& group = *dialog.displayGroup();
  std::vector<engine::Bounds> shown;
  std::size_t buttons = 0;
  for (std::size_t i = 0; i < group.numChildren(); ++i) {
    const engine::DisplayObject& part = group.child(i);
    const engine::Bounds bounds = part.contentBounds();
    // Parts as large as the content area would overlap any box, so they are left out of the
    // comparison.
    const bool wholeArea = bounds.width() >= engine::CONTENT_WIDTH && bounds.height() >= engine::CONTENT_HEIGHT;
    if (wholeArea || !part.isVisible()) continue;  // the background and the touch router
    shown.push_back(bounds);
    const auto* image = dynamic_cast<const engine::Image*>(&part);
    if (image && (image->picture().starts_with("gfx/bt_") || image->picture().find("bt_share") != std::string::npos)) {
      ++buttons;
    }
  }
  // Guards the loop above: levels, retry, next and share must all be found, or the overlap check
  // could pass by comparing against too little.
  ASSERT_EQ(buttons, 4u);
  ASSERT_GE(shown.size(), 4u + 3u + 2u) << "the buttons, the stars, the end picture and the score";

  game::RankBox box(app);
  // The short and the very long place name test whether the box grows over its neighbours or out
  // of the content area.
  for (const char* place : {"worldwide", "Saint-Martin-de-la-Grande-Riviere-sur-le-Plateau-du-Nord"}) {
    box.show({7, place});
    ASSERT_NE(box.view(), nullptr);
    const engine::Bounds area = box.view()->contentBounds();
    EXPECT_GE(area.xMin, 0) << place;
    EXPECT_GE(area.yMin, 0) << place;
    EXPECT_LE(area.xMax, engine::CONTENT_WIDTH) << place;
    EXPECT_LE(area.yMax, engine::CONTENT_HEIGHT) << place;
    for (const engine::Bounds& part : shown) {
      EXPECT_FALSE(overlap(area, part)) << place << ": the box covers " << part.xMin << "," << part.yMin << " to "
                                        << part.xMax << "," << part.yMax;
    }
  }
}

TEST_F(endLevelDialog, closingTwiceOrWithoutABackgroundIsHarmless) {
  testing_support::LogCapture log;
  // Closes a dialog that was never opened; this call is the first of the three counted at the end.
  dialog.close();
  ASSERT_TRUE(context.levelLoader.loadLevel(1, "1-6", levelGroup));
  LevelEndInfos given = infos(timeOnly(3000), std::nullopt, 1);
  given.levelId = "1-6";
  open(given);
  EXPECT_EQ(log.countContaining("scoring background"), 1u);
  runToEnd();
  dialog.close();
  dialog.close();
  EXPECT_EQ(dialog.displayGroup(), nullptr);
  // One for each of the three close() calls: the rank box is hidden even when no dialog is open,
  // and opening the dialog adds none.
  EXPECT_EQ(service->hidden, 3);
}

}  // namespace

namespace {

class endLevelDialogScore : public ::testing::Test, protected testing_support::PlayFixture {};

// Two goods and one perfect make the parts differ in origin, and the last check ties them to the
// controller's own formula: the sum of the parts times the coefficient is the score.
TEST_F(endLevelDialogScore, thePartsComeFromTheScoreController) {
  auto& score = context.scoreController;
  score.resetScore();
  score.addPerfect();
  score.addGood();
  score.addGood();
  score.addCoef(4);
  const TryScore parts = game::tryScoreOf(score);
  EXPECT_EQ(parts.perfect, score.getPerfectScore());
  EXPECT_EQ(parts.good, score.getGoodScore());
  EXPECT_EQ(parts.distance, static_cast<double>(score.getDistanceScore()));
  EXPECT_EQ(parts.coefficient, 4);
  EXPECT_EQ((parts.perfect + parts.good + parts.distance) * parts.coefficient, score.getScore());
}

}  // namespace

namespace {

// A small scene that copies the parameters it was opened with into an event owned by the test,
// which must outlive the scene. The test can then read the score and the callback handed over.
class ShareScene : public engine::Scene {
 public:
  explicit ShareScene(engine::Event& entered) : entered(entered) {}
  void createScene(const engine::Event& params) override { entered = params; }

 private:
  engine::Event& entered;
};

TEST_F(endLevelDialog, shareOpensTheShareScreenAndLeavesTheDialogAsItIs) {
  engine::Event entered;
  app.scenes().registerScene("shareScene", [&entered] { return std::make_unique<ShareScene>(entered); });
  app.scenes().registerScene("emptyScene", [] { return std::make_unique<engine::Scene>(); });
  app.runtime().addListener("onShareButtonTouched", {}, [this](const engine::Event&) {
    heard.push_back("onShareButtonTouched");
    return false;
  });
  open(infos(timeOnly(3000), std::nullopt, 1));
  runToEnd();
  // Compared as a difference, so hides that happened before the tap do not matter.
  const int hiddenBefore = service->hidden;
  const std::size_t before = heard.size();
  tap(269, BUTTONS_Y);
  app.advance(60);
  EXPECT_EQ(heardAfter(before), (std::vector<std::string>{"playSound:UIbuttonPushed", "onShareButtonTouched"}));
  EXPECT_EQ(entered.getNumber("score"), 3000);
  EXPECT_EQ(service->hidden, hiddenBefore + 1) << "the rank box is hidden";
  EXPECT_NE(dialog.displayGroup(), nullptr);
  EXPECT_EQ(app.scenes().currentSceneName(), "shareScene");
  const auto callback = entered.getCallback("callback");
  ASSERT_TRUE(callback);
  // The share scene must no longer be the current one when its callback runs, as the callback
  // leads to its view being purged.
  app.scenes().gotoScene("emptyScene");
  app.advance(2);
  callback();
  app.advance(10);
  EXPECT_FALSE(app.scenes().scene("shareScene")->hasView()) << "purged 100 ms after the return";
}

}  // namespace

namespace {

// The dialog with the desktop plug-in and its rank box, against the loopback score service.
class endLevelRankBox : public endLevelDialog {
 protected:
  void SetUp() override {
    endLevelDialog::SetUp();
    // The fake is destroyed further down when the desktop service takes its place, so the borrowed
    // pointer is cleared first.
    service = nullptr;
    ASSERT_TRUE(scores.start());
    client = std::make_unique<game::ScoreClient>(testing_support::loopbackClientConfig(scores),
                                                 testing_support::testDevice(), http, app.runtime(),
                                                 context.keyValueStorage);
    // Built in order of dependence: the server runs before the client takes its configuration, the
    // queue uses the client, and the desktop service uses both along with the rank box.
    queue = std::make_unique<game::ScorePostQueue>(*client, context.keyValueStorage, app.timers());
    context.nativeLibraries.scoreflex = std::make_unique<game::DesktopScoreService>(
        *client, *queue, app.runtime(), [](const std::string&) { return true; }, &box);
    app.scenes().registerScene("shareScene", [this] { return std::make_unique<ShareScene>(entered); });
    app.scenes().registerScene("emptyScene", [] { return std::make_unique<engine::Scene>(); });
  }
  // The desktop service refers to the client, queue and box, members of this class that are
  // destroyed before the context in the base. Replacing it here keeps it from outliving them.
  void TearDown() override { context.nativeLibraries.scoreflex = std::make_unique<game::ScoreServicePlugin>(); }

  bool runUntil(const std::function<bool()>& done) {
    // Each round waits for the HTTP transfers and then advances one tick. A condition that is
    // always false runs all 40 rounds, which tests use to let late answers arrive before checking
    // that nothing appeared.
    for (int i = 0; i < 40 && !done(); ++i) {
      if (!http.waitForTransfers(std::chrono::seconds(10))) return false;
      app.advance(1);
    }
    return done();
  }
  // The level finished, its rank on show; then share, as the player taps it.
  void finishAndShare() {
    open(infos(timeOnly(3000), std::nullopt, 1));
    runToEnd();
    ASSERT_TRUE(runUntil([&] { return box.isShown(); }));
    // Kept before the tap, because sharing hides the box and the later test compares the rank
    // shown again with this one.
    shown = box.shownRank();
    tap(269, BUTTONS_Y);
    app.advance(60);
    ASSERT_EQ(app.scenes().currentSceneName(), "shareScene");
    ASSERT_FALSE(box.isShown());
    app.scenes().gotoScene("emptyScene");
    app.advance(2);
  }
  void callBack() {
    const auto callback = entered.getCallback("callback");
    ASSERT_TRUE(callback);
    callback();
    runUntil([] { return false; });
  }

  testing_support::ScoreService scores;  // outlives the HTTP client, whose transfers end first
  engine::http::HttpClient http{app};
  std::unique_ptr<game::ScoreClient> client;
  std::unique_ptr<game::ScorePostQueue> queue;
  game::RankBox box{app};
  engine::Event entered;
  std::optional<game::BestRank> shown;
};

TEST_F(endLevelRankBox, leavingTheShareScreenShowsTheSameRankBoxAgain) {
  finishAndShare();
  callBack();
  EXPECT_TRUE(box.isShown());
  EXPECT_EQ(box.shownRank(), shown);
}

TEST_F(endLevelRankBox, afterTheDialogsCloseLeavingTheShareScreenShowsNoRankBox) {
  finishAndShare();
  // Closing between the share and its callback is the only difference from the test above, so the
  // callback must notice that the dialog is gone.
  dialog.close();
  callBack();
  EXPECT_FALSE(box.isShown());
}

TEST_F(endLevelRankBox, anotherViewShownAgainLeavesTheRankBoxHidden) {
  finishAndShare();
  testing_support::LogCapture log;
  // Asks for a view under another name than the rank box's; the request is logged once and must
  // not bring the box back.
  context.nativeHelper.showPreviousWebview("webview");
  runUntil([] { return false; });
  EXPECT_FALSE(box.isShown());
  EXPECT_EQ(log.countContaining("no nativeTools returning"), 1u);
}

}  // namespace
