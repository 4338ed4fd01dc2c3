/*
 * Checks a slider whose value moves in whole steps between two limits, set by position, by number
 * or by a finger. The fixture builds a slider with a fixed track and knob and notes its events as
 * short texts, so a test can compare both their order and their values. One test gives an unusable
 * range and expects defaults with a single log line.
 */
#include "ui/slider.hpp"

#include "core/context.hpp"
#include "support/logCapture.hpp"

#include <gtest/gtest.h>

namespace {

using game::Slider;

constexpr float SLIDER_X = 160;  // left edge at 60 for a 200-point track
constexpr float TRACK_WIDTH = 200;

class slider : public ::testing::Test {
 protected:
  Slider& make(nlohmann::json config) {
    config["background"] = {{"img", "gfx/skip_button.png"}, {"width", TRACK_WIDTH}, {"height", 20}};
    config["button"] = {{"img", "gfx/skip_button.png"}, {"width", 20}, {"height", 20}};
    // The knob is 20 wide, so a zone from 10 to 190 keeps it fully on the 200-point track at both
    // limits.
    if (!config.contains("zone")) config["zone"] = {{"x", 10}, {"width", 180}};
    Slider& made = app.stage().topLevel().emplace<Slider>(context.tools, app.input(), config);
    made.setPosition(SLIDER_X, 240);
    for (const char* name : {"valueChanged", "beginChange", "endChange"}) {
      made.events().addListener(name, {}, [this](const engine::Event& e) {
        // An event with a value becomes text such as "valueChanged 4", with fractions cut off; one
        // without a value leaves just its name.
        heard.push_back(e.name + (e.has("value") ? " " + std::to_string(static_cast<int>(e.getNumber("value"))) : ""));
        EXPECT_NE(e.getObject("target"), nullptr);
        return false;
      });
    }
    return made;
  }
  void touch(engine::TouchPhase phase, float x) { app.input().touch(0, phase, x, 240, app.now()); }

  engine::App app;
  game::Context context{app};
  std::vector<std::string> heard;
};

// Positions count completed steps. From 2 to 8 by 2 a step is 60 points: x = 69 lies 59 into the
// zone and still gives 2, while 71 gives 4. Positions outside the zone end at the limits.
TEST_F(slider, theValueIsAlwaysAStepInsideTheRange) {
  struct Case {
    double min, max, step;
    float x;  // from the slider's left edge; the zone starts at 10 and is 180 wide
    double value;
  };
  constexpr Case CASES[] = {
      {0, 10, 1, -40, 0},   {0, 10, 1, 5, 0},      {0, 10, 1, 28, 1},    {0, 10, 1, 189, 9},
      {0, 10, 1, 190, 10},  {0, 10, 1, 400, 10},   {2, 8, 2, 10, 2},     {2, 8, 2, 69, 2},
      {2, 8, 2, 71, 4},     {2, 8, 2, 185, 6},     {2, 8, 2, 300, 8},    {-5, 5, 2.5, 100, 0},
      {0, 9, 2, 190, 8},  // a range of no whole number of steps ends at its last step
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " by " << c.step << " at " << c.x);
    Slider& s = make({{"min", c.min}, {"max", c.max}, {"step", c.step}, {"initValue", c.min}});
    s.setClosestPosition(c.x);
    EXPECT_DOUBLE_EQ(s.value(), c.value);
    const double index = (c.value - c.min) / c.step;
    // The knob is placed from the track's centre, hence the 100 taken off. Value 1 of 0 to 10
    // stands at 10 + 18 - 100 = -72.
    EXPECT_FLOAT_EQ(s.knob()->x(), 10 + static_cast<float>(index) * s.pointsPerStep() - TRACK_WIDTH / 2)
        << "the knob stands on the value's step";
    s.destroy();
  }
}

TEST_F(slider, aValueSetFromOutsideSnapsToAStepAndStaysInTheRange) {
  struct Case {
    double given, value;
  };
  // Numbers go to the nearest step, unlike positions: 5 lies halfway between 4 and 6 and goes up,
  // while 4.9 goes down.
  constexpr Case CASES[] = {{4, 4}, {5, 6}, {4.9, 4}, {-3, 2}, {100, 8}, {8, 8}};
  Slider& s = make({{"min", 2}, {"max", 8}, {"step", 2}});
  for (const Case& c : CASES) {
    s.setButtonValue(c.given);
    EXPECT_DOUBLE_EQ(s.value(), c.value) << c.given;
  }
  // The last case left the value at 8, so setting 8 again must stay silent.
  heard.clear();
  s.setButtonValue(8);
  s.setButtonValue(std::nan(""));
  EXPECT_TRUE(heard.empty()) << "the same value, or none, changes nothing";
}

TEST_F(slider, aTouchTakesTheFocusAndMovesOnlyByWholeSteps) {
  make({{"min", 0}, {"max", 10}, {"step", 2}});  // 36 points a step
  // The track's left edge is at 60 and the zone begins 10 further on, so this is 40 points into
  // the zone, one full step. The move to 60 is still within it, and 80 completes the second.
  touch(engine::TouchPhase::BEGAN, 60 + 10 + 40);
  touch(engine::TouchPhase::MOVED, 60 + 10 + 60);   // the same step
  touch(engine::TouchPhase::MOVED, 60 + 10 + 80);   // the next
  touch(engine::TouchPhase::MOVED, 500);             // far off the slider, still held
  touch(engine::TouchPhase::ENDED, 500);
  // The first change is reported before beginChange, because the press itself already moves the
  // knob.
  EXPECT_EQ(heard, (std::vector<std::string>{"valueChanged 2", "beginChange", "valueChanged 4", "valueChanged 10",
                                             "endChange"}));
  EXPECT_EQ(app.input().focus(0), nullptr) << "the focus is released";
}

TEST_F(slider, aConfigurationWithoutARangeFallsBackWithOneLine) {
  // Must exist before the slider is made, since the line is logged while the configuration is
  // read.
  const testing_support::LogCapture log;
  Slider& s = make({{"min", 5}, {"max", 5}, {"step", 0}});
  EXPECT_EQ(log.captured().size(), 1u);
  s.setClosestPosition(1000);
  // The range falls back to 0 to 10, so a position far to the right gives 10.
  EXPECT_DOUBLE_EQ(s.value(), 10);
  EXPECT_DOUBLE_EQ(s.minimum(), 0);
}

}  // namespace
