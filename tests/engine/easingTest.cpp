/*
 * Checks the easing curves at their start, middle and end, then runs transitions on a rectangle
 * with the app clock. A tick is a sixtieth of a second, so delays and durations convert to whole
 * ticks, and completion is counted to show that it happens once or, after a cancel, not at all.
 */
#include "engine/transition/easing.hpp"
#include "engine/app/app.hpp"
#include "engine/display/shapes.hpp"

#include <gtest/gtest.h>

namespace {

struct Curve {
  const char* name;
  engine::Easing fn;
  double atHalf;
};

// The midpoints follow from the formulas: 0.5 squared is 0.25, and 2 to the power of -5 is
// 0.03125. The out curves mirror these, as 1 - 0.25 = 0.75.
const Curve CURVES[] = {
    {"linear", engine::easing::linear, 0.5},       {"inQuad", engine::easing::inQuad, 0.25},
    {"outQuad", engine::easing::outQuad, 0.75},    {"inOutQuad", engine::easing::inOutQuad, 0.5},
    {"inExpo", engine::easing::inExpo, 0.03125},   {"outExpo", engine::easing::outExpo, 0.96875},
    {"inOutExpo", engine::easing::inOutExpo, 0.5}, {"outInQuad", engine::easing::outInQuad, 0.5},
};

TEST(easing, curvesStartAtZeroEndAtOneAndPassTheirMidpoint) {
  for (const auto& c : CURVES) {
    // The plain exponential would start at 2 to the power of -10, about 0.001, so those curves
    // need exact ends.
    EXPECT_DOUBLE_EQ(c.fn(0), 0) << c.name;
    EXPECT_DOUBLE_EQ(c.fn(1), 1) << c.name;
    EXPECT_NEAR(c.fn(0.5), c.atHalf, 1e-9) << c.name;
  }
}

TEST(transitions, reachTheirEndValuesExactlyAndThenComplete) {
  engine::App app;
  auto& rect = app.stage().emplace<engine::Rect>(10.f, 10.f);
  int completed = 0;
  // A 100 ms run after a 50 ms delay: 3 ticks of waiting and 6 of movement, complete at tick 9.
  app.transitions().to(rect, {{{engine::Property::X, 90}, {engine::Property::ALPHA, 0.25f}},
                              100, 50, engine::easing::outExpo, [&] { ++completed; }});
  app.advance(2);  // still in the delay
  EXPECT_EQ(rect.x(), 0);
  app.advance(6);
  EXPECT_GT(rect.x(), 0);
  EXPECT_EQ(completed, 0);
  app.advance(1);  // 150 ms
  EXPECT_FLOAT_EQ(rect.x(), 90);
  EXPECT_FLOAT_EQ(rect.alpha(), 0.25f);
  EXPECT_EQ(completed, 1);
  app.advance(5);
  EXPECT_EQ(completed, 1);
}

TEST(transitions, cancellingAllOfAnObjectStopsThemWithoutCompletion) {
  engine::App app;
  auto& rect = app.stage().emplace<engine::Rect>(10.f, 10.f);
  int completed = 0;
  app.transitions().to(rect, {{{engine::Property::Y, 100}}, 100, 0, engine::easing::linear, [&] { ++completed; }});
  app.transitions().to(rect, {{{engine::Property::ROTATION, 90}}, 100, 0, engine::easing::linear, [&] { ++completed; }});
  app.advance(3);
  const float y = rect.y();
  app.transitions().cancelAllOf(rect);
  // Ten more ticks would carry both transitions past their 100 ms, so a surviving one would move y
  // or complete.
  app.advance(10);
  EXPECT_EQ(rect.y(), y);
  EXPECT_EQ(completed, 0);
}

}  // namespace
