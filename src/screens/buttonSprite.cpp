/*
 * Stacks a button's frames as images in one group and shows one of them by switching visibility. A
 * two-state button listens to its own touches: a press takes that finger's focus, and the end of
 * the press restores frame 1, dispatches "clicked" and then asks the runtime for the click sound.
 * Other buttons change only through enable() and disable(). ButtonSheet works out the sheet once
 * and hands it to the buttons it creates.
 */
#include "screens/buttonSprite.hpp"

#include "engine/app/app.hpp"

namespace game {
namespace {

constexpr float DISABLED_ALPHA = 0.5f;

}  // namespace

Button::Button(engine::App& app, const engine::ImageSheet& sheet, int firstFrame, int frameCount,
               bool isTwoState)
    : app(app), twoState(isTwoState) {
  for (int i = 0; i < frameCount; ++i) {
    auto& image = emplace<engine::Image>(sheet, firstFrame + i);
    image.setVisible(i == 0);
    frames.emplace_back(image);
  }
  if (twoState) {
    events().addListener("touch", ownerId(), [this](const engine::Event& touch) { return onTouch(touch); });
  }
}

void Button::showFrame(int number) {
  shown = number;
  // Frame numbers start at 1 and the vector at 0, so index 0 is frame 1; a number past the last
  // frame hides them all.
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (auto* image = frames[i].get()) image->setVisible(static_cast<int>(i) + 1 == number);
  }
}

void Button::disable() {
  disabled = true;
  if (twoState) setAlpha(DISABLED_ALPHA);
  showFrame(2);
}

void Button::enable() {
  disabled = false;
  showFrame(1);
  setAlpha(1);
}

// Leaving the display ends the touch handling with every other registration of the button.
void Button::destroy() { removeFromParent(); }

bool Button::onTouch(const engine::Event& touch) {
  // Left unclaimed, so that it goes on to whatever lies beneath (in a dialog, its group).
  if (disabled) return false;
  const std::string phase = touch.getText("phase");
  const int finger = static_cast<int>(touch.getNumber("id"));
  if (phase == "began") {
    app.input().setFocus(this, finger);
    touchStart = true;
    showFrame(2);
  } else if (phase == "ended" || phase == "cancelled") {
    if (touchStart) {
      showFrame(1);
      touchStart = false;
      dispatchEvent(engine::Event("clicked"));
      engine::Event sound("playSound");
      sound.set("sound", "UIbuttonPushed");
      app.runtime().dispatch(sound);
    }
    app.input().setFocus(nullptr, finger);
  }
  return true;
}

ButtonSheet::ButtonSheet(engine::App& app, const ButtonSheetConfig& config) : app(app) {
  imageSheet.picture = config.spriteFileName;
  imageSheet.frameWidth = config.frameWidth;
  imageSheet.frameHeight = config.frameHeight;
  if (config.frameWidth > 0 && config.frameHeight > 0) {
    // Partial frames are dropped: a 130 by 64 picture with 64 by 32 frames gives 2 * 2 = 4.
    imageSheet.numFrames = (config.width / config.frameWidth) * (config.height / config.frameHeight);
  }
}

Button& ButtonSheet::createButton(engine::Group& parent, int firstFrame, int frameCount,
                                  bool isTwoState) {
  return parent.emplace<Button>(app, imageSheet, firstFrame, frameCount, isTwoState);
}

}  // namespace game
