/*
 * Lays out three buttons on the modal base and ties them to the sound setting and two scene
 * changes. Both changes first ask hasScene, so an unregistered scene leaves the dialog as it was.
 * `close` removes the buttons before the base announces the closing.
 */
#include "screens/optionDialog.hpp"

#include "core/context.hpp"
#include "engine/core/log.hpp"
#include "screens/soundToggle.hpp"

namespace game {
namespace {

// Two columns of 242 and four rows of 40 fill the 484 by 160 sheet; the buttons take frames 1 to 6
// in pairs.
const ButtonSheetConfig SHEET{"gfx/bt_option.png", 242, 40, 484, 160};
constexpr float BUTTON_X = 160;
constexpr double INTRO_FADE_MS = 120;

}  // namespace

OptionDialog& OptionDialog::createNew(engine::Group& parent, Context& context) {
  return parent.emplace<OptionDialog>(context);
}

OptionDialog::OptionDialog(Context& context)
    : ModalDialog(context.modalDialogs, true, BACKGROUND_ALPHA), context(context), buttonSprite(context.app, SHEET) {
  Button& introduction = buttonSprite.createButton(*this, 1, 2, true);
  Button& sound = buttonSprite.createButton(*this, 3, 2, false);
  Button& credit = buttonSprite.createButton(*this, 5, 2, true);
  introduction.setPosition(BUTTON_X, 238);
  sound.setPosition(BUTTON_X, 286);
  credit.setPosition(BUTTON_X, 334);
  buttonIntroduction = introduction;
  buttonSoundToggle = sound;
  buttonCredit = credit;

  makeSoundToggle(sound, context.databaseHelper);
  introduction.events().addListener("clicked", introduction.ownerId(), [this](const engine::Event&) {
    showIntroduction();
    return false;
  });
  credit.events().addListener("clicked", credit.ownerId(), [this](const engine::Event&) {
    showCredits();
    return false;
  });
}

bool OptionDialog::hasScene(const char* name) const {
  if (context.app.scenes().hasScene(name)) return true;
  engine::log::warn("options: no scene '{}' is registered", name);
  return false;
}

// The flag is set after the check, so a missing scene does not leave `forceIntro` behind.
void OptionDialog::showIntroduction() {
  if (!hasScene(INTRO_SCENE)) return;
  context.gameConfiguration.runtimeConfiguration.forceIntro = true;
  context.app.scenes().gotoScene(INTRO_SCENE, {engine::SceneEffect::CROSS_FADE, INTRO_FADE_MS, {}});
}

void OptionDialog::showCredits() {
  if (!hasScene(CREDITS_SCENE)) return;
  // Fetched before `close`, whose "dialogClosed" listeners may remove this dialog; nothing after
  // it reads a member.
  engine::SceneManager& scenes = context.app.scenes();
  close();
  engine::SceneChange change;
  change.params.set("noEnd", true);
  scenes.gotoScene(CREDITS_SCENE, std::move(change));
}

// The base call stays last, since its event may lead the owner to remove the dialog. The guard
// keeps a second call from repeating the teardown.
void OptionDialog::close() {
  if (!isOpen()) return;
  for (const auto& button : {buttonIntroduction, buttonSoundToggle, buttonCredit}) {
    if (Button* shown = button.get()) shown->destroy();
  }
  ModalDialog::close();
}

}  // namespace game
