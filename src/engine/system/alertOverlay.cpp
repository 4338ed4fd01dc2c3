/*
 * Builds the overlay as one Group, adding the dimmer, the panel, the two texts and then the
 * buttons. The texts are measured first, because the place of the buttons and the height of the
 * panel follow from their heights; one common shift then centres the whole. Each button's touch
 * listener keeps pointers into the group and its own copy of the callback, so a choice goes
 * straight from the listener to `chosen`. The caller owns the returned group and has to put it on
 * the stage.
 */
#include "engine/system/alertOverlay.hpp"

#include "engine/display/group.hpp"
#include "engine/display/shapes.hpp"
#include "engine/display/stage.hpp"
#include "engine/display/text.hpp"
#include "engine/input/input.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace engine::system {
namespace {

constexpr float PANEL_WIDTH = 270;
constexpr float PADDING = 16;
constexpr float GAP = 8;
// 270 - 2 * 16 = 238, the width for wrapped text and also for the whole button row.
constexpr float TEXT_WIDTH = PANEL_WIDTH - 2 * PADDING;
constexpr float BUTTON_HEIGHT = 40;
constexpr float CORNER = 10;
constexpr const char* TITLE_FONT = "Neuropol";
constexpr const char* BODY_FONT = "Arial";
constexpr float LABEL_SIZE = 16;

const Color DIMMER = {0, 0, 0, 0.45f};
const Color PANEL = Color::rgb255(242, 242, 246);
const Color TITLE = Color::rgb255(20, 20, 24);
const Color MESSAGE = Color::rgb255(60, 60, 66);
const Color BUTTON = Color::rgb255(222, 224, 232);
const Color BUTTON_PRESSED = Color::rgb255(190, 196, 214);
const Color BUTTON_LABEL = Color::rgb255(20, 100, 220);

// The anchor is the middle of the top edge, so `top` is where the text begins and y() + height()
// is where it ends. The layout below relies on this to stack one item under another.
Text& addText(Group& overlay, const std::string& content, const char* font, float size,
              Color color, float top) {
  auto& text = overlay.emplace<Text>(content, font, size, TEXT_WIDTH);
  text.setAnchor(0.5f, 0);
  text.setPosition(CONTENT_WIDTH / 2, top);
  text.setColor(color);
  return text;
}

void addButton(Group& overlay, Input& input, const std::string& label, int index, Bounds place,
               const std::function<void(int)>& chosen) {
  auto& button = overlay.emplace<Rect>(place.width(), place.height(), CORNER / 2);
  button.setPosition((place.xMin + place.xMax) / 2, (place.yMin + place.yMax) / 2);
  button.fill = BUTTON;
  auto& text = overlay.emplace<Text>(label, BODY_FONT, LABEL_SIZE);
  text.setPosition(button.x(), button.y());
  text.setColor(BUTTON_LABEL);

  Rect* pressed = &button;
  Group* whole = &overlay;
  // The listener copies `chosen`, the index and the two pointers but holds `input` by reference,
  // so the Input must outlive the overlay.
  button.events().addListener("touch", button.ownerId(), [=, &input](const Event& event) {
    const std::string phase = event.getText("phase");
    const int finger = static_cast<int>(event.getNumber("id"));
    if (phase == "began") {
      input.setFocus(pressed, finger);
      pressed->fill = BUTTON_PRESSED;
      return true;
    }
    // Other phases are swallowed without a change, so a button keeps its pressed colour while the
    // finger slides off it.
    if (phase != "ended" && phase != "cancelled") return true;
    input.setFocus(nullptr, finger);
    pressed->fill = BUTTON;
    const Point at{static_cast<float>(event.getNumber("x")), static_cast<float>(event.getNumber("y"))};
    // A cancelled touch, or a finger lifted elsewhere, only restores the button; the alert stays
    // up for another try.
    if (phase == "ended" && pressed->contentBounds().contains(at)) {
      whole->removeFromParent();  // ends every listener of the overlay: one choice only
      chosen(index);
    }
    return true;
  });
}

// Two buttons share a row only when both labels fit on one line of half the width.
bool fitsInOneRow(const std::vector<std::string>& labels, float buttonWidth) {
  if (labels.size() > 2) return false;
  return std::ranges::all_of(labels, [&](const std::string& label) {
    // GAP stays free on each side of a label. Two buttons are (238 - 8) / 2 = 115 wide, so each
    // label may take 99.
    return Text(label, BODY_FONT, LABEL_SIZE).width() <= buttonWidth - 2 * GAP;
  });
}

}  // namespace

std::unique_ptr<Group> makeAlertOverlay(const Alert& alert, Input& input,
                                        std::function<void(int)> chosen) {
  auto overlay = std::make_unique<Group>();
  auto& dimmer = overlay->emplace<Rect>(CONTENT_WIDTH, CONTENT_HEIGHT);
  dimmer.setPosition(CONTENT_WIDTH / 2, CONTENT_HEIGHT / 2);
  dimmer.fill = DIMMER;
  // The alert is modal: nothing below it hears a touch.
  dimmer.events().addListener("touch", dimmer.ownerId(), [](const Event&) { return true; });

  // The height is 0 until the texts are measured, but the panel is added now so that it comes
  // before them in the group.
  auto& panel = overlay->emplace<Rect>(PANEL_WIDTH, 0, CORNER);
  panel.fill = PANEL;
  // Laid out from the top of the screen, then moved to its middle.
  Text& title = addText(*overlay, alert.title, TITLE_FONT, 17, TITLE, PADDING);
  Text& message =
      addText(*overlay, alert.message, BODY_FONT, 14, MESSAGE, title.y() + title.height() + GAP);

  // There must be at least one button: with none, `count - 1` would wrap around and the division
  // would be by zero. Alerts::show() sees to this.
  const auto count = alert.buttons.size();
  const float rowWidth = (TEXT_WIDTH - GAP * static_cast<float>(count - 1)) / static_cast<float>(count);
  const bool stacked = !fitsInOneRow(alert.buttons, rowWidth);
  const float buttonWidth = stacked ? TEXT_WIDTH : rowWidth;
  const float buttonsTop = message.y() + message.height() + PADDING;
  const float left = (CONTENT_WIDTH - TEXT_WIDTH) / 2;
  const std::size_t rows = stacked ? count : 1;
  // Each row counts its button and a gap, less the gap after the last: three rows take 3 * 48 - 8
  // = 136. Since the layout starts at 0, the bottom edge is also the height.
  const float panelHeight = buttonsTop + static_cast<float>(rows) * (BUTTON_HEIGHT + GAP) - GAP + PADDING;
  // Negative when the panel is taller than the screen; it then sticks out equally at both ends.
  const float shift = (CONTENT_HEIGHT - panelHeight) / 2;

  panel.setHeight(panelHeight);
  panel.setPosition(CONTENT_WIDTH / 2, shift + panelHeight / 2);
  title.translate(0, shift);
  message.translate(0, shift);
  for (std::size_t i = 0; i < count; ++i) {
    const float x = stacked ? left : left + static_cast<float>(i) * (buttonWidth + GAP);
    const float y = shift + buttonsTop + (stacked ? static_cast<float>(i) * (BUTTON_HEIGHT + GAP) : 0);
    addButton(*overlay, input, alert.buttons[i], static_cast<int>(i) + 1,
              Bounds::ofRect(x, y, buttonWidth, BUTTON_HEIGHT), chosen);
  }
  return overlay;
}

}  // namespace engine::system
