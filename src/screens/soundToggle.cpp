/*
 * Ties a button's enabled state to the stored mute setting, read once at set-up and written on
 * each completed touch.
 */
#include "screens/soundToggle.hpp"

#include "core/databaseHelper.hpp"
#include "screens/buttonSprite.hpp"

namespace game {

void makeSoundToggle(Button& button, DatabaseHelper& database) {
  if (database.isSoundMuted()) button.disable();
  button.events().addListener("touch", button.ownerId(), [&button, &database](const engine::Event& touch) {
    if (touch.getText("phase") != "ended") return true;
    // Disabled stands for muted, so touching an enabled button mutes.
    const bool mute = !button.isDisabled();
    if (mute) {
      button.disable();
    } else {
      button.enable();
    }
    database.setMutedMusic(mute);
    return true;
  });
}

}  // namespace game
