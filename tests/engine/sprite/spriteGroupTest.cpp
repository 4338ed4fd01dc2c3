/*
 * Checks SpriteGroup playback against the App's clock: which frame shows at a tick, which "sprite"
 * events are sent and when, and how play, pause and showFrame act midway. Played writes a sheet,
 * makes a factory and a group from it and attaches a PhaseLog to the group. A test then calls
 * play(), moves time on with advance() and compares the frame shown and the log. Time passes only
 * through advance(), so results are exact to the tick.
 */
#include "engine/app/app.hpp"
#include "engine/sprite/sheetFixture.hpp"
#include "engine/sprite/spriteFactory.hpp"
#include "support/logCapture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using testing_support::SetSpec;
using testing_support::TempResources;

struct PhaseLog {
  std::vector<std::pair<std::uint64_t, std::string>> events;  // (App frame, phase)

  // The listener keeps this and a reference to the group, so the PhaseLog must stay where it is
  // and both must last as long as events can arrive.
  void listenTo(engine::SpriteGroup& group) {
    group.events().addListener("sprite", group.ownerId(), [this, &group](const engine::Event& e) {
      EXPECT_EQ(e.getObject("target"), &group);
      events.emplace_back(engine::App::current().frame(), e.getText("phase"));
      return false;
    });
  }
  int count(std::string_view phase) const {
    int n = 0;
    for (const auto& [frame, p] : events) n += p == phase;
    return n;
  }
  // App frame numbers equal ticks since play() only when play() comes before the first advance().
  std::vector<std::uint64_t> framesOf(std::string_view phase) const {
    std::vector<std::uint64_t> frames;
    for (const auto& [frame, p] : events)
      if (p == phase) frames.push_back(frame);
    return frames;
  }
};

// Members are built from top to bottom and destroyed in reverse, so the App and the files are
// there before the factory and outlast the group.
struct Played {
  engine::App app;
  TempResources resources;
  std::unique_ptr<engine::SpriteFactory> factory;
  std::unique_ptr<engine::SpriteGroup> group;
  PhaseLog log;

  Played(int timeScale, const std::vector<SetSpec>& sets) {
    testing_support::writeSheet(resources, "sprites.sample", timeScale, sets);
    factory = engine::SpriteFactory::create("sprites.sample");
    EXPECT_NE(factory, nullptr);
    group = factory->newSpriteGroup();
    log.listenTo(*group);
  }
};

struct TimingCase {
  const char* what;
  int timeScale;
  int frames;
  double durationMs;
  std::uint64_t endTick;  // the first tick at or after durationMs
};

// The fixture's frameRate is 30, so a frame lasts timeScale / 30 ms: 61 frames of 16.667 ms make
// 1016.667, and 36 of 23.333 make 840. At 60 ticks a second 840 ms falls on tick 50.4, so that set
// ends on tick 51.
constexpr TimingCase TIMING[] = {
    {"launcher at 500", 500, 61, 1016.667, 61},
    {"x4_combo at 700", 700, 36, 840.0, 51},
    {"laser green at 1000", 1000, 30, 1000.0, 60},
};

TEST(spriteGroup, timingTableShowsEveryFrameOnceAndEndsOnce) {
  for (const auto& c : TIMING) {
    SCOPED_TRACE(c.what);
    Played p(c.timeScale, {{"run", c.frames, 1}});
    const auto& set = p.factory->sheet().sets.front();
    EXPECT_NEAR(set.durationMs(), c.durationMs, 0.001);

    p.group->play("run");
    // Starts with the frame shown right after play(); from then on only changes are added, so a
    // frame held for two ticks counts once.
    std::vector<int> shown{p.group->currentFrame()};
    // Runs far past the latest end, tick 61, so a second "end" or a late change of frame would be
    // caught.
    for (int tick = 1; tick <= 200; ++tick) {
      p.app.advance();
      if (p.group->currentFrame() != shown.back()) shown.push_back(p.group->currentFrame());
      // Frame k is due (k - 1) frame lengths after the start; it shows from the first tick at
      // or after that moment.
      const double frameMs = double(c.timeScale) / 30.0;
      // The 1e-9 lifts a quotient that rounding left just below a whole number: at 500, tick 1 is
      // exactly one frame length and must give frame 2. The minimum holds the last frame once the
      // run is over.
      const int due = std::min(c.frames, int(std::floor(tick * engine::TICK_MS / frameMs + 1e-9)) + 1);
      ASSERT_EQ(p.group->currentFrame(), due) << "tick " << tick;
    }
    EXPECT_EQ(int(shown.size()), c.frames);  // no frame missed, none doubled
    // The first frame sends no "next", so 61 frames give 60 of them.
    EXPECT_EQ(p.log.count("next"), c.frames - 1);
    EXPECT_EQ(p.log.framesOf("end"), std::vector<std::uint64_t>{c.endTick});
    EXPECT_EQ(p.log.count("loop"), 0);
    EXPECT_EQ(p.group->currentFrame(), c.frames);  // the last frame stays
    EXPECT_FALSE(p.group->isPlaying());
  }
}

