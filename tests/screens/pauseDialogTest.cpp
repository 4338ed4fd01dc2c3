/*
 * Exercises the pause dialog's buttons, its yes/no box and the loading of solutions. Load takes
 * the solution stored for the current level and the solution button takes the designer's; both ask
 * first, then close the dialogs and hand the parsed records to the level. Most tests use a fake
 * level that keeps the layouts it is given, and the last one runs on a loaded level. The heard
 * list collects events in order, so comparing it checks the sequence as well as the set.
 */
#include "screens/pauseDialog.hpp"

#include "dialogFixture.hpp"
#include "play/levelLoader.hpp"
#include "screens/confirmDialog.hpp"
#include "support/logCapture.hpp"
#include "support/playFixture.hpp"

#include <gtest/gtest.h>

namespace {

using engine::TouchPhase;
using game::PauseDialog;
using game::SimpleRecord;

// The dialog's buttons share one column, so a height is enough to pick one.
constexpr float X = 160;
constexpr float CONTINUE_Y = 130, LOAD_Y = 186, SOUND_Y = 242, SOLUTION_Y = 298, QUIT_Y = 354;
constexpr float YES_X = 140, YES_Y = 270;  // inside the confirmation's yes zone
constexpr float NO_X = 240, NO_Y = 270;

class pauseDialog : public testing_support::DialogFixture {
 protected:
  void SetUp() override {
    // The base must set up first; the level name set afterwards is the key under which the dialog
    // looks for a stored solution.
    DialogFixture::SetUp();
    context.gameConfiguration.runtimeConfiguration.currentLevel = "1-3";
  }

  // Each dialog opened here also writes its closing into heard, so expected lists contain
  // dialogClosed without asking for it.
  PauseDialog& open() {
    PauseDialog& dialog = PauseDialog::createNew(layer, context, level);
    recordOn(dialog, "dialogClosed", "dialogClosed");
    return dialog;
  }

