/*
 * Tests buttons built from JSON configurations by sending touches through the app's input.
 * button() builds one and listens for its clicked event, touch() moves a single finger, numbered
 * 0, and the listeners of SetUp() collect the results. heard holds sounds, launch events and
 * clicks in their order; mirrored holds the touches that the tools repeat as clicked events on the
 * runtime.
 */
#include "core/context.hpp"

#include "support/tempFolder.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using engine::TouchPhase;
using nlohmann::json;

class toolsTouch : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"playSound", "launch"}) {
      app.runtime().addListener(name, {}, [this](const engine::Event& e) {
        heard.push_back(e.name + (e.has("sound") ? ":" + e.getText("sound") : ""));
        return false;
      });
    }
    app.runtime().addListener("clicked", {}, [this](const engine::Event& e) {
      mirrored.push_back(e.getText("phase") + "@" + std::to_string(int(e.getNumber("x"))));
      return false;
    });
  }

  engine::Image& button(json config) {
    // Each configuration gets its own heap object, so its address stays the same when the vector
    // grows by another button.
    configs.push_back(std::make_unique<json>(std::move(config)));
    auto& image = context.tools.loadObjectWithConfiguration(*configs.back(), &layer);
    image.events().addListener("clicked", {}, [this](const engine::Event&) {
      heard.push_back("clicked");
      return false;
    });
    return image;
  }

  void touch(TouchPhase phase, float x, float y) { app.input().touch(0, phase, x, y, app.now()); }

  engine::App app;
  game::Context context{app};
  engine::Group& layer = app.stage().scenes().emplace<engine::Group>();
  std::vector<std::unique_ptr<json>> configs;
  std::vector<std::string> heard;
  std::vector<std::string> mirrored;
};

// Touches at 100,100 hit this 40 by 40 button; the other places used in the tests, such as 10,10
// or 250,250, miss it.
const json PRESSED = {{"img", "gfx/bt_launch_off.png"}, {"clickedImage", "gfx/bt_launch_on.png"},
                      {"width", 40}, {"height", 40}, {"x", 100}, {"y", 100},
                      {"sound", "UIbuttonPushed"}, {"onClickEvent", "launch"}};

TEST_F(toolsTouch, aPressMovedOffAndReleasedElsewhereCompletesATap) {
  auto& launch = button(PRESSED);
  auto* pressed = context.tools.configured(launch)->clickedImage.get();
  ASSERT_NE(pressed, nullptr);
  EXPECT_FALSE(pressed->isVisible());

  touch(TouchPhase::BEGAN, 100, 100);
  EXPECT_FALSE(launch.isVisible());
  EXPECT_TRUE(pressed->isVisible());
  // The press has given the button the focus, so it receives the release far from its picture.
  // Sound, launch event and clicked then follow in that order.
  touch(TouchPhase::MOVED, 300, 400);
  touch(TouchPhase::ENDED, 300, 400);
  EXPECT_TRUE(launch.isVisible());
  EXPECT_FALSE(pressed->isVisible());
  EXPECT_EQ(heard, (std::vector<std::string>{"playSound:UIbuttonPushed", "launch", "clicked"}));
  // The press is mirrored (not handled); the completing release is not.
  EXPECT_EQ(mirrored, (std::vector<std::string>{"began@100"}));
}

TEST_F(toolsTouch, aFadingButtonSwallowsTouches) {
  auto& launch = button(PRESSED);
  // At alpha 0.5 the touch ends at the button: it gives no tap and is not mirrored either.
  launch.setAlpha(0.5);
  touch(TouchPhase::BEGAN, 100, 100);
  touch(TouchPhase::ENDED, 100, 100);
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(mirrored.empty());
  EXPECT_TRUE(launch.isVisible());
}

TEST_F(toolsTouch, aCancelledTouchRestoresAndALaterReleaseCompletes) {
  auto& launch = button(PRESSED);
  touch(TouchPhase::BEGAN, 100, 100);
  // Cancelling brings the resting picture back but, unlike resetState(), does not forget the
  // press: the release below still completes the tap.
  touch(TouchPhase::CANCELLED, 100, 100);
  EXPECT_TRUE(launch.isVisible());
  EXPECT_TRUE(heard.empty());
  touch(TouchPhase::ENDED, 100, 100);  // no new press
  EXPECT_EQ(heard.back(), "clicked");
}

TEST_F(toolsTouch, withoutAPressedPictureThereIsNoFocus) {
  auto plain = PRESSED;
  plain.erase("clickedImage");
  plain.erase("sound");
  button(plain);
  touch(TouchPhase::BEGAN, 100, 100);
  // With no pressed picture the place of the release decides: letting go outside gives nothing,
  // while a touch that began outside and ends on the button counts as a tap.
  touch(TouchPhase::ENDED, 250, 250);
  EXPECT_TRUE(heard.empty());
  touch(TouchPhase::BEGAN, 250, 250);  // began elsewhere, ends over the button
  touch(TouchPhase::ENDED, 100, 100);
  EXPECT_EQ(heard, (std::vector<std::string>{"launch", "clicked"}));
}

TEST_F(toolsTouch, aPressedPictureAloneSendsOnlyTheObjectsClicked) {
  auto onlyPicture = PRESSED;
  onlyPicture.erase("sound");
  onlyPicture.erase("onClickEvent");
  button(onlyPicture);
  touch(TouchPhase::BEGAN, 100, 100);
  touch(TouchPhase::ENDED, 100, 100);
  EXPECT_EQ(heard, (std::vector<std::string>{"clicked"}));
}

TEST_F(toolsTouch, theMirrorOffLeavesTapsWorking) {
  button(PRESSED);
  // This stops the runtime copies of touches; the button's own handling goes on, and the copies
  // return when the mirror is switched on again.
  context.tools.setRuntimeTouchActive(false);
  touch(TouchPhase::BEGAN, 10, 10);
  touch(TouchPhase::ENDED, 10, 10);
  touch(TouchPhase::BEGAN, 100, 100);
  touch(TouchPhase::ENDED, 100, 100);
  EXPECT_TRUE(mirrored.empty());
  EXPECT_EQ(heard.back(), "clicked");
  context.tools.setRuntimeTouchActive(true);
  touch(TouchPhase::BEGAN, 10, 10);
  EXPECT_EQ(mirrored, (std::vector<std::string>{"began@10"}));
}

TEST_F(toolsTouch, registeredListenersFollowFingers) {
  std::vector<std::string> seen;
  auto id = context.tools.registerRuntimeTouchEvent({}, [&](const engine::Event& e) {
    seen.push_back(e.getText("phase"));
    return false;
  });
  touch(TouchPhase::BEGAN, 10, 10);
  touch(TouchPhase::MOVED, 20, 10);
  context.tools.unregisterRuntimeTouchEvent(id);
  touch(TouchPhase::ENDED, 20, 10);
  EXPECT_EQ(seen, (std::vector<std::string>{"began", "moved"}));
}

TEST_F(toolsTouch, resetStateReturnsAPressedButtonToRest) {
  auto& launch = button(PRESSED);
  touch(TouchPhase::BEGAN, 100, 100);
  // Puts back the pictures, gives up the focus of finger 0 and drops the press, so the release
  // that follows sends nothing.
  context.tools.resetState(launch);
  EXPECT_TRUE(launch.isVisible());
  EXPECT_FALSE(context.tools.configured(launch)->clickedImage->isVisible());
  EXPECT_EQ(app.input().focus(0), nullptr);
  touch(TouchPhase::ENDED, 100, 100);
  EXPECT_TRUE(heard.empty());  // the press was forgotten
}

}  // namespace
