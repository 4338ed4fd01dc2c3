/*
 * Gates an orb's pick on how many orbs the try has already counted. setConfig stores the number
 * and draws it, acceptsContact compares it with the controller's count, and a pick or a respawn
 * just hides or shows the drawn text.
 */
#include "blocks/sortedPickable.hpp"

#include "core/context.hpp"

#include <nlohmann/json.hpp>

#include <cmath>

namespace game {

namespace {

FontConfiguration orderFont() {
  FontConfiguration font;
  font.fontName = "gfx/sorted_orbs.png";
  font.fontWidth = 25;
  font.fontHeight = 25;
  font.width = 125;
  font.height = 50;
  font.charOrder = "0123456789";
  font.fontSpace = 22;
  font.centerAlign = true;
  return font;
}

}  // namespace

SortedPickable::SortedPickable(Context& context, const nlohmann::json& conf, engine::Group* parent)
    : OrbWrapper(context, conf, parent), font(context.fonts.newFont(orderFont())) {}

bool SortedPickable::setConfig(const nlohmann::json& value) {
  if (!value.is_number()) return false;
  nb = static_cast<int>(std::lround(value.get<double>()));
  // The old text goes first, so a second call does not leave two numbers on the orb.
  if (auto* old = written.get()) old->removeFromParent();
  if (auto* shown = group()) written = font->write(*shown, nb, 0, -NUMBER_ABOVE);
  return true;
}

bool SortedPickable::acceptsContact() const {
  const int pickedSoFar = context.playPorts.controller ? context.playPorts.controller->getNbPickedItem() : 0;
  // With nb 3, two earlier picks are enough; nb 0 or 1 passes even at count 0.
  return pickedSoFar >= nb - 1;
}

void SortedPickable::picked() {
  if (auto* text = written.get()) text->setVisible(false);
}

void SortedPickable::respawn() {
  OrbWrapper::respawn();
  if (auto* text = written.get()) text->setVisible(true);
}

void SortedPickable::destroy() {
  font.reset();
  OrbWrapper::destroy();
}

}  // namespace game