  testing_support::FakeLevel level;
};

// An absent optional means there is no such solution, which is what disables the matching button.
struct StateCase {
  const char* name;
  std::optional<std::string> stored;
  std::optional<std::string> designer;
  bool muted;
  bool loadDisabled, solutionDisabled;
  int soundFrame;
};

const StateCase STATES[] = {
    {"never finished, no designer's solution", std::nullopt, std::nullopt, false, true, true, 1},
    {"never finished, designer's solution", std::nullopt, "id:3;x:112;y:200", false, true, false, 1},
    {"finished, muted", "id:3;x:112;y:200", "id:3;x:40;y:200", true, false, false, 2},
};

TEST_F(pauseDialog, buttonStatesFollowTheLevelAndTheSettings) {
  for (const auto& c : STATES) {
    // The database is kept across the loop, so an earlier case's solution would otherwise leave
    // the load button enabled.
    context.databaseHelper.deleteEveryThingLevel("1-3");
    if (c.stored) context.databaseHelper.setOrUpdateSolution("1-3", *c.stored);
    context.databaseHelper.setMutedMusic(c.muted);
    level.designer = c.designer;
    PauseDialog& dialog = open();
    EXPECT_EQ(dialog.loadButton()->isDisabled(), c.loadDisabled) << c.name;
    EXPECT_FLOAT_EQ(dialog.loadButton()->alpha(), c.loadDisabled ? 0.5f : 1.f) << c.name;
    EXPECT_EQ(dialog.isSolutionDisabled(), c.solutionDisabled) << c.name;
    EXPECT_FLOAT_EQ(dialog.solutionButton()->alpha(), c.solutionDisabled ? 0.5f : 1.f) << c.name;
    // A disabled solution button is only dimmed; it keeps its first frame.
    EXPECT_EQ(dialog.solutionButton()->frame(), 1) << c.name;
    EXPECT_EQ(dialog.soundButton()->frame(), c.soundFrame) << c.name;
    EXPECT_FLOAT_EQ(dialog.background()->alpha(), 125.f / 255.f);
    dialog.close();
  }
}

TEST_F(pauseDialog, disabledButtonsOpenNoConfirmation) {
  PauseDialog& dialog = open();
  tap(X, LOAD_Y);
  tap(X, SOLUTION_Y);
  EXPECT_EQ(dialog.confirmation(), nullptr);
  EXPECT_TRUE(dialog.isOpen());
  EXPECT_FALSE(context.tools.isRuntimeTouchActive());
}

// The order is fixed: the level is reset first, the box closes before the dialog, the blocks are
// laid out once both are gone, and the announcement comes when the layout is in place.
// onSelectLevel is recorded only to show that loading never triggers it.
TEST_F(pauseDialog, aConfirmedLoadResetsClosesLaysOutThenAnnounces) {
  context.databaseHelper.setOrUpdateSolution("1-3", "id:3;x:112;y:200,id:5;angle:90");
  record({"onRetry", "loadingSolution", "onSelectLevel"});
  level.onLayout = [this] { heard.push_back("layout"); };
  PauseDialog& dialog = open();
  tap(X, LOAD_Y);
  ASSERT_NE(dialog.confirmation(), nullptr);
  // The box exists only after the tap, so its recorder is attached here rather than at the start.
  recordOn(*dialog.confirmation(), "dialogClosed", "boxClosed");
  tap(YES_X, YES_Y);
  EXPECT_EQ(heard, (std::vector<std::string>{"onRetry", "boxClosed", "dialogClosed", "layout", "loadingSolution"}));
  ASSERT_EQ(level.laidOut.size(), 1u);
  // Commas separate blocks, semicolons the fields of one block and colons a key from its number,
  // so the stored text gives two records: block 3 with a position and block 5 with an angle.
  EXPECT_EQ(level.laidOut[0], (std::vector<SimpleRecord>{{{"id", 3}, {"x", 112}, {"y", 200}},
                                                         {{"id", 5}, {"angle", 90}}}));
  EXPECT_TRUE(context.tools.isRuntimeTouchActive());
}

TEST_F(pauseDialog, theDesignersSolutionLoadsTheSameWay) {
  level.designer = "id:3;x:40;y:120";
  record({"onRetry", "loadingSolution"});
  PauseDialog& dialog = open();
  tap(X, SOLUTION_Y);
  ASSERT_NE(dialog.confirmation(), nullptr);
  tap(YES_X, YES_Y);
  // The box closes here too, but nothing records it in this test.
  EXPECT_EQ(heard, (std::vector<std::string>{"onRetry", "dialogClosed", "loadingSolution"}));
  EXPECT_EQ(level.laidOut, (std::vector<std::vector<SimpleRecord>>{{{{"id", 3}, {"x", 40}, {"y", 120}}}}));
}

TEST_F(pauseDialog, onlyAnEndedTouchOnTheSolutionButtonAsks) {
  level.designer = "id:3;x:40;y:120";
  PauseDialog& dialog = open();
  touch(TouchPhase::BEGAN, X, SOLUTION_Y);
  touch(TouchPhase::MOVED, X, SOLUTION_Y);
  EXPECT_EQ(dialog.confirmation(), nullptr);
  touch(TouchPhase::ENDED, X, SOLUTION_Y);
  EXPECT_NE(dialog.confirmation(), nullptr);
}

TEST_F(pauseDialog, aCancelledBoxLeavesTheDialogAsItWas) {
  level.designer = "id:3;x:40;y:120";
  record({"onRetry", "loadingSolution"});
  PauseDialog& dialog = open();
  tap(X, SOLUTION_Y);
  tap(NO_X, NO_Y);
  EXPECT_EQ(dialog.confirmation(), nullptr);
  EXPECT_TRUE(dialog.isOpen());
  // Not even dialogClosed may be heard, since only the box went away.
  EXPECT_TRUE(heard.empty());
  EXPECT_FALSE(context.tools.isRuntimeTouchActive());
  EXPECT_TRUE(touch(TouchPhase::BEGAN, 10, 10)) << "the dimmed dialog still takes every touch";
  touch(TouchPhase::ENDED, 10, 10);
  tap(X, CONTINUE_Y);
  EXPECT_EQ(heard, std::vector<std::string>{"dialogClosed"});
  EXPECT_TRUE(context.tools.isRuntimeTouchActive());
}

// A solution text and the records that should reach the level from it, in their original order.
struct LayoutCase {
  const char* solution;
  std::vector<SimpleRecord> laidOut;
};

// Block 3 may be dragged, block 5 turned; 7 is fixed.
const LayoutCase LAYOUTS[] = {
    {"id:3;x:112;y:200,id:3;x:50;y:60", {{{"id", 3}, {"x", 112}, {"y", 200}}, {{"id", 3}, {"x", 50}, {"y", 60}}}},
    {"x:10;y:10,id:3;x:20,id:3;x:abc;y:4,id:3;x:30;y:40", {{{"id", 3}, {"x", 30}, {"y", 40}}}},
    {"id:7;x:10;y:10,id:5;x:10;y:10,id:3;angle:45,id:5;angle:45", {{{"id", 5}, {"angle", 45}}}},
    {"id:3.5;x:10;y:10,id:3;x:1;y:2;angle:9", {{{"id", 3}, {"x", 1}, {"y", 2}}}},
    {"", {}},
};

// An entry needs a whole-number id and fields that suit its block. In the second row the entries
// without an id, without y and with x:abc drop out, leaving only 30,40. In the third, a position
// for block 5 and an angle for block 3 count for nothing, so only the angle of block 5 remains. In
// the fourth, id 3.5 is refused, while block 3 keeps its position and loses just the angle.
TEST_F(pauseDialog, malformedEntriesAndFixedBlocksAreLeftOut) {
  for (const auto& c : LAYOUTS) {
    level.designer = c.solution;
    // Emptied for each row, so that the size check below counts the layouts of this row alone.
    level.laidOut.clear();
    PauseDialog& dialog = open();
    tap(X, SOLUTION_Y);
    tap(YES_X, YES_Y);
    EXPECT_FALSE(dialog.isOpen()) << c.solution;
    ASSERT_EQ(level.laidOut.size(), 1u) << c.solution;
    EXPECT_EQ(level.laidOut[0], c.laidOut) << c.solution;
  }
}

// Unlike a text with a few bad entries, one that yields nothing usable stops the load before
// anything happens: no reset, no layout, and the dialog stays open. The box still closes, and a
// single log line names the level.
TEST_F(pauseDialog, aCorruptedStoredSolutionLoadsNothingAndSaysSoOnce) {
  context.databaseHelper.setOrUpdateSolution("1-3", "garbage;;,:,x:nan");
  record({"onRetry", "loadingSolution"});
  // Starts capturing before the dialog opens, so a message logged on opening would also count
  // against the one allowed.
  testing_support::LogCapture log;
  PauseDialog& dialog = open();
  tap(X, LOAD_Y);
  tap(YES_X, YES_Y);
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(level.laidOut.empty());
  EXPECT_TRUE(dialog.isOpen());
  EXPECT_EQ(dialog.confirmation(), nullptr);
  EXPECT_EQ(log.captured().size(), 1u);
  EXPECT_EQ(log.countContaining("1-3"), 1u);
}

TEST_F(pauseDialog, theSoundToggleFlipsTheStoredSettingOnARelease) {
  bool announced = true;
  app.runtime().addListener("soundMuteChanged", {}, [&](const engine::Event& e) {
    announced = e.getBool("isMuted");
    heard.push_back("soundMuteChanged");
    return false;
  });
  // Recorded so that a button sound would appear in heard and break the last comparison.
  record({"playSound"});
  PauseDialog& dialog = open();
  touch(TouchPhase::BEGAN, X, SOUND_Y);
  EXPECT_EQ(dialog.soundButton()->frame(), 1) << "a press alone changes nothing";
  touch(TouchPhase::ENDED, X, SOUND_Y);
  EXPECT_EQ(dialog.soundButton()->frame(), 2);
  EXPECT_FLOAT_EQ(dialog.soundButton()->alpha(), 1.f);
  EXPECT_TRUE(context.databaseHelper.isSoundMuted());
  EXPECT_TRUE(announced);
  // The second tap undoes the first in all three places: the frame, the stored setting and the
  // announced value.
  tap(X, SOUND_Y);
  EXPECT_EQ(dialog.soundButton()->frame(), 1);
  EXPECT_FALSE(context.databaseHelper.isSoundMuted());
  EXPECT_FALSE(announced);
  EXPECT_EQ(heard, (std::vector<std::string>{"soundMuteChanged", "soundMuteChanged"})) << "no button sound";
}

TEST_F(pauseDialog, theBackKeyClosesTheConfirmationFirstThenResumes) {
  // A key press is a down and an up, so one call stands for one full press.
  const auto pressBack = [this] {
    app.input().key("back", true);
    app.input().key("back", false);
  };
  level.designer = "id:3;x:40;y:200";
  PauseDialog& dialog = open();
  tap(X, SOLUTION_Y);
  ASSERT_NE(dialog.confirmation(), nullptr);
  pressBack();
  EXPECT_EQ(dialog.confirmation(), nullptr);
  // heard would contain dialogClosed if the key had reached the dialog behind the box.
  EXPECT_TRUE(heard.empty()) << "the dialog stays";
  pressBack();
  EXPECT_EQ(heard, std::vector<std::string>{"dialogClosed"});
  EXPECT_EQ(dialog.continueButton(), nullptr);
  heard.clear();
  pressBack();
  EXPECT_TRUE(heard.empty()) << "a closed dialog no longer answers";
}

TEST_F(pauseDialog, quitClosesBeforeLeavingAndContinueOnlyCloses) {
  record({"onSelectLevel", "onRetry"});
  open();
  tap(X, QUIT_Y);
  // The dialog closes first, so the touch mirror is released before the screen changes.
  EXPECT_EQ(heard, (std::vector<std::string>{"dialogClosed", "onSelectLevel"}));
  heard.clear();
  PauseDialog& again = open();
  tap(X, CONTINUE_Y);
  EXPECT_EQ(heard, std::vector<std::string>{"dialogClosed"});
  EXPECT_EQ(again.continueButton(), nullptr) << "closing destroys the buttons";
  EXPECT_EQ(again.background(), nullptr);
}

}  // namespace

