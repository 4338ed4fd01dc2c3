#include "core/context.hpp"
#include "support/playFakes.hpp"
#include "screens/standInDialogs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::TouchPhase;

class standInDialogs : public ::testing::Test {
 protected:
  standInDialogs() {
    for (const char* name : {"endDialogClosed", "onSelectLevel", "onRetry", "onNext", "onSelectWorld"}) {
      app.runtime().addListener(name, {}, [this](const engine::Event& e) {
        heard.push_back(e.name);
        return false;
      });
    }
  }
  // Both phases carry the same point and time, and no tick runs between them, so whatever a button
  // does must have happened when this returns.
  void tap(engine::Point at) {
    app.input().touch(0, TouchPhase::BEGAN, at.x, at.y, app.now());
    app.input().touch(0, TouchPhase::ENDED, at.x, at.y, app.now());
  }

  engine::App app;
  game::Context context{app};
  engine::Group& layer = app.stage().scenes().emplace<engine::Group>();
  testing_support::FakeScore score;
  std::vector<std::string> heard;
};

struct ButtonCase {
  std::size_t button;
  bool lastOfWorld;
  const char* answer;
};

// The third button appears twice because its answer depends on the level: onNext normally,
// onSelectWorld after the last level of a world.
constexpr ButtonCase BUTTONS[] = {
    {0, false, "onSelectLevel"}, {1, false, "onRetry"}, {2, false, "onNext"}, {2, true, "onSelectWorld"}};

TEST_F(standInDialogs, endDialogButtonsAnnounceTheCloseThenTheirChoice) {
  for (const auto& c : BUTTONS) {
    heard.clear();
    game::StandInEndLevelDialog dialog;
    score.points = 7000;
    dialog.setInfos("1-3", score, std::nullopt, 1, c.lastOfWorld, "id:3;x:1;y:2_1");
    ASSERT_TRUE(dialog.infos());
    EXPECT_EQ(dialog.infos()->score, 7000);
    EXPECT_EQ(dialog.infos()->previousHighScore, 0) << "no best counts as 0";
    auto group = dialog.takeDisplayGroup();
    ASSERT_TRUE(group);
    EXPECT_FALSE(group->isVisible()) << "hidden until shown";
    // The layer owns the group from here on. Closing must still take it out again, which the child
    // count of 0 below confirms.
    layer.add(std::move(group));
    dialog.show();
    tap(game::StandInEndLevelDialog::buttonCentres()[c.button]);
    EXPECT_EQ(heard, (std::vector<std::string>{"endDialogClosed", "endDialogClosed", c.answer}));
    EXPECT_FALSE(dialog.isBuilt()) << "a button closes the dialog";
    EXPECT_EQ(layer.numChildren(), 0u);
  }
}

TEST_F(standInDialogs, closingWithoutADialogIsHarmless) {
  game::StandInEndLevelDialog dialog;
  // Neither call has had setInfos before it, so there is nothing to close or show and no group may
  // be built.
  dialog.close();
  dialog.show();
  EXPECT_FALSE(dialog.isBuilt());
}

TEST_F(standInDialogs, pauseQuitClosesFirstThenAsksForTheLevelSelection) {
  auto& dialog = game::StandInPauseDialog::createNew(layer, context.modalDialogs);
  // Runtime touches are off while the dialog is open and must be back on once it has closed.
  EXPECT_FALSE(context.tools.isRuntimeTouchActive());
  dialog.events().addListener("dialogClosed", {}, [this](const engine::Event& e) {
    heard.push_back(e.name);
    return false;
  });
  tap({210, 260});
  EXPECT_EQ(heard, (std::vector<std::string>{"dialogClosed", "onSelectLevel"}));
  EXPECT_TRUE(context.tools.isRuntimeTouchActive());
}

TEST_F(standInDialogs, pauseContinueOnlyCloses) {
  auto& dialog = game::StandInPauseDialog::createNew(layer, context.modalDialogs);
  dialog.events().addListener("dialogClosed", {}, [this](const engine::Event& e) {
    heard.push_back(e.name);
    return false;
  });
  tap({110, 260});
  // The second tap lands where the button was. The dialog has closed by then, so dialogClosed must
  // not be announced twice.
  tap({110, 260});
  EXPECT_EQ(heard, std::vector<std::string>{"dialogClosed"});
}

}  // namespace
