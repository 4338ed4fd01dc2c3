// The sound switch of the pause and option dialogs: a one-state button whose first frame means
// sound on and second frame sound off. A touch that ends on it flips the stored mute setting,
// which the storage announces to the sound handler; it plays no button sound.
#pragma once

namespace game {

class Button;
class DatabaseHelper;

// Shows the stored setting and takes every touch on the button from now on.
void makeSoundToggle(Button& button, DatabaseHelper& database);

}  // namespace game
