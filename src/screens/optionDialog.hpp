// The options over the title screen: the introduction (the dialog stays open behind it), sound
// on/off, and the credits (the dialog closes first). A scene that is not registered is logged
// and nothing happens.
#pragma once

#include "screens/buttonSprite.hpp"
#include "screens/modalDialog.hpp"

namespace game {

class Context;

class OptionDialog : public ModalDialog {
 public:
  static constexpr double BACKGROUND_ALPHA = 192;
  static constexpr const char* INTRO_SCENE = "introScene";
  static constexpr const char* CREDITS_SCENE = "endGameScene";

  static OptionDialog& createNew(engine::Group& parent, Context& context);

  explicit OptionDialog(Context& context);

  void close() override;

  // Null once the dialog is closed.
  Button* introductionButton() const { return buttonIntroduction.get(); }
  Button* soundButton() const { return buttonSoundToggle.get(); }
  Button* creditButton() const { return buttonCredit.get(); }

 private:
  void showIntroduction();
  void showCredits();
  bool hasScene(const char* name) const;

  Context& context;
  ButtonSheet buttonSprite;
  engine::Ref<Button> buttonIntroduction;
  engine::Ref<Button> buttonSoundToggle;
  engine::Ref<Button> buttonCredit;
};

}  // namespace game
