/*
 * Sends events through a dispatcher and checks who is called, in what order and with what answer,
 * and how an Event's typed fields fall back to defaults. Listeners append to a shared log, so one
 * comparison shows both the calls and their order. Some listeners are functions and others are
 * objects whose registration ends when the object is destroyed.
 */
#include "engine/events/dispatcher.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class Recorder : public engine::Owner, public engine::Listener {
 public:
  // Keeps a reference, so the log must outlive the recorder.
  explicit Recorder(std::vector<std::string>& log) : log(log) {}
  bool onEvent(const engine::Event& event) override {
    log.push_back("object:" + event.name);
    return false;
  }

 private:
  std::vector<std::string>& log;
};

TEST(dispatcher, listenersRemovedDuringADispatchAreNotCalledAndAddedOnesWaitForTheNext) {
  engine::EventDispatcher bus;
  std::vector<std::string> calls;
  // Declared ahead of the first listener, which captures it by reference and reads it during
  // dispatch, after the second registration has filled it in.
  engine::ListenerId second;
  bus.addListener("ping", {}, [&](const engine::Event&) {
    calls.push_back("first");
    bus.removeListener(second);
    // Each run of the first listener adds another one, so the second dispatch calls the one added
    // before it and not the one added during it.
    bus.addListener("ping", {}, [&](const engine::Event&) {
      calls.push_back("added");
      return false;
    });
    return false;
  });
  second = bus.addListener("ping", {}, [&](const engine::Event&) {
    calls.push_back("second");
    return false;
  });
  bus.dispatch(engine::Event("ping"));
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  calls.clear();
  bus.dispatch(engine::Event("ping"));
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(dispatcher, anObjectRegisteredTwiceIsCalledOnceAndEndsWithItsOwner) {
  engine::EventDispatcher bus;
  std::vector<std::string> calls;
  auto recorder = std::make_unique<Recorder>(calls);
  bus.addListener("showBlock", *recorder);
  bus.addListener("showBlock", *recorder);
  bus.dispatch(engine::Event("showBlock"));
  // An event of another name must not reach the recorder.
  bus.dispatch(engine::Event("other"));
  EXPECT_EQ(calls, (std::vector<std::string>{"object:showBlock"}));
  recorder.reset();
  bus.dispatch(engine::Event("showBlock"));
  EXPECT_EQ(calls.size(), 1u);
}

TEST(dispatcher, answersWhetherAnyListenerHandledTheEvent) {
  engine::EventDispatcher bus;
  int calls = 0;
  bus.addListener("key", {}, [&](const engine::Event&) { ++calls; return true; });
  bus.addListener("key", {}, [&](const engine::Event&) { ++calls; return false; });
  // The answer is true although the last listener returned false, so one taker is enough.
  EXPECT_TRUE(bus.dispatch(engine::Event("key")));
  EXPECT_EQ(calls, 2);  // the bus tells everyone; only touches stop at the first taker
  EXPECT_FALSE(bus.dispatch(engine::Event("nobody")));
}

TEST(event, typedFieldsAnswerTheirDefaultWhenAbsentOrOfAnotherType) {
  engine::Event e("pickedItem");
  e.set("type", "PERFECT").set("count", 3).set("flag", true).set("none", engine::EventValue{});
  EXPECT_EQ(e.getText("type"), "PERFECT");
  EXPECT_EQ(e.getNumber("count"), 3);
  EXPECT_TRUE(e.getBool("flag"));
  // A text field asked for as a number gives the caller's default instead of a conversion.
  EXPECT_EQ(e.getNumber("type", -1), -1);
  // A field set to an empty value counts as absent.
  EXPECT_FALSE(e.has("none"));
  EXPECT_EQ(e.getText("missing", "x"), "x");
}

}  // namespace
