#include "screens/optionDialog.hpp"

#include "support/logCapture.hpp"
#include "dialogFixture.hpp"

#include <gtest/gtest.h>

namespace {

using game::OptionDialog;

constexpr float X = 160;
constexpr float INTRO_Y = 238, SOUND_Y = 286, CREDITS_Y = 334;

class RecordingScene : public engine::Scene {
 public:
  // Only a reference is kept, so the list must outlive the scene.
  explicit RecordingScene(std::vector<std::string>& heard) : heard(heard) {}
  void createScene(const engine::Event& params) override {
    // The suffix shows that the flag travelled with the scene change: the credits give
    // "endGameScene noEnd", the introduction just its name.
    heard.push_back(name() + (params.getBool("noEnd") ? " noEnd" : ""));
  }

 private:
  std::vector<std::string>& heard;
};

class optionDialog : public testing_support::DialogFixture {
 protected:
  // Not part of the set-up, because one test needs these scenes to be unknown.
  void registerScenes() {
    for (const char* name : {OptionDialog::INTRO_SCENE, OptionDialog::CREDITS_SCENE}) {
      app.scenes().registerScene(name, [this] { return std::make_unique<RecordingScene>(heard); });
    }
  }

  OptionDialog& open() {
    OptionDialog& dialog = OptionDialog::createNew(layer, context);
    // Recording starts once the dialog exists, so its closing can be placed before or after a
    // scene's creation.
    recordOn(dialog, "dialogClosed", "dialogClosed");
    return dialog;
  }
};

TEST_F(optionDialog, creditsCloseTheDialogBeforeTheSceneChanges) {
  registerScenes();
  OptionDialog& dialog = open();
  EXPECT_FLOAT_EQ(dialog.background()->alpha(), 192.f / 255.f);
  tap(X, CREDITS_Y);
  app.advance(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"dialogClosed", "endGameScene noEnd"}));
  EXPECT_TRUE(context.tools.isRuntimeTouchActive());
}

// Unlike the credits, the introduction closes nothing: "dialogClosed" is missing from the list and
// the dialog is still open after ten frames.
TEST_F(optionDialog, theIntroductionLeavesTheDialogOpen) {
  registerScenes();
  OptionDialog& dialog = open();
  tap(X, INTRO_Y);
  app.advance(10);
  EXPECT_EQ(heard, std::vector<std::string>{"introScene"});
  EXPECT_TRUE(context.gameConfiguration.runtimeConfiguration.forceIntro);
  EXPECT_TRUE(dialog.isOpen());
}

TEST_F(optionDialog, aSceneNotYetRegisteredIsLoggedAndNothingHappens) {
  testing_support::LogCapture log;
  OptionDialog& dialog = open();
  tap(X, INTRO_Y);
  tap(X, CREDITS_Y);
  app.advance(2);
  EXPECT_TRUE(dialog.isOpen());
  EXPECT_TRUE(heard.empty());
  // The flag must stay unset when the scene is unknown, otherwise a failed tap would leave a
  // forced introduction pending.
  EXPECT_FALSE(context.gameConfiguration.runtimeConfiguration.forceIntro);
  EXPECT_EQ(log.countContaining("introScene"), 1u);
  EXPECT_EQ(log.countContaining("endGameScene"), 1u);
}

TEST_F(optionDialog, theSoundToggleStartsFromTheStoredSetting) {
  // Stored before the dialog is created, since the button takes its first frame from this setting:
  // 2 is muted, 1 is audible.
  context.databaseHelper.setMutedMusic(true);
  OptionDialog& dialog = open();
  EXPECT_EQ(dialog.soundButton()->frame(), 2);
  tap(X, SOUND_Y);
  EXPECT_EQ(dialog.soundButton()->frame(), 1);
  EXPECT_FALSE(context.databaseHelper.isSoundMuted());
}

}  // namespace