namespace {

// Uses a real level loader and a database in a temporary folder instead of the fake level.
class pauseDialogOnALevel : public ::testing::Test, protected testing_support::PlayFixture {
 protected:
  // A failed assertion here keeps the test body from running without storage.
  void SetUp() override { ASSERT_TRUE(context.openStorage(folder.path())); }
  testing_support::TempFolder folder;
};

TEST_F(pauseDialogOnALevel, theStoredSolutionMovesOnlyWhatMayMove) {
  ASSERT_TRUE(context.levelLoader.loadLevel(1, "1-1", levelGroup));
  context.gameConfiguration.runtimeConfiguration.currentLevel = "1-1";
  context.databaseHelper.setOrUpdateSolution("1-1", "id:2;x:1;y:1,id:3;x:7;y:7;angle:30,id:1;x:32;y:64");
  // No level is passed, so the dialog works on the one that was loaded.
  PauseDialog& dialog = PauseDialog::createNew(app.stage().scenes(), context);
  EXPECT_FALSE(dialog.loadButton()->isDisabled());
  app.input().touch(0, TouchPhase::BEGAN, X, LOAD_Y, 0);
  app.input().touch(0, TouchPhase::ENDED, X, LOAD_Y, 0);
  app.input().touch(0, TouchPhase::BEGAN, YES_X, YES_Y, 0);
  app.input().touch(0, TouchPhase::ENDED, YES_X, YES_Y, 0);
  EXPECT_FALSE(dialog.isOpen());
  // Block 2 does not appear among the movable blocks, and block 3 takes the angle 30 but not the
  // position 7,7. Of the two blocks with id 1, the one stored entry places the first at 32,64; the
  // other stands at 48,240, which the stored text does not mention.
  EXPECT_EQ(context.levelLoader.getSerializedBlockPosition(), "id:1;x:32;y:64,id:1;x:48;y:240,angle:30;id:3");
}

}  // namespace
