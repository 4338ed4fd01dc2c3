/*
 * Builds two simple dialogs from rectangles and text and turns their touches into bus events. The
 * end-of-level dialog goes through fixed steps: setInfos() builds a hidden group,
 * takeDisplayGroup() hands its ownership to the caller, and show() reveals it through the
 * reference kept in group. Its three buttons share onTouch(), which picks the answer from the
 * button's index and the stored infos. The pause dialog is itself a display object, created inside
 * its parent, and relies on its base class for opening and closing.
 */
#include "screens/standInDialogs.hpp"

#include "core/playServices.hpp"
#include "core/simpleTable.hpp"
#include "engine/app/app.hpp"
#include "engine/display/shapes.hpp"
#include "engine/display/stage.hpp"
#include "engine/display/text.hpp"

#include <array>

namespace game {
namespace {

// The order is shared with buttonCentres() and with the index that onTouch() reads, so all three
// must change together.
constexpr std::array<const char*, 3> END_LABELS = {"Levels", "Retry", "Next"};
constexpr float BUTTON_W = 80;
constexpr float BUTTON_H = 44;

// The label is a sibling of the box, not its child, so moving or removing the returned box alone
// would leave the text behind.
engine::Rect& addButton(engine::Group& parent, engine::Point centre, const std::string& label) {
  auto& button = parent.emplace<engine::Rect>(BUTTON_W, BUTTON_H, 8);
  button.fill = engine::Color::rgb255(40, 110, 200);
  button.setPosition(centre.x, centre.y);
  auto& text = parent.emplace<engine::Text>(label, "Neuropol", 16);
  text.setPosition(centre.x, centre.y);
  return button;
}

void addLine(engine::Group& parent, const std::string& line, float y) {
  auto& text = parent.emplace<engine::Text>(line, "Neuropol", 20);
  text.setPosition(engine::CONTENT_WIDTH / 2, y);
}

}  // namespace

const std::vector<engine::Point>& StandInEndLevelDialog::buttonCentres() {
  // Centres 90 apart leave a gap of 10 between boxes 80 wide.
  static const std::vector<engine::Point> centres = {{70, 340}, {160, 340}, {250, 340}};
  return centres;
}

void StandInEndLevelDialog::setInfos(std::string levelId, const PlayScore& score,
                                     std::optional<double> previousHighScore, int stars,
                                     bool lastOfWorld, std::string meta) {
  // Removes the group of an earlier level first, so two end dialogs never stand on top of each
  // other.
  close();
  current = EndLevelInfos{std::move(levelId), score.getScore(), previousHighScore.value_or(0), stars,
                          lastOfWorld, std::move(meta)};
  pending = std::make_unique<engine::Group>();
  // The reference outlives the hand-over in takeDisplayGroup(), which is how show() and close()
  // still reach the group once the caller owns it.
  group = *pending;
  pending->setVisible(false);
  auto& dim = pending->emplace<engine::Rect>(engine::CONTENT_WIDTH, engine::CONTENT_HEIGHT);
  // Anchored at its top left corner, the rectangle covers the whole content area from the origin.
  dim.setAnchor(0, 0);
  dim.fill = engine::Color::rgb255(0, 0, 0, 160);
  // Takes every touch that reaches the dimmed area, so the game behind the dialog does not react.
  dim.events().addListener("touch", dim.ownerId(), [](const engine::Event&) { return true; });
  // Reads the id from current, because the parameter was moved from above.
  addLine(*pending, "Level " + current->levelId, 150);
  addLine(*pending, "Score " + formatNumber(current->score), 200);
  addLine(*pending, "Stars " + std::to_string(stars) + " / 3", 240);
  for (std::size_t i = 0; i < END_LABELS.size(); ++i) {
    auto& button = addButton(*pending, buttonCentres()[i], END_LABELS[i]);
    button.events().addListener("touch", button.ownerId(), [this, i](const engine::Event& touch) {
      // The event is copied to add the index, which lets one handler serve all three buttons.
      engine::Event index(touch);
      index.set("button", static_cast<int>(i));
      return onTouch(index);
    });
  }
}

std::unique_ptr<engine::Group> StandInEndLevelDialog::takeDisplayGroup() { return std::move(pending); }

void StandInEndLevelDialog::show() {
  engine::Group* shown = group.get();
  if (!shown) return;
  shown->setVisible(true);
  shown->toFront();
  engine::runtime().dispatch(engine::Event("playSound").set("sound", "showEndDialog"));
}

void StandInEndLevelDialog::close() {
  // Drops a group that was never taken; one already inserted is removed through its parent
  // instead. current is kept, so infos() still answers after closing.
  pending.reset();
  if (engine::Group* shown = group.get()) shown->removeFromParent();
  group.reset();
}

bool StandInEndLevelDialog::onTouch(const engine::Event& touch) {
  engine::runtime().dispatch(engine::Event("endDialogClosed"));
  if (touch.getText("phase") != "ended" || !current) return true;
  const int button = static_cast<int>(touch.getNumber("button"));
  // The third button, index 2, leads to the world selection after the last level of a world and to
  // the next level otherwise. The answer is a string literal, so it stays valid after close() has
  // removed the button.
  const char* answer = button == 0   ? "onSelectLevel"
                       : button == 1 ? "onRetry"
                       : current->lastOfWorld ? "onSelectWorld"
                                              : "onNext";
  close();
  engine::runtime().dispatch(engine::Event(answer));
  return true;
}

StandInPauseDialog& StandInPauseDialog::createNew(engine::Group& parent, ModalDialogs& dialogs) {
  return parent.emplace<StandInPauseDialog>(dialogs);
}

StandInPauseDialog::StandInPauseDialog(ModalDialogs& dialogs) : ModalDialog(dialogs, true, DIM_ALPHA) {
  addLine(*this, "Pause", 180);
  auto& resume = addButton(*this, {110, 260}, "Continue");
  resume.events().addListener("touch", resume.ownerId(),
                              [this](const engine::Event& touch) { return onButtonTouch(touch, false); });
  auto& quit = addButton(*this, {210, 260}, "Quit");
  quit.events().addListener("touch", quit.ownerId(),
                            [this](const engine::Event& touch) { return onButtonTouch(touch, true); });
}

void StandInPauseDialog::pressContinue() { close(); }

void StandInPauseDialog::pressQuit() {
  // No member is used after closing, so the event does not depend on the dialog still being there.
  close();
  engine::runtime().dispatch(engine::Event("onSelectLevel"));
}

bool StandInPauseDialog::onButtonTouch(const engine::Event& touch, bool quit) {
  // A touch that ends once the dialog has closed is still taken but does nothing, so a second tap
  // cannot send a second answer.
  if (touch.getText("phase") == "ended" && isOpen()) quit ? pressQuit() : pressContinue();
  return true;
}

}  // namespace game
