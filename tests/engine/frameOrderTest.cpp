/*
 * Runs an App tick by tick and checks the order of callbacks within a tick, the clock, exceptions
 * and system events. The callbacks are registered first and record their runs in local variables;
 * advance(n) then runs n ticks, and the records are compared.
 */
#include "engine/app/app.hpp"

#include "support/logCapture.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(frameOrder, everyStepRunsInItsPlaceWithinOneTick) {
  engine::App app;
  std::vector<std::string> order;
  auto& object = app.stage().emplace<engine::Group>();
  const engine::OwnerId owner{};

  // The order of registration differs from the expected one: animations are registered first and
  // run last, while the posted call comes last here and runs first.
  app.addFrameService(engine::FrameStep::ANIMATIONS, owner, [&] { order.push_back("animations"); });
  app.addFrameService(engine::FrameStep::PHYSICS, owner, [&] { order.push_back("physics"); });
  app.addFrameService(engine::FrameStep::INPUT, owner, [&] { order.push_back("input"); });
  app.runtime().addListener("enterFrame", owner, [&](const engine::Event&) {
    order.push_back("enterFrame");
    return false;
  });
  // A delay of 1 ms, like the transition's duration of 1 ms, is shorter than a tick of 1000 / 60,
  // about 16.7 ms, so both end within the one tick.
  app.timers().performWithDelay(owner, 1, [&] { order.push_back("timer"); });
  app.transitions().to(object, {{{engine::Property::X, 10}}, 1, 0, engine::easing::linear,
                                [&] { order.push_back("transition"); }});
  app.post(owner, [&] { order.push_back("posted"); });

  app.advance(1);
  const std::vector<std::string> expected = {"posted",     "input",      "timer",     "enterFrame",
                                             "physics",    "transition", "animations"};
  EXPECT_EQ(order, expected);
}

TEST(frameOrder, theClockAdvancesBySixtiethsOfASecond) {
  engine::App app;
  app.advance(60);
  EXPECT_EQ(app.frame(), 60u);
  EXPECT_NEAR(app.now(), 1000.0, 1e-9);
}

TEST(frameOrder, aThrowingCallbackIsLoggedAndTheLoopGoesOn) {
  testing_support::LogCapture log;
  engine::App app;
  int later = 0;
  app.timers().performWithDelay({}, 1, [] { throw std::runtime_error("boom"); });
  app.runtime().addListener("enterFrame", {}, [&](const engine::Event&) {
    ++later;
    return false;
  });
  app.advance(2);
  // The timer throws in the first tick, before enterFrame is due, so a count of 2 shows that the
  // rest of that tick ran too.
  EXPECT_EQ(later, 2);
  EXPECT_EQ(log.countContaining("boom"), 1u);
}

TEST(frameOrder, startIsSentOnceOnTheFirstTick) {
  engine::App app;
  std::vector<std::string> types;
  app.runtime().addListener("system", {}, [&](const engine::Event& e) {
    types.push_back(e.getText("type"));
    return false;
  });
  app.advance(3);
  app.systemEvent("applicationSuspend");
  EXPECT_TRUE(app.isSuspended());
  app.systemEvent("applicationResume");
  // No tick follows the two systemEvent calls, so their listeners must have run inside them.
  EXPECT_EQ(types, (std::vector<std::string>{"applicationStart", "applicationSuspend",
                                             "applicationResume"}));
}

}  // namespace
