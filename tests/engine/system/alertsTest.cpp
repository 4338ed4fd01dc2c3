/*
 * Drives modal alerts through a headless App: the fixture shows one, finds a button by its label
 * in the top display layer, and sends a touch down and up at that spot. Two recorders tell the
 * outcome: the indices handed to the alert's callback, and a count of touches that reached a
 * rectangle lying underneath. The tests cover button numbering, modality, the limits on the button
 * list, a callback whose owner has gone, and a responder that answers in place of the overlay.
 */
#include "engine/system/alerts.hpp"

#include "engine/app/app.hpp"
#include "engine/display/group.hpp"
#include "engine/display/shapes.hpp"
#include "engine/display/text.hpp"
#include "support/logCapture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::system::Alert;

class Holder : public engine::Owner {};

// Searches depth first in child order, so the first text with this exact content wins, and returns
// null when there is none. The pointer is borrowed from the display tree.
engine::Text* findText(engine::Group& group, const std::string& content) {
  for (std::size_t i = 0; i < group.numChildren(); ++i) {
    auto& child = group.child(i);
    if (auto* text = dynamic_cast<engine::Text*>(&child); text && text->text() == content) return text;
    if (auto* inner = dynamic_cast<engine::Group*>(&child)) {
      if (auto* found = findText(*inner, content)) return found;
    }
  }
  return nullptr;
}

class AlertsTest : public ::testing::Test {
 protected:
  AlertsTest() {
    // Something below the alert that wants every touch.
    auto& below = app.stage().scenes().emplace<engine::Rect>(engine::CONTENT_WIDTH, engine::CONTENT_HEIGHT);
    below.setPosition(engine::CONTENT_WIDTH / 2, engine::CONTENT_HEIGHT / 2);
    below.events().addListener("touch", below.ownerId(), [this](const engine::Event& event) {
      // Only the start of a touch counts, so a full tap adds one and not two.
      if (event.getText("phase") == "began") ++touchesBelow;
      return true;
    });
  }

  void show(std::vector<std::string> buttons, engine::OwnerId owner = {}) {
    alerts.show(Alert{"Help us !", "Enjoy this game? Please rate us!", std::move(buttons)}, owner,
                [this](int index) { pressed.push_back(index); });
  }

  // Both phases use touch id 0 and the same clock time. Different points model a finger that
  // slides off before lifting.
  void tap(engine::Point down, engine::Point up) {
    app.input().touch(0, engine::TouchPhase::BEGAN, down.x, down.y, app.now());
    app.input().touch(0, engine::TouchPhase::ENDED, up.x, up.y, app.now());
  }

  // The middle of a button, found by its label.
  engine::Point buttonAt(const std::string& label) {
    engine::Text* text = findText(app.stage().topLevel(), label);
    // ASSERT_NE needs a void function, so a missing label is recorded here and the caller goes on
    // with a default point.
    EXPECT_NE(text, nullptr) << label;
    if (!text) return {};
    const auto bounds = text->contentBounds();
    return {(bounds.xMin + bounds.xMax) / 2, (bounds.yMin + bounds.yMax) / 2};
  }

  bool isShown() { return app.stage().topLevel().numChildren() > 0; }

  engine::App app;
  // Declared after app because its initialiser uses app, and members are built in declaration
  // order.
  engine::system::Alerts alerts{app};
  std::vector<int> pressed;
  int touchesBelow = 0;
};

TEST_F(AlertsTest, theCallbackGetsTheIndexOfTheTouchedButton) {
  const std::vector<std::string> labels = {"Sure !", "I'm too busy now", "Sorry, no"};
  for (std::size_t count = 1; count <= labels.size(); ++count) {
    const std::vector<std::string> buttons(labels.begin(), labels.begin() + static_cast<long>(count));
    for (std::size_t i = 0; i < count; ++i) {
      pressed.clear();
      show(buttons);
      const auto at = buttonAt(buttons[i]);
      tap(at, at);
      // Indices reported to the callback start at 1, so touching buttons[1] must give exactly {2}.
      EXPECT_EQ(pressed, std::vector<int>{static_cast<int>(i) + 1}) << count << " buttons";
      EXPECT_FALSE(isShown());
      app.advance(1);
    }
  }
  // The loops show 1 + 2 + 3 = 6 alerts, and none of their taps may fall through.
  EXPECT_EQ(touchesBelow, 0);
}

TEST_F(AlertsTest, theAlertIsModalUntilAButtonIsPressed) {
  show({"Ok"});
  tap({5, 5}, {5, 5});
  EXPECT_EQ(touchesBelow, 0);
  EXPECT_TRUE(pressed.empty());

  // Lifting the finger away from the button it pressed chooses nothing.
  tap(buttonAt("Ok"), {5, 5});
  EXPECT_TRUE(pressed.empty());
  EXPECT_TRUE(isShown());

  const auto ok = buttonAt("Ok");
  tap(ok, ok);
  EXPECT_EQ(pressed, std::vector<int>{1});
  // The same tap that was swallowed at the start now gets through. This also proves that the
  // earlier zero was not due to a rectangle that touches cannot reach.
  tap({5, 5}, {5, 5});
  EXPECT_EQ(touchesBelow, 1);
}

TEST_F(AlertsTest, buttonsAreKeptToThreeAndNeverNone) {
  // Must exist before show(), or the line about the dropped button would be missed.
  const testing_support::LogCapture log;
  show({"a", "b", "c", "d"});
  EXPECT_EQ(log.countContaining("only the first 3"), 1u);
  EXPECT_EQ(findText(app.stage().topLevel(), "d"), nullptr);
  const auto c = buttonAt("c");
  tap(c, c);
  EXPECT_EQ(pressed, std::vector<int>{3});

  pressed.clear();
  // An empty list still has to give one button, labelled "OK" and numbered 1.
  show({});
  const auto ok = buttonAt("OK");
  tap(ok, ok);
  EXPECT_EQ(pressed, std::vector<int>{1});
}

TEST_F(AlertsTest, theOverlayClosesButACallbackWhoseOwnerIsGoneIsDropped) {
  auto holder = std::make_unique<Holder>();
  show({"Ok"}, holder->ownerId());
  // The owner goes while the alert is still up, so the tap below closes the overlay but must not
  // reach the callback.
  holder.reset();
  const auto ok = buttonAt("Ok");
  tap(ok, ok);
  EXPECT_TRUE(pressed.empty());
  EXPECT_FALSE(isShown());
}

TEST_F(AlertsTest, aResponderAnswersInTheNextTickInsteadOfTheOverlay) {
  std::optional<Alert> asked;
  alerts.setResponder([&](const Alert& alert) {
    asked = alert;
    return 2;
  });
  show({"Sure !", "I'm too busy now", "Sorry, no"});
  // The responder has been asked by now, but its answer waits: pressed stays empty until the tick
  // below.
  EXPECT_FALSE(isShown());
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->title, "Help us !");
  EXPECT_TRUE(pressed.empty());
  app.advance(1);
  EXPECT_EQ(pressed, std::vector<int>{2});

  const testing_support::LogCapture log;
  alerts.setResponder([](const Alert&) { return 4; });  // no such button
  show({"Ok"});
  app.advance(1);
  // Still the 2 from the first alert: answer 4 to a one-button alert is logged and not passed on.
  EXPECT_EQ(pressed, std::vector<int>{2});
  EXPECT_EQ(log.captured().size(), 1u);
}

}  // namespace
