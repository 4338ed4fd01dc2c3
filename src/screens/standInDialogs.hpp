// Plain stand-ins for the end-of-level and pause dialogs, with the operations the game controller
// calls, until the real dialogs land: labelled boxes that send the real dialogs' bus events.
// Neither counts the score up, posts it or opens the rating prompt.
#pragma once

#include "engine/display/geometry.hpp"
#include "engine/events/event.hpp"
#include "screens/modalDialog.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Group;
class Text;
}  // namespace engine

namespace game {

class PlayScore;

struct EndLevelInfos {
  std::string levelId;
  double score = 0;
  double previousHighScore = 0;  // none counts as 0
  int stars = 0;
  bool lastOfWorld = false;
  std::string meta;  // the arrangement, "_" and the stars
};

class StandInEndLevelDialog {
 public:
  static constexpr float BUTTON_REACH = 30;

  // Builds the hidden group: score, stars, and the levels, retry and next buttons.
  void setInfos(std::string levelId, const PlayScore& score, std::optional<double> previousHighScore,
                int stars, bool lastOfWorld, std::string meta);
  // The group setInfos made, for the caller to insert; null before setInfos or once taken.
  std::unique_ptr<engine::Group> takeDisplayGroup();
  void show();
  // Harmless when no dialog is built.
  void close();

  bool isBuilt() const { return group.get() != nullptr; }
  const std::optional<EndLevelInfos>& infos() const { return current; }
  // The buttons' centres, in the order levels, retry, next.
  static const std::vector<engine::Point>& buttonCentres();

 private:
  bool onTouch(const engine::Event& touch);

  std::unique_ptr<engine::Group> pending;
  engine::Ref<engine::Group> group;
  std::optional<EndLevelInfos> current;
};

// A button closes the dialog, then sends its answer. Continue closes the pause dialog; Quit closes it and then sends "onSelectLevel".
class StandInPauseDialog : public ModalDialog {
 public:
  static constexpr double DIM_ALPHA = 125;

  static StandInPauseDialog& createNew(engine::Group& parent, ModalDialogs& dialogs);

  explicit StandInPauseDialog(ModalDialogs& dialogs);
  void pressContinue();
  void pressQuit();

 private:
  bool onButtonTouch(const engine::Event& touch, bool quit);
};

}  // namespace game
