// The pause menu over a level: continue, the player's or the designer's solution, sound, quit.
// A confirmed load always goes: "onRetry", the box closes, the dialog closes, the blocks are
// laid out, "loadingSolution". The back key (Escape) closes the confirmation box when one is
// open, else resumes as the continue button does.
#pragma once

#include "play/levelSolutions.hpp"
#include "screens/buttonSprite.hpp"
#include "screens/modalDialog.hpp"
#include "ui/backKey.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class ConfirmDialog;
class Context;

class PauseDialog : public ModalDialog {
 public:
  static constexpr double BACKGROUND_ALPHA = 125;

  // Opens the dialog inside `parent` over the level loader's level; its "dialogClosed" tells
  // the owner to remove it.
  static PauseDialog& createNew(engine::Group& parent, Context& context);
  static PauseDialog& createNew(engine::Group& parent, Context& context, LevelSolutions& level);

  PauseDialog(Context& context, std::unique_ptr<LevelSolutions> ownLevel, LevelSolutions& level);

  void close() override;

  // Null once the dialog is closed.
  Button* continueButton() const { return buttonContinue.get(); }
  Button* loadButton() const { return buttonLoad.get(); }
  Button* soundButton() const { return buttonSoundToggle.get(); }
  Button* solutionButton() const { return buttonSolution.get(); }
  Button* quitButton() const { return buttonQuit.get(); }
  bool isSolutionDisabled() const { return solutionDisabled; }
  ConfirmDialog* confirmation() const;

 private:
  enum class Source { STORED, DESIGNER };

  void askToLoad(std::string_view picture, Source source);
  void closeConfirmation();
  void loadConfirmed(Source source);
  std::optional<std::string> solutionText(Source source) const;

  Context& context;
  std::unique_ptr<LevelSolutions> ownLevel;
  LevelSolutions& level;
  std::optional<std::string> levelId;
  ButtonSheet buttonSprite;
  engine::Ref<Button> buttonContinue;
  engine::Ref<Button> buttonLoad;
  engine::Ref<Button> buttonSoundToggle;
  engine::Ref<Button> buttonSolution;
  engine::Ref<Button> buttonQuit;
  bool solutionDisabled = false;
  engine::Ref<ConfirmDialog> box;
  BackKey backKey;
};

}  // namespace game
