/*
 * Wraps an orb in a group that carries the body, so that derived kinds can decide when a contact
 * counts. Contacts on the group pass through acceptsContact() to the inner orb, which runs the
 * pick test and reports back with "picked" on its own view. The group must exist first, since the
 * orb is built into it.
 */
#include "blocks/orbWrapper.hpp"

#include "core/context.hpp"
#include "engine/core/log.hpp"
#include "engine/json/values.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/bodyElementsJson.hpp"
#include "engine/physics/physics.hpp"

#include <nlohmann/json.hpp>

namespace game {

namespace json = engine::json;

OrbWrapper::OrbWrapper(Context& context, const nlohmann::json& conf, engine::Group* parent)
    : BlockObject(context) {
  auto& shown = (parent ? *parent : context.app.stage().scenes()).emplace<engine::Group>();
  attach(shown);
  // Only the address is kept, so the configuration must outlive the wrapper.
  configuration = &conf;
  context.tools.setConfiguration(shown, conf);
  pickable = std::make_unique<Pickable>(context, conf, &shown, true);
  if (const auto* options = json::find(conf, "physicsOptions")) {
    auto elements = engine::parseBodyElements(*options);
    if (elements && !elements->empty()) {
      engine::BodyDef def;
      def.type = engine::parseBodyType(json::getString(conf, "bodyType", "static")).value_or(engine::BodyType::STATIC);
      // Only the first parsed element is used, forced to be a sensor so the ball passes through.
      // Absent options or an empty list leave the group without a body and without a warning.
      def.elements = {elements->front()};
      def.elements.front().isSensor = true;
      def.name = json::getString(conf, "spriteSheetName", "orb");
      context.physics.addBody(shown, def);
    } else if (!elements) {
      engine::log::warn("orb: physicsOptions: {}", elements.error());
    }
  }
  copyRadii(conf, true);
  shown.events().addListener("collision", ownerId(), [this](const engine::Event& e) {
    // Passing the wrapper as receiver makes the pick test measure the wrapper's place and outer
    // radius, and names it in "pickedItem".
    if (acceptsContact()) pickable->collision(e, *this);
    return false;
  });
  if (auto* inner = pickable->view()) {
    inner->events().addListener("picked", ownerId(), [this](const engine::Event&) {
      picked();
      return false;
    });
  }
  context.app.runtime().addListener("onStart", *this);
}

void OrbWrapper::shoot(engine::DisplayObject& emitter) {
  if (auto* shown = view()) pickable->shootFrom(emitter, *shown);
}

void OrbWrapper::onStart() {
  auto* shown = view();
  if (!shown) return;
  const engine::Point at = centreOf(*shown);
  // A wrapped orb does not listen to "onStart" itself, so its text and blow-up get their places
  // here.
  pickable->setTextPosition(at);
  pickable->setBlowPosition(at);
}

void OrbWrapper::setBodyActive(bool on) {
  if (auto* shown = view()) {
    if (auto* body = engine::Body::of(*shown)) body->setActive(on);
  }
}

void OrbWrapper::destroy() {
  if (isDestroyed()) return;
  // The orb's text and blow-up sprites stand in the stage's scenes, outside this group, so the orb
  // has to remove them itself.
  pickable->destroy();
  BlockObject::destroy();
}

}  // namespace game
