/*
 * Checks a button cut from a picture sheet by sending touches straight to the app's input. The
 * fixture puts each button at the same point of one layer and notes clicks and sounds in a single
 * list, so a test can compare their order as well as their number. A touch goes to whatever lies
 * at its position, which shows both what the button takes and what it leaves to the objects below.
 */
#include "core/context.hpp"
#include "screens/buttonSprite.hpp"

#include "support/tempResources.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::TouchPhase;

class buttonSprite : public ::testing::Test {
 protected:
  void SetUp() override {
    resources.writePng("gfx/buttons.png", 160, 80);
    app.runtime().addListener("playSound", {}, [this](const engine::Event& e) {
      heard.push_back(e.getText("sound"));
      return false;
    });
  }

  game::Button& make(bool twoState) {
    auto& button = sheet.createButton(layer, 3, 2, twoState);
    button.setPosition(100, 100);
    button.events().addListener("clicked", {}, [this](const engine::Event&) {
      heard.push_back("clicked");
      return false;
    });
    return button;
  }

  // Gives back the input's own answer: true when something on the stage took the touch, false when
  // it fell through.
  bool touch(TouchPhase phase, float x, float y) { return app.input().touch(0, phase, x, y, app.now()); }

  testing_support::TempResources resources;
  engine::App app;
  game::Context context{app};
  engine::Group& layer = app.stage().scenes().emplace<engine::Group>();
  // Members are built before SetUp runs, so the sheet exists before its picture is written and
  // gets the frame and picture sizes passed in.
  game::ButtonSheet sheet{app, {"gfx/buttons.png", 40, 40, 160, 80}};
  std::vector<std::string> heard;
};

TEST_F(buttonSprite, theSheetHoldsWholeFramesOfThePicture) {
  EXPECT_EQ(sheet.sheet().numFrames, 8);
  const game::ButtonSheet uneven{app, {"gfx/buttons.png", 50, 30, 160, 80}};
  // 160 / 50 gives 3 columns and 80 / 30 gives 2 rows; the leftover 10 and 20 pixels make no
  // frame.
  EXPECT_EQ(uneven.sheet().numFrames, 6);
}

struct DisableCase {
  bool twoState;
  float disabledAlpha;
};

TEST_F(buttonSprite, disablingShowsTheSecondFrameDimmedOnlyForTwoStateButtons) {
  for (const auto& c : {DisableCase{true, 0.5f}, DisableCase{false, 1.f}}) {
    auto& button = make(c.twoState);
    EXPECT_EQ(button.frame(), 1);
    EXPECT_FALSE(button.isDisabled());
    button.disable();
    EXPECT_TRUE(button.isDisabled());
    // Both kinds go to frame 2; the two-state flag decides only whether alpha drops to 0.5.
    EXPECT_EQ(button.frame(), 2);
    EXPECT_FLOAT_EQ(button.alpha(), c.disabledAlpha);
    EXPECT_FALSE(button.child(0).isVisible());
    EXPECT_TRUE(button.child(1).isVisible());
    button.enable();
    EXPECT_EQ(button.frame(), 1);
    EXPECT_FLOAT_EQ(button.alpha(), 1);
    // The next case puts its button at the same point, so this one has to go first.
    button.destroy();
  }
}

TEST_F(buttonSprite, aPressClicksWhereverTheFingerIsLifted) {
  auto& button = make(true);
  EXPECT_TRUE(touch(TouchPhase::BEGAN, 100, 100));
  EXPECT_EQ(button.frame(), 2);
  EXPECT_TRUE(button.isPressed());
  touch(TouchPhase::MOVED, 300, 400);
  EXPECT_TRUE(heard.empty());
  touch(TouchPhase::ENDED, 300, 400);
  // The click listeners run before the sound is asked for, and the lift at 300,400 is far off the
  // button.
  EXPECT_EQ(heard, (std::vector<std::string>{"clicked", "UIbuttonPushed"}));
  EXPECT_EQ(button.frame(), 1);
  EXPECT_FALSE(button.isPressed());
  EXPECT_EQ(app.input().focus(0), nullptr);
}

TEST_F(buttonSprite, aCancelledPressCountsAsARelease) {
  auto& button = make(true);
  touch(TouchPhase::BEGAN, 100, 100);
  touch(TouchPhase::CANCELLED, 100, 100);
  EXPECT_EQ(heard, (std::vector<std::string>{"clicked", "UIbuttonPushed"}));
  EXPECT_EQ(button.frame(), 1);
}

TEST_F(buttonSprite, aDisabledButtonLeavesTheTouchToWhatLiesBeneath) {
  int beneath = 0;
  auto& under = layer.emplace<engine::Rect>(320, 480);
  under.setAnchor(0, 0);
  // Anchored at its corner, the rectangle covers the touch point but has to lie behind the button
  // made next.
  under.toBack();
  under.events().addListener("touch", {}, [&](const engine::Event&) {
    ++beneath;
    return true;
  });
  auto& button = make(true);
  button.disable();
  touch(TouchPhase::BEGAN, 100, 100);
  touch(TouchPhase::ENDED, 100, 100);
  // One for the began phase and one for the ended phase, both passed on by the disabled button.
  EXPECT_EQ(beneath, 2);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(button.frame(), 2);
}

TEST_F(buttonSprite, aOneStateButtonHasNoPressOfItsOwn) {
  auto& button = make(false);
  EXPECT_FALSE(touch(TouchPhase::BEGAN, 100, 100));
  touch(TouchPhase::ENDED, 100, 100);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(button.frame(), 1);
}

TEST_F(buttonSprite, aDestroyedButtonIsGone) {
  const engine::Ref<game::Button> handle(make(true));
  handle->destroy();
  EXPECT_FALSE(handle);
  EXPECT_FALSE(touch(TouchPhase::BEGAN, 100, 100));
}

}  // namespace
