/*
 * Runs the pause menu: resume, load the stored solution, toggle the sound, load the designer's
 * solution, or quit to the level selection. Both loads go through one confirmation box, and only
 * its "confirmed" event leads to loadConfirmed, which replaces the blocks. Resume, quit, a
 * finished load and the back key all end in close, which also takes down an open box. The level id
 * is read once, at construction, and serves for every database lookup.
 */
#include "screens/pauseDialog.hpp"

#include "core/context.hpp"
#include "play/levelLoaderSolutions.hpp"
#include "play/levelSolutions.hpp"
#include "play/solutionEntries.hpp"
#include "screens/confirmDialog.hpp"
#include "screens/soundToggle.hpp"

namespace game {
namespace {

const ButtonSheetConfig SHEET{"gfx/bt_pause_menu.png", 242, 40, 484, 240};
constexpr float BUTTON_X = 160;
constexpr float DISABLED_ALPHA = 0.5f;

Button& addButton(ButtonSheet& sheet, engine::Group& dialog, int firstFrame, int frameCount,
                  bool isTwoState, float y) {
  Button& button = sheet.createButton(dialog, firstFrame, frameCount, isTwoState);
  button.setPosition(BUTTON_X, y);
  return button;
}

void onClicked(Button& button, std::function<void()> action) {
  button.events().addListener("clicked", button.ownerId(), [action = std::move(action)](const engine::Event&) {
    action();
    return false;
  });
}

}  // namespace

PauseDialog& PauseDialog::createNew(engine::Group& parent, Context& context) {
  auto own = std::make_unique<LevelLoaderSolutions>(context.levelLoader);
  // The reference is taken before the pointer is moved. Moving a unique_ptr leaves the object
  // where it is, so the reference still fits once the dialog owns it.
  LevelSolutions& level = *own;
  return parent.emplace<PauseDialog>(context, std::move(own), level);
}

PauseDialog& PauseDialog::createNew(engine::Group& parent, Context& context, LevelSolutions& level) {
  // Nothing is owned here: the caller's level has to outlive the dialog.
  return parent.emplace<PauseDialog>(context, nullptr, level);
}

PauseDialog::PauseDialog(Context& context, std::unique_ptr<LevelSolutions> ownLevel, LevelSolutions& level)
    : ModalDialog(context.modalDialogs, true, BACKGROUND_ALPHA),
      context(context),
      ownLevel(std::move(ownLevel)),
      level(level),
      levelId(context.gameConfiguration.runtimeConfiguration.currentLevel),
      buttonSprite(context.app, SHEET),
      backKey(context.app.runtime(), [this] {
        // The back key peels off one layer at a time: the first press closes an open confirmation,
        // the next one the menu.
        if (box) closeConfirmation();
        else close();
      }) {
  // Each button names its first frame and its number of frames: resume has 1 and 2, load 3 and 4,
  // sound 5 and 6, quit 9 and 10, and solution only 11. The rows are 56 apart, from 130 down to
  // 354.
  Button& resume = addButton(buttonSprite, *this, 1, 2, true, 130);
  Button& load = addButton(buttonSprite, *this, 3, 2, true, 186);
  Button& sound = addButton(buttonSprite, *this, 5, 2, false, 242);
  Button& solution = addButton(buttonSprite, *this, 11, 1, false, 298);
  Button& quit = addButton(buttonSprite, *this, 9, 2, true, 354);
  buttonContinue = resume;
  buttonLoad = load;
  buttonSoundToggle = sound;
  buttonSolution = solution;
  buttonQuit = quit;

  // Loading needs both a current level and a saved game for it.
  if (!levelId || !context.databaseHelper.hasSavedGames(*levelId)) load.disable();
  makeSoundToggle(sound, context.databaseHelper);
  // A one-frame button has no disabled frame: it only dims.
  solutionDisabled = !level.editorSolution().has_value();
  if (solutionDisabled) solution.setAlpha(DISABLED_ALPHA);

  onClicked(resume, [this] { close(); });
  backKey.listen();
  onClicked(load, [this] { askToLoad("gfx/confirm_load.png", Source::STORED); });
  onClicked(quit, [this] {
    // Fetched before close, because the owner may remove the dialog as it closes, and its members
    // must not be used after that.
    engine::EventDispatcher& bus = this->context.app.runtime();
    close();
    bus.dispatch(engine::Event("onSelectLevel"));
  });
  solution.events().addListener("touch", solution.ownerId(), [this](const engine::Event& touch) {
    // The button is only dimmed, not disabled, so the handler itself has to refuse the touch.
    // Phases other than "ended" are passed on as unhandled.
    if (solutionDisabled || touch.getText("phase") != "ended") return false;
    askToLoad("gfx/confirm_load_solution.png", Source::DESIGNER);
    return true;
  });
}

ConfirmDialog* PauseDialog::confirmation() const { return box.get(); }

void PauseDialog::askToLoad(std::string_view picture, Source source) {
  // One box at a time: further requests are ignored until closeConfirmation has cleared it.
  if (box) return;
  ConfirmDialog& confirm = ConfirmDialog::openStandard(*this, context.modalDialogs, context.tools, picture);
  box = confirm;
  confirm.events().addListener("cancelled", ownerId(), [this](const engine::Event&) {
    closeConfirmation();
    return false;
  });
  confirm.events().addListener("confirmed", ownerId(), [this, source](const engine::Event&) {
    loadConfirmed(source);
    return false;
  });
}

void PauseDialog::closeConfirmation() {
  ConfirmDialog* confirm = box.get();
  if (!confirm) return;
  // Cleared before the box closes, so a call that comes back in while it is closing returns at
  // once.
  box.reset();
  confirm->close();
  confirm->removeFromParent();
}

std::optional<std::string> PauseDialog::solutionText(Source source) const {
  // The designer's solution comes from the level object and needs no level id; the stored one is
  // looked up by id, so without an id there is none.
  if (source == Source::DESIGNER) return level.editorSolution();
  if (!levelId) return std::nullopt;
  return context.databaseHelper.getLevelSolution(*levelId);
}

void PauseDialog::loadConfirmed(Source source) {
  const std::string which = source == Source::STORED ? "stored" : "designer's";
  // The entries are worked out before anything is announced. If there are none, only the
  // confirmation closes: no "onRetry" is sent, the blocks stay as they are and the menu remains
  // open.
  const auto entries = entriesToLayOut(solutionText(source), level,
                                       "pause: the " + which + " solution of level " + levelId.value_or("?"));
  if (!entries) {
    closeConfirmation();
    return;
  }
  // The close below lets the owner remove this dialog: keep what comes after off its members.
  engine::EventDispatcher& bus = context.app.runtime();
  LevelSolutions& target = level;
  bus.dispatch(engine::Event("onRetry"));
  closeConfirmation();
  close();
  target.setBlockPosition(*entries);
  bus.dispatch(engine::Event("loadingSolution"));
}

void PauseDialog::close() {
  // A second call does nothing, so the paths that end here need not check first.
  if (!isOpen()) return;
  backKey.stop();
  closeConfirmation();
  for (const auto& button : {buttonContinue, buttonLoad, buttonSoundToggle, buttonSolution, buttonQuit}) {
    if (Button* shown = button.get()) shown->destroy();
  }
  // The base comes last because it announces "dialogClosed", and by then the back key, the box and
  // the buttons have to be gone.
  ModalDialog::close();
}

}  // namespace game
