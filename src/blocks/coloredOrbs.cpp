/*
 * Turns a ball's contact with an orb into a gravity change, and for red also into a delayed return
 * to normal. onCollision announces the colour on the runtime bus, then handleEffect sets the
 * gravity and, for red, queues endRedEffect in the postponed events. Gravity belongs to the shared
 * physics world, so the last orb to write it wins. eventId ties the queued return to this orb,
 * which pauses, resumes or removes it.
 */
#include "blocks/coloredOrbs.hpp"

#include "blocks/playerController.hpp"
#include "core/context.hpp"
#include "engine/core/log.hpp"
#include "engine/json/values.hpp"

#include <nlohmann/json.hpp>

#include <array>

namespace game {

namespace {

constexpr std::array<std::string_view, 4> PAUSING = {"enterCanon", "teleportEnter", "exitCanon", "teleportExit"};
constexpr double BURST_DELAY_MS = 1;

void setGravity(Context& context, double downwards) {
  context.physics.setGravity({0, static_cast<float>(downwards)});
}

}  // namespace

// Matches exactly, so "Red" or the empty default gives nullopt, and such an orb ignores contacts.
std::optional<OrbColor> orbColorNamed(std::string_view name) {
  if (name == "green") return OrbColor::GREEN;
  if (name == "blue") return OrbColor::BLUE;
  if (name == "red") return OrbColor::RED;
  return std::nullopt;
}

double gravityOf(OrbColor color) {
  constexpr double G = GameConfiguration::GRAVITY_FORCE;
  switch (color) {
    case OrbColor::GREEN: return G - 20;
    case OrbColor::BLUE: return G + 30;
    // The negative factor reverses the pull at four fifths of its strength: a G of 100 would give
    // -80.
    case OrbColor::RED: return -0.8 * G;
  }
  return G;
}

ColoredOrbs::ColoredOrbs(Context& context, const nlohmann::json& conf, engine::Group* parent)
    : Pickable(context, conf, parent),
      colorName(engine::json::getString(conf, "colorName", "")) {
  color = orbColorNamed(colorName);
  if (!color) engine::log::warn("coloured orb: no colour '{}'; the orb does nothing", colorName);
  for (const std::string_view name : PAUSING) context.app.runtime().addListener(name, *this);
}

void ColoredOrbs::onCollision(BlockObject&, BlockObject& ball) {
  // A second contact before the burst is the same passage.
  if (burst || !color) return;
  burst = true;
  context.app.timers().performWithDelay(ownerId(), BURST_DELAY_MS, [this] { blow(); });
  context.app.runtime().dispatch(engine::Event("colorChanged").set("colorName", colorName));
  handleEffect(ball, *color);
}

void ColoredOrbs::handleEffect(BlockObject& ball, OrbColor effect) {
  setGravity(context, gravityOf(effect));
  if (effect != OrbColor::RED) return;
  // Drops this orb's earlier countdown, so a new red effect gets its full 60 frames.
  if (eventId.isValid()) context.postponnedEvent.removeEvent(eventId);
  const engine::Ref<engine::Owner> held(ball);
  eventId = context.postponnedEvent.addEvent(ownerId(), [this, held] { endRedEffect(held); }, RED_FRAMES);
}

void ColoredOrbs::endRedEffect(const engine::Ref<engine::Owner>& held) {
  eventId = {};
  const auto* ball = dynamic_cast<const Ball*>(held.get());
  // A ball that has since changed colour keeps its new gravity; if the ball is gone, gravity still
  // returns to normal.
  if (ball && ball->color != "red") return;
  setGravity(context, GameConfiguration::GRAVITY_FORCE);
  context.app.runtime().dispatch(engine::Event("colorChanged").set("colorName", "idle"));
}

bool ColoredOrbs::isRedReturnPending() const { return context.postponnedEvent.isPending(eventId); }

void ColoredOrbs::onStart() { setGravity(context, GameConfiguration::GRAVITY_FORCE); }

void ColoredOrbs::endPlay() {
  burst = false;
  Pickable::endPlay();
}

bool ColoredOrbs::onOtherEvent(const engine::Event& event) {
  // Without a queued return there is nothing to pause or resume.
  if (!isRedReturnPending()) return false;
  if (event.name == "enterCanon" || event.name == "teleportEnter") {
    context.postponnedEvent.pauseEvent(eventId);
  } else if (event.name == "exitCanon" || event.name == "teleportExit") {
    context.postponnedEvent.resumeEvent(eventId);
  }
  return false;
}

void ColoredOrbs::destroy() {
  if (isDestroyed()) return;
  // The queued callback captures this, so it is removed before the orb goes.
  if (eventId.isValid()) context.postponnedEvent.removeEvent(eventId);
  eventId = {};
  Pickable::destroy();
}

}  // namespace game
