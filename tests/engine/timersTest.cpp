/*
 * Checks timers against frame numbers: each test advances an App by whole ticks of 1/60 second and
 * looks at when the callbacks ran. No real time passes, so the expected frames are exact.
 */
#include "engine/app/app.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct TimerCase {
  const char* what;
  double delayMs;
  int iterations;
  int ticks;
  // The value of app.frame() at each call; the first tick is frame 1.
  std::vector<std::uint64_t> expectedFrames;
};

// A timer fires on the first frame at or after its due time. Three times 20 ms is due at 20, 40
// and 60 ms, and frames 2, 3 and 4 end at 33.3, 50 and 66.7 ms. Counting anew from each firing
// would give 2, 4 and 6 instead.
const TimerCase TIMER_CASES[] = {
    {"shorter than a frame, repeating: once per frame", 1, engine::REPEAT_FOREVER, 4, {1, 2, 3, 4}},
    {"exactly one frame", 1000.0 / 60, 1, 3, {1}},
    {"100 ms falls on the sixth frame", 100, 1, 10, {6}},
    {"three times 20 ms keeps the schedule", 20, 3, 10, {2, 3, 4}},
    {"zero delay fires on the next tick only", 0, 1, 3, {1}},
};

TEST(timers, fireOnTheExpectedFrames) {
  for (const auto& c : TIMER_CASES) {
    engine::App app;
    std::vector<std::uint64_t> frames;
    app.timers().performWithDelay({}, c.delayMs, [&] { frames.push_back(app.frame()); }, c.iterations);
    app.advance(c.ticks);
    EXPECT_EQ(frames, c.expectedFrames) << c.what;
  }
}

TEST(timers, pauseKeepsTheTimeLeftAndCancelStopsIt) {
  engine::App app;
  int fired = 0;
  const auto id = app.timers().performWithDelay({}, 100, [&] { ++fired; });
  app.advance(3);  // 50 ms in
  app.timers().pause(id);
  app.advance(30);
  EXPECT_EQ(fired, 0);
  app.timers().resume(id);
  // Two ticks are 33.3 ms of the 50 ms left, so the timer must still wait.
  app.advance(2);
  EXPECT_EQ(fired, 0);
  app.advance(1);  // 50 ms after the resume
  EXPECT_EQ(fired, 1);

  const auto repeating = app.timers().performWithDelay({}, 1, [&] { ++fired; }, engine::REPEAT_FOREVER);
  app.advance(2);
  app.timers().cancel(repeating);
  app.advance(5);
  // One from the first timer and two from the repeating one before it was cancelled.
  EXPECT_EQ(fired, 3);
  EXPECT_FALSE(app.timers().isPending(repeating));
}

TEST(timers, aTimerAddedByATimerStartsCountingThen) {
  engine::App app;
  std::vector<std::uint64_t> frames;
  app.timers().performWithDelay({}, 1, [&] {
    frames.push_back(app.frame());
    app.timers().performWithDelay({}, 1, [&] { frames.push_back(app.frame()); });
  });
  // The third tick shows that neither timer fires again.
  app.advance(3);
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{1, 2}));
}

}  // namespace
