/*
 * Builds a yes/no box from three display objects, the modal group, its picture and a dark shade,
 * and turns touches into one of two answers. A touch is compared with the zones: while it lasts it
 * moves the shade, and its end sends the answer event. The picture and the shade are children of
 * the parent, not of the box, so closing has to remove them separately.
 */
#include "screens/confirmDialog.hpp"

#include "core/tools.hpp"
#include "engine/display/shapes.hpp"

#include <nlohmann/json.hpp>

namespace game {

ConfirmDialog& ConfirmDialog::open(engine::Group& parent, ModalDialogs& dialogs, Tools& tools,
                                   const nlohmann::json& picture, ConfirmLayout layout) {
  auto& box = parent.emplace<ConfirmDialog>(dialogs, tools, layout);
  // The box keeps its own copy, and the picture must be loaded from that copy: the one
  // openStandard passes in is a local that ends with the call.
  box.pictureConfiguration = std::make_unique<nlohmann::json>(picture);
  box.img = tools.loadObjectWithConfiguration(*box.pictureConfiguration, &parent);
  auto& shade = parent.emplace<engine::Rect>(0.f, 0.f, 10.f);
  shade.fill = {0, 0, 0, PRESSED_ALPHA};
  shade.setVisible(false);
  box.shade = shade;
  return box;
}

ConfirmDialog& ConfirmDialog::openStandard(engine::Group& parent, ModalDialogs& dialogs,
                                           Tools& tools, std::string_view pictureFile) {
  const nlohmann::json picture = {
      {"img", pictureFile}, {"width", 332}, {"height", 152}, {"x", 160}, {"y", 220}};
  return open(parent, dialogs, tools, picture, {STANDARD_YES, STANDARD_NO});
}

ConfirmDialog::ConfirmDialog(ModalDialogs& dialogs, Tools& tools, ConfirmLayout layout)
    : ModalDialog(dialogs, true), tools(tools), zones(layout) {
  touchListener = events().addListener("touch", ownerId(),
                                       [this](const engine::Event& touch) { return onTouch(touch); });
}

// Defined here because the header only forward-declares the JSON type, and deleting the
// configuration needs the full one.
ConfirmDialog::~ConfirmDialog() = default;

bool ConfirmDialog::onTouch(const engine::Event& touch) {
  // Without any zone a touch is consumed but answers nothing; the answer must then come from a
  // call to answer.
  if (!zones.yesRect && !zones.noRect) return true;
  const Box finger{static_cast<float>(touch.getNumber("x")), static_cast<float>(touch.getNumber("y")),
                   TOUCH_SIZE, TOUCH_SIZE};
  const bool yes = zones.yesRect && rectIntersect(finger, *zones.yesRect);
  const std::string phase = touch.getText("phase");
  if (phase == "began" || phase == "moved") {
    // Yes wins if the finger's square meets both zones. In the standard layout they are 40 apart
    // (170 to 210) and the square is 25 wide, so it cannot.
    const bool no = !yes && zones.noRect && rectIntersect(finger, *zones.noRect);
    showPressed(yes ? zones.yesRect : no ? zones.noRect : std::nullopt);
    return true;
  }
  // The shade is cleared before the answer goes out, because a listener may close the box. A phase
  // other than "ended", such as a cancelled touch, clears it without answering.
  showPressed(std::nullopt);
  if (phase == "ended") answer(yes);
  return true;
}

void ConfirmDialog::answer(bool yes) {
  engine::Event answered(yes ? "confirmed" : "cancelled");
  answered.set("dialog", *this);
  dispatchEvent(answered);
}

void ConfirmDialog::showPressed(const std::optional<Box>& zone) {
  engine::Rect* pressed = shade.get();
  if (!pressed) return;
  pressed->setVisible(zone.has_value());
  if (!zone) return;
  pressed->setWidth(zone->w);
  pressed->setHeight(zone->h);
  // Zones are given by their corner and the shade is placed by its centre: STANDARD_YES puts it at
  // (140, 270).
  pressed->setPosition(zone->x + zone->w / 2, zone->y + zone->h / 2);
}

void ConfirmDialog::close() {
  // Makes a second close do nothing.
  if (!isOpen()) return;
  events().removeListener(touchListener);
  // The picture goes while the configuration it reads still exists.
  if (auto* picture = img.get()) tools.destroyObject(*picture);
  img.reset();
  if (auto* pressed = shade.get()) pressed->removeFromParent();
  shade.reset();
  ModalDialog::close();
}

}  // namespace game
