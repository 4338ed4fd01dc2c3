// The construction half of Tools: display objects built from configuration tables.
#include "core/tools.hpp"

#include "engine/core/log.hpp"
#include "engine/json/values.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/bodyElementsJson.hpp"
#include "engine/physics/physics.hpp"

#include <nlohmann/json.hpp>

namespace game {
namespace {

namespace json = engine::json;

// A null group means the stage's group of scenes, so an object always gets a parent.
engine::Group& parentOf(engine::App& app, engine::Group* group) {
  return group ? *group : app.stage().scenes();
}

}  // namespace

ConfiguredObject& Tools::record(engine::DisplayObject& object, const nlohmann::json& configuration,
                                ConstructionFlags flags) {
  // Objects can also go away with their parent, without passing through destroyObject, so each
  // registration sweeps out the entries whose owner is dead.
  std::erase_if(records, [](const auto& entry) { return !engine::Owner::isAlive(entry.first); });
  ConfiguredObject& entry = records[object.ownerId()];
  // With noPosition the object stays where it is and no initial coordinates are recorded.
  // Otherwise each axis is handled separately, so a table with only "x" leaves y alone.
  if (!flags.noPosition) {
    if (const auto* x = json::find(configuration, "x"); x && x->is_number()) {
      object.setX(x->get<float>());
      // Read back from the object rather than from the table, so the initial place is what the
      // object itself reports.
      entry.initialX = object.x();
    }
    if (const auto* y = json::find(configuration, "y"); y && y->is_number()) {
      object.setY(y->get<float>());
      entry.initialY = object.y();
    }
  }
  entry.canOverlap = json::getBool(configuration, "canOverlap", true);
  entry.initialConfiguration = &configuration;
  return entry;
}

void Tools::addBody(engine::DisplayObject& object, const nlohmann::json& configuration) {
  const auto* options = json::find(configuration, "physicsOptions");
  if (!options) return;
  // Names the object in the warnings and also becomes the body's name: the image if there is one,
  // else the sheet, else "object".
  const std::string where = json::getString(configuration, "img",
                                            json::getString(configuration, "spriteSheetName", "object"));
  auto elements = engine::parseBodyElements(*options);
  // Unreadable options cost the object its body, not its existence: the caller goes on building
  // it.
  if (!elements) {
    engine::log::warn("{}: physicsOptions: {}", where, elements.error());
    return;
  }
  engine::BodyDef def;
  // The type used when "bodyType" is absent or not a text, and also when it is unknown, which is
  // logged.
  def.type = engine::BodyType::KINEMATIC;
  if (const auto* type = json::find(configuration, "bodyType"); type && type->is_string()) {
    if (const auto parsed = engine::parseBodyType(type->get<std::string>())) {
      def.type = *parsed;
    } else {
      engine::log::warn("{}: unknown bodyType '{}'", where, type->get<std::string>());
    }
  }
  def.elements = std::move(*elements);
  def.name = where;
  physics.addBody(object, def);
}

// Needs the entry filled by record and the object already placed, as the hidden picture copies its
// coordinates and takes its size from the same table. It lives in the stage's top level and so
// does not go away with the object's own group.
void Tools::addPressedPicture(engine::DisplayObject& object, ConfiguredObject& entry) {
  const nlohmann::json& configuration = *entry.initialConfiguration;
  const auto* picture = json::find(configuration, "clickedImage");
  if (!picture || !picture->is_string()) return;
  auto& pressed = app.stage().topLevel().emplace<engine::Image>(
      picture->get<std::string>(), static_cast<float>(json::getNumber(configuration, "width", 0)),
      static_cast<float>(json::getNumber(configuration, "height", 0)));
  pressed.setVisible(false);
  pressed.setPosition(object.x(), object.y());
  entry.clickedImage = pressed;
}

void Tools::listenForTaps(engine::DisplayObject& object, ConfiguredObject& entry) {
  const nlohmann::json& configuration = *entry.initialConfiguration;
  // Either key is enough: a pressed picture needs touches even when no click event is configured.
  if (!json::has(configuration, "onClickEvent") && !json::has(configuration, "clickedImage")) return;
  entry.tapListener = object.events().addListener(
      "touch", object.ownerId(), [this](const engine::Event& touch) { return onTouchHandler(touch); });
}

// In the "event" table, "on" names the event to listen for on the object itself, "dispatch" the
// one to send out, and the optional "filter" limits which partners count. Without "on" nothing is
// registered.
void Tools::listenForCollisions(engine::DisplayObject& object, ConfiguredObject& entry) {
  const auto* relay = json::find(*entry.initialConfiguration, "event");
  if (!relay) return;
  const std::string on = json::getString(*relay, "on", "");
  if (on.empty()) return;
  // The raw pointer can be captured because the listener is registered under the object's own id
  // and ends with it.
  engine::DisplayObject* self = &object;
  entry.relayListener = object.events().addListener(on, object.ownerId(), [this, self](const engine::Event& e) {
    relayCollision(*self, e);
    return false;
  });
}

void Tools::relayCollision(engine::DisplayObject& object, const engine::Event& collision) {
  // One contact reports several phases; only its beginning is relayed, so a contact gives one
  // event.
  if (collision.getText("phase") != "began") return;
  const ConfiguredObject* entry = configured(object);
  // Sprites get this table while loading and images through setConfiguration; as long as it is
  // null, nothing is relayed.
  if (!entry || !entry->configuration) return;
  const auto* relay = json::find(*entry->configuration, "event");
  if (!relay) return;
  auto* other = collision.getObjectAs<engine::DisplayObject>("other");
  if (const auto* filter = json::find(*relay, "filter")) {
    // The other object's field is read from its own configuration table.
    const ConfiguredObject* otherEntry = other ? configured(*other) : nullptr;
    const auto* expected = json::find(*filter, "value");
    const std::string property = json::getString(*filter, "property", "");
    const auto* actual = otherEntry && otherEntry->configuration
                             ? json::find(*otherEntry->configuration, property)
                             : nullptr;
    // A filter with property "kind" and value "ball" lets through only partners whose table holds
    // "kind": "ball". A partner that is missing, has no table or lacks the field fails the filter.
    if (!expected || !actual || *expected != *actual) return;
  }
  const std::string name = json::getString(*relay, "dispatch", "");
  if (name.empty()) return;
  // Held as references because the other object may be gone by the time the postponed call runs.
  const engine::Ref<engine::DisplayObject> otherRef(other);
  const engine::Ref<engine::DisplayObject> source(object);
  // One frame later, so that listeners may change bodies.
  postponed.addEvent(object.ownerId(), [this, name, otherRef, source] {
    engine::Event event(name);
    // The other object goes out under two names, "target" and "player"; "source" is the object
    // whose table asked for the relay.
    event.set("target", otherRef.get()).set("player", otherRef.get()).set("source", source.get());
    app.runtime().dispatch(event);
  }, 1);
}

engine::Image& Tools::loadObjectWithConfiguration(const nlohmann::json& configuration, engine::Group* group,
                                                  ConstructionFlags flags) {
  auto& image = parentOf(app, group).emplace<engine::Image>(
      json::getString(configuration, "img", ""), static_cast<float>(json::getNumber(configuration, "width", 0)),
      static_cast<float>(json::getNumber(configuration, "height", 0)));
  // Listeners receive the image before its angle, body and position are set.
  engine::Event loaded("resourceLoaded");
  loaded.set("type", "image").set("id", image.picture()).set("object", image);
  app.runtime().dispatch(loaded);
  if (const auto* angle = json::find(configuration, "angle"); angle && angle->is_number()) {
    image.setRotation(angle->get<float>());
  }
  if (!flags.noBody) addBody(image, configuration);
  // Placing comes after the body, so setX and setY move an object that already has one. The
  // pressed picture and the listeners follow because they read the entry made here.
  ConfiguredObject& entry = record(image, configuration, flags);
  addPressedPicture(image, entry);
  listenForTaps(image, entry);
  // Mirroring comes after the body, so it changes the picture only.
  if (json::getBool(configuration, "flip", false)) image.setXScale(-1);
  listenForCollisions(image, entry);
  return image;
}

engine::SpriteGroup& Tools::loadSpriteWithConfiguration(const nlohmann::json& configuration,
                                                        engine::Group* group, ConstructionFlags flags) {
  // Obtains the sheet's factory; destroySpriteWithConfiguration gives it back by the same name.
  engine::SpriteFactory& factory = sprites.getSpriteFact(json::getString(configuration, "spriteSheetName", ""));
  auto& sprite = parentOf(app, group).add(factory.newSpriteGroup());
  if (const auto* angle = json::find(configuration, "angle"); angle && angle->is_number()) {
    sprite.setRotation(angle->get<float>());
  }
  if (!flags.noBody) addBody(sprite, configuration);
  if (const auto* idle = json::find(configuration, "idleAnimationName"); idle && idle->is_string()) {
    sprite.play(idle->get<std::string>());
  }
  ConfiguredObject& entry = record(sprite, configuration, flags);
  addPressedPicture(sprite, entry);
  if (json::getBool(configuration, "flip", false)) sprite.setXScale(-1);
  listenForTaps(sprite, entry);
  // Set at once for a sprite, so its collisions can be relayed without a call to setConfiguration.
  entry.configuration = &configuration;
  listenForCollisions(sprite, entry);
  return sprite;
}

engine::DisplayObject& Tools::loadConfiguration(const nlohmann::json& configuration, engine::Group* group,
                                                ConstructionFlags flags) {
  // The sheet name decides alone: a table with both "spriteSheetName" and "img" becomes a sprite.
  if (json::has(configuration, "spriteSheetName")) return loadSpriteWithConfiguration(configuration, group, flags);
  return loadObjectWithConfiguration(configuration, group, flags);
}

// Replaces the table read by relayCollision and leaves initialConfiguration as it was. An object
// that was never recorded is ignored.
void Tools::setConfiguration(engine::DisplayObject& object, const nlohmann::json& configuration) {
  if (ConfiguredObject* entry = configured(object)) entry->configuration = &configuration;
}

engine::Text& Tools::loadText(const nlohmann::json& textConfiguration, engine::Group* group) {
  auto& text = parentOf(app, group).emplace<engine::Text>(
      json::getString(textConfiguration, "text", ""), json::getString(textConfiguration, "fontName", ""),
      static_cast<float>(json::getNumber(textConfiguration, "size", 12)));
  text.setPosition(static_cast<float>(json::getNumber(textConfiguration, "x", 0)),
                   static_cast<float>(json::getNumber(textConfiguration, "y", 0)));
  // Fewer than three components leave the text's default colour. A missing fourth, or one that is
  // not a number, counts as 255: [255, 0, 0] is applied as 255, 0, 0, 255.
  if (const auto* color = json::find(textConfiguration, "color"); color && color->is_array() && color->size() >= 3) {
    const auto component = [&](std::size_t i, float fallback) {
      return i < color->size() && (*color)[i].is_number() ? (*color)[i].get<float>() : fallback;
    };
    text.setColor(engine::Color::rgb255(component(0, 255), component(1, 255), component(2, 255), component(3, 255)));
  }
  return text;
}

void Tools::endListening(engine::DisplayObject& object) {
  ConfiguredObject* entry = configured(object);
  if (!entry) return;
  if (entry->relayListener.isValid()) object.events().removeListener(entry->relayListener);
  if (entry->tapListener.isValid()) object.events().removeListener(entry->tapListener);
  // Emptied handles make a second call do nothing, while the record itself stays for
  // destroySpriteWithConfiguration to read.
  entry->relayListener = {};
  entry->tapListener = {};
}

void Tools::destroySpriteWithConfiguration(engine::DisplayObject& object) {
  endListening(object);
  // The sheet is looked up in the initial table, since setConfiguration may have put another one
  // in its place.
  if (const ConfiguredObject* entry = configured(object); entry && entry->initialConfiguration) {
    if (const auto* sheet = json::find(*entry->initialConfiguration, "spriteSheetName"); sheet && sheet->is_string()) {
      sprites.disposeSpriteFact(sheet->get<std::string>());
    }
  }
  // The record goes only after the listeners and the sheet have been looked up in it, and before
  // the object is removed, while its id can still be asked for.
  records.erase(object.ownerId());
  object.removeFromParent();
}

void Tools::destroyObject(engine::DisplayObject& object) {
  // Recorded objects, images included, take the full path; anything else, such as a text from
  // loadText, is just removed from its parent.
  if (configured(object)) {
    destroySpriteWithConfiguration(object);
    return;
  }
  object.removeFromParent();
}

}  // namespace game