TEST(spriteGroup, launcherShowsFrame22OnTick21AfterPlay) {
  Played p(500, {{"launcher", 61, 1}});
  // With one frame per tick, 20 ticks after play() show frame 21. Were time counted from the App's
  // start, these 5 ticks would make it 26.
  p.app.advance(5);  // the App's clock is not at zero
  p.group->play("launcher");
  p.app.advance(20);
  EXPECT_EQ(p.group->currentFrame(), 21);
  p.app.advance(1);
  EXPECT_EQ(p.group->currentFrame(), 22);
}

TEST(spriteGroup, repeatingSetSendsLoopEveryCycleAndNeverEnds) {
  Played p(500, {{"blink", 4, 0}});
  p.group->play("blink");
  p.app.advance(12);
  // Ticks 1 to 3 send "next"; tick 4 returns to frame 1 and sends "loop" in its place. Twelve
  // ticks thus give 3 loops and 9 nexts.
  EXPECT_EQ(p.log.framesOf("loop"), (std::vector<std::uint64_t>{4, 8, 12}));
  EXPECT_EQ(p.log.count("next"), 9);
  EXPECT_EQ(p.log.count("end"), 0);
  EXPECT_EQ(p.group->currentFrame(), 1);
  EXPECT_TRUE(p.group->isPlaying());
}

TEST(spriteGroup, pauseResumeAndShowFrameGoOnFromTheFrameShown) {
  Played p(500, {{"launcher", 61, 1}, {"idle", 1, 1}});
  p.group->play("launcher");
  p.app.advance(10);
  EXPECT_EQ(p.group->currentFrame(), 11);
  p.group->pause();
  const auto eventsWhenPaused = p.log.events.size();
  p.app.advance(20);
  EXPECT_EQ(p.group->currentFrame(), 11);
  EXPECT_EQ(p.log.events.size(), eventsWhenPaused);
  // Goes on from frame 11. The 20 ticks spent paused must not be caught up, or the next tick would
  // show frame 32.
  p.group->play();
  p.app.advance();
  EXPECT_EQ(p.group->currentFrame(), 12);

  p.group->pause();
  // While paused this also moves the point from which play() goes on.
  p.group->showFrame(30);
  EXPECT_EQ(p.group->currentFrame(), 30);
  p.group->play();
  p.app.advance();
  EXPECT_EQ(p.group->currentFrame(), 31);

  p.group->showFrame(50);  // while playing
  p.app.advance();
  EXPECT_EQ(p.group->currentFrame(), 51);
  EXPECT_EQ(p.group->sequence(), "launcher");
}

TEST(spriteGroup, playWithoutNameOnANewGroupPlaysItsOnlySetAndRestartsAfterEnd) {
  Played p(500, {{"only", 3, 1}});
  // A new group already has its only set chosen and frame 1 showing, which is why play() needs no
  // name here.
  EXPECT_EQ(p.group->sequence(), "only");
  EXPECT_EQ(p.group->currentFrame(), 1);
  p.group->play();
  p.app.advance(10);
  EXPECT_EQ(p.log.count("end"), 1);
  EXPECT_EQ(p.group->currentFrame(), 3);
  // After "end" play() starts over at frame 1, unlike after a pause, and 3 more ticks bring the
  // second "end".
  p.group->play();
  EXPECT_EQ(p.group->currentFrame(), 1);
  p.app.advance(3);
  EXPECT_EQ(p.log.count("end"), 2);
}

TEST(spriteGroup, unknownSetPlaysNothingAndLogsOneLine) {
  Played p(500, {{"idle", 4, 0}});
  p.group->play("idle");
  p.app.advance(2);
  // Capturing starts here so that only the line from the failed play() is counted.
  const testing_support::LogCapture captured;
  p.group->play("missing");
  ASSERT_EQ(captured.captured().size(), 1u);
  EXPECT_NE(captured.captured()[0].find("missing"), std::string::npos);
  // The unknown name stops playback, but the old set and the frame reached after 2 ticks stay.
  EXPECT_FALSE(p.group->isPlaying());
  EXPECT_EQ(p.group->sequence(), "idle");
  EXPECT_EQ(p.group->currentFrame(), 3);
}

TEST(spriteGroup, listenerMayPlayAnotherSetOnEnd) {
  Played p(500, {{"fire", 2, 1}, {"idle", 3, 0}});
  p.group->events().addListener("sprite", p.group->ownerId(), [&](const engine::Event& e) {
    if (e.getText("phase") == "end") p.group->play("idle");
    return false;
  });
  p.group->play("fire");
  // "fire" ends on tick 2 and the listener starts "idle" within that same advance. One tick later
  // "idle" is on frame 2, so its time runs from the "end" event.
  p.app.advance(2);
  EXPECT_EQ(p.group->sequence(), "idle");
  EXPECT_TRUE(p.group->isPlaying());
  p.app.advance(1);
  EXPECT_EQ(p.group->currentFrame(), 2);
}

TEST(spriteGroup, removedGroupStopsAdvancing) {
  Played p(500, {{"idle", 4, 0}});
  // The stage takes ownership and p.group is empty from here on, so the test goes on with the
  // returned reference.
  engine::SpriteGroup& onStage = p.app.stage().add(std::move(p.group));
  onStage.play("idle");
  p.app.advance(1);
  onStage.removeFromParent();
  p.app.advance(5);
  // The one "next" comes from the tick before the removal; the 5 ticks after it add none.
  EXPECT_EQ(p.log.count("next"), 1);
}

}  // namespace
