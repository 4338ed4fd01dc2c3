/*
 * Checks how open dialogs share touches with what lies beneath them and with the runtime bus. A
 * block under the dialogs counts the touches it gets, and a listener on the bus counts the
 * mirrored clicks, so each test can tell who received a touch. Dialogs register with the context's
 * modalDialogs, which keeps the mirror off while at least one is open. Closing announces the
 * dialog, empties it and gives the touches back.
 */
#include "core/context.hpp"
#include "screens/confirmDialog.hpp"
#include "screens/modalDialog.hpp"
#include "screens/modalDialogs.hpp"

#include <gtest/gtest.h>

namespace {

using engine::TouchPhase;

// A full-screen block lies below the dialogs in the same layer, so a touch that slips past a
// dialog shows up in blockTouches.
class modalDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    app.runtime().addListener("clicked", {}, [this](const engine::Event&) {
      ++mirrored;
      return false;
    });
    // Something beneath every dialog that wants touches.
    auto& block = layer.emplace<engine::Rect>(320, 480);
    // With the anchor at its top left corner the block covers 0,0 to 320,480, the whole area the
    // tests touch.
    block.setAnchor(0, 0);
    block.events().addListener("touch", {}, [this](const engine::Event&) {
      ++blockTouches;
      return true;
    });
  }

  void tap(float x, float y) {
    app.input().touch(0, TouchPhase::BEGAN, x, y, app.now());
    app.input().touch(0, TouchPhase::ENDED, x, y, app.now());
  }

  // Alpha is given on a scale of 0 to 255, while the background reports 0 to 1: 125 reads back as
  // 125/255, about 0.49.
  game::ModalDialog& openDialog(bool background, double alpha = game::ModalDialog::DEFAULT_ALPHA) {
    return layer.emplace<game::ModalDialog>(context.modalDialogs, background, alpha);
  }

  // The order of these members matters: the context is built from the app and the layer lives on
  // the app's stage, so the app must be constructed first and destroyed last.
  engine::App app;
  game::Context context{app};
  engine::Group& layer = app.stage().scenes().emplace<engine::Group>();
  int mirrored = 0;
  int blockTouches = 0;
};

TEST_F(modalDialog, takesEveryTouchWhileOpenAndTheMirrorIsOff) {
  tap(100, 100);
  // One tap is two events, a begin and an end, and the block claims both.
  EXPECT_EQ(blockTouches, 2);

  auto& dialog = openDialog(true);
  ASSERT_NE(dialog.background(), nullptr);
  EXPECT_FLOAT_EQ(dialog.background()->alpha(), 191.f / 255);
  EXPECT_EQ(dialog.background()->width(), 320);
  EXPECT_FALSE(context.tools.isRuntimeTouchActive());
  app.input().touch(0, TouchPhase::BEGAN, 10, 470, app.now());
  app.input().touch(0, TouchPhase::MOVED, 300, 20, app.now());
  app.input().touch(0, TouchPhase::ENDED, 300, 20, app.now());
  EXPECT_EQ(blockTouches, 2);

  int closedEvents = 0;
  dialog.events().addListener("dialogClosed", {}, [&](const engine::Event& e) {
    EXPECT_EQ(e.getObject("target"), &dialog);
    ++closedEvents;
    return false;
  });
  dialog.close();
  EXPECT_EQ(closedEvents, 1);
  // Closing removes the dialog's children, background included, but the object itself can still be
  // asked.
  EXPECT_EQ(dialog.numChildren(), 0u);
  EXPECT_TRUE(context.tools.isRuntimeTouchActive());
  tap(100, 100);
  EXPECT_EQ(blockTouches, 4);
}

TEST_F(modalDialog, withoutBackgroundItClaimsOnlyTouchesOnItsChildren) {
  layer.removeAll();  // nothing beneath: unclaimed touches reach the bus
  auto& dialog = openDialog(false);
  auto& button = dialog.emplace<engine::Rect>(40, 40);
  button.setPosition(160, 240);
  EXPECT_TRUE(app.input().touch(0, TouchPhase::BEGAN, 160, 240, app.now()));
  app.input().touch(0, TouchPhase::ENDED, 160, 240, app.now());
  // The result tells whether anything claimed the touch; without a background a dialog lets
  // touches beside its children go by.
  EXPECT_FALSE(app.input().touch(0, TouchPhase::BEGAN, 20, 20, app.now()));
  app.input().touch(0, TouchPhase::ENDED, 20, 20, app.now());
  EXPECT_EQ(mirrored, 0) << "the mirror stays off while the dialog is open";
  dialog.close();
  tap(20, 20);
  // With the dialog closed and nothing else to claim them, the begin and the end each reach the
  // bus.
  EXPECT_EQ(mirrored, 2);
}

TEST_F(modalDialog, theMirrorStaysOffUntilTheLastOfTwoDialogsCloses) {
  auto& pause = openDialog(true, 125);
  auto& box = game::ConfirmDialog::openStandard(layer, context.modalDialogs, context.tools,
                                                "gfx/confirm_load.png");
  // The box only reports the cancel; closing it is left to the listener, which finds it in the
  // event.
  box.events().addListener("cancelled", {}, [&](const engine::Event& e) {
    e.getObjectAs<game::ConfirmDialog>("dialog")->close();
    return false;
  });
  tap(20, 20);  // on the dimmed background: cancels the box
  EXPECT_FALSE(box.isOpen());
  EXPECT_TRUE(pause.isOpen());
  ASSERT_NE(pause.background(), nullptr);
  EXPECT_FLOAT_EQ(pause.background()->alpha(), 125.f / 255);
  EXPECT_FALSE(context.tools.isRuntimeTouchActive());
  tap(100, 100);
  EXPECT_EQ(blockTouches, 0) << "the pause dialog still takes every touch";

  pause.close();
  EXPECT_TRUE(context.tools.isRuntimeTouchActive());
  EXPECT_EQ(context.modalDialogs.openCount(), 0);
}

TEST_F(modalDialog, closingTwiceClosesOnce) {
  auto& first = openDialog(true);
  auto& second = openDialog(true);
  int closedEvents = 0;
  first.events().addListener("dialogClosed", {}, [&](const engine::Event&) {
    ++closedEvents;
    return false;
  });
  first.close();
  // A second close must not lower the count of open dialogs again. It goes from 2 to 1 with the
  // first call; a drop to 0 here would switch the mirror on under the second dialog.
  first.close();
  EXPECT_EQ(closedEvents, 1);
  EXPECT_FALSE(context.tools.isRuntimeTouchActive()) << "the second dialog is still open";
  second.close();
  EXPECT_TRUE(context.tools.isRuntimeTouchActive());
}

}  // namespace
