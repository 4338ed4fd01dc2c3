/*
 * Checks a list of calls that fall due after a number of frames. The fixture's add registers a
 * callback that writes its name and the current frame to ran, so "floor@1" tells both what ran and
 * when, and it returns the handle used to pause, resume or remove the call. The list listens for
 * frames while it holds calls, and stops when it is cleared or when a frame's walk leaves it
 * empty.
 */
#include "core/postponnedEvent.hpp"

#include "engine/app/app.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game::PostponedId;

class postponnedEvent : public ::testing::Test {
 protected:
  engine::App app;
  game::PostponnedEvent calls{app.runtime()};
  std::vector<std::string> ran;

  PostponedId add(std::string name, double frames) {
    return calls.addEvent({}, [this, name] { ran.push_back(name + "@" + std::to_string(app.frame())); }, frames);
  }
};

TEST_F(postponnedEvent, countsWholeFramesFromTheNextFrame) {
  add("one", 1);
  add("floor", 1.9);
  add("three", 3);
  app.advance(3);
  // 1.9 frames count as 1. Calls due in the same frame run newest first, hence floor before one.
  EXPECT_EQ(ran, (std::vector<std::string>{"floor@1", "one@1", "three@3"}));
  EXPECT_FALSE(calls.isListening());  // the walk that emptied the list ended the listening
}

TEST_F(postponnedEvent, countsOfZeroOrLessNeverFallDue) {
  // 0.5 is cut to 0, which never falls due, but the call stays pending and keeps the list
  // listening.
  const auto zero = add("zero", 0.5);
  add("negative", -2);
  app.advance(50);
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(calls.isPending(zero));
  EXPECT_TRUE(calls.isListening());
  calls.clearAllEvent();
  EXPECT_FALSE(calls.isListening());
  add("after", 1);
  app.advance(1);
  // The clock already stands at frame 50, so a count of 1 falls due at 51.
  EXPECT_EQ(ran, (std::vector<std::string>{"after@51"}));
}

TEST_F(postponnedEvent, aCallAddedByACallbackCountsFromTheNextFrame) {
  // The chained call is added during the walk of frame 2 and must not be counted in that same
  // walk, so it runs at 3.
  calls.addEvent({}, [this] { add("chained", 1); ran.push_back("first@" + std::to_string(app.frame())); }, 2);
  app.advance(4);
  EXPECT_EQ(ran, (std::vector<std::string>{"first@2", "chained@3"}));
}

TEST_F(postponnedEvent, pauseAndResumeKeepTheCount) {
  const auto id = add("paused", 60);
  app.advance(20);
  calls.pauseEvent(id);
  calls.pauseEvent(id);
  app.advance(100);
  calls.resumeEvent(id);
  app.advance(39);
  EXPECT_TRUE(ran.empty());
  app.advance(1);
  // 20 frames had passed before the pause, leaving 40: 20 + 100 + 40 = 160. The second pause
  // changes nothing.
  EXPECT_EQ(ran, (std::vector<std::string>{"paused@160"}));
}

TEST_F(postponnedEvent, handlesStayTiedToTheirCalls) {
  add("A", 40);
  // The handle must still mean B after A has run and left the list. B has 20 frames left at 40,
  // waits 30 and runs at 40 + 30 + 20 = 90.
  const auto b = add("B", 60);
  app.advance(40);
  ASSERT_EQ(ran, (std::vector<std::string>{"A@40"}));
  calls.pauseEvent(b);
  app.advance(30);
  calls.resumeEvent(b);
  app.advance(20);
  EXPECT_EQ(ran.size(), 2u);
  EXPECT_EQ(ran.back(), "B@90");
  calls.pauseEvent(b);  // gone: nothing happens
  calls.removeEvent(b);
}

TEST_F(postponnedEvent, callbacksMayRemoveOrClearPendingCalls) {
  PostponedId older;
  older = add("older", 1);
  // Newer runs first, so it can remove older although both are due in this frame.
  calls.addEvent({}, [&] { calls.removeEvent(older); ran.push_back("newer"); }, 1);
  app.advance(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"newer"}));

  add("dropped", 1);
  calls.addEvent({}, [&] { calls.clearAllEvent(); }, 1);
  app.advance(2);
  EXPECT_EQ(ran, (std::vector<std::string>{"newer"}));
  EXPECT_FALSE(calls.isListening());
}

TEST_F(postponnedEvent, removingTheLastCallStopsListeningAfterTheNextFrame) {
  const auto id = add("gone", 5);
  calls.removeEvent(id);
  // Unlike clearAllEvent, removing a call leaves the listening to end in the next walk.
  EXPECT_TRUE(calls.isListening());
  app.advance(1);
  EXPECT_FALSE(calls.isListening());
  app.advance(10);
  EXPECT_TRUE(ran.empty());
}

TEST_F(postponnedEvent, aCallEndsWithItsOwner) {
  auto owner = std::make_unique<game::PostponnedEvent>(app.runtime());  // any Owner will do
  calls.addEvent(owner->ownerId(), [&] { ran.push_back("owned"); }, 2);
  app.advance(1);
  // The owner goes one frame before the call is due, which must cancel it.
  owner.reset();
  app.advance(5);
  EXPECT_TRUE(ran.empty());
}

}  // namespace
