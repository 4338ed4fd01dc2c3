/*
 * Turns touches on configured objects into taps, and offers bars, a white flash and JSON loading
 * as shared services. A tap runs through the object's entry in `records`: the press marks it
 * started, and the release plays the sound, fires the configured event and then tells the object
 * itself. Unhandled touches go another way, from "touch" on the bus to a "clicked" that registered
 * listeners receive. Objects that must survive a callback are held by handles tested before use,
 * since a listener, timer or transition may find them gone.
 */
#include "core/tools.hpp"

#include "engine/core/log.hpp"
#include "engine/display/stage.hpp"
#include "engine/files/folders.hpp"
#include "engine/json/jsonFile.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace game {
namespace {

constexpr float BAR_SIZE_SIDE = 150;
constexpr float BAR_SIZE_TOP = 300;
constexpr float BLINK_OPACITY = 200.f / 255.f;

// "worlds.1.1-12" -> "worlds/1/1-12.json"; nothing unless every part is a plain name.
std::optional<std::string> moduleResource(std::string_view moduleName) {
  std::string resource;
  std::size_t start = 0;
  // Each round takes the part up to the next dot, or up to the end when no dot is left. The test
  // is <= so that an empty last part is still seen: for "a." start reaches 2 with size 2, the part
  // is empty and the name is refused, as are "" and "a..b". For "a", start becomes 2 with size 1
  // and the loop stops.
  while (start <= moduleName.size()) {
    const auto end = std::min(moduleName.find('.', start), moduleName.size());
    const auto part = moduleName.substr(start, end - start);
    const bool plain = !part.empty() && std::all_of(part.begin(), part.end(), [](char c) {
      // The cast matters: isalnum has undefined behaviour for a negative char, which a non-ASCII
      // byte can be.
      return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
    if (!plain) return std::nullopt;
    if (!resource.empty()) resource += '/';
    resource += part;
    start = end + 1;
  }
  return resource + ".json";
}

}  // namespace

Tools::Tools(engine::App& app, engine::Physics& physics, SpriteLoader& sprites,
             PostponnedEvent& postponed)
    : app(app), physics(physics), sprites(sprites), postponed(postponed) {
  // The mirror: every touch that no object handled, repeated on the bus; never handles it.
  app.runtime().addListener("touch", ownerId(), [this](const engine::Event& touch) {
    if (!runtimeTouchActive) return false;
    engine::Event clicked("clicked");
    clicked.set("x", touch.getNumber("x")).set("y", touch.getNumber("y"));
    clicked.set("phase", touch.getText("phase"));
    if (const auto* target = touch.find("target")) clicked.set("target", *target);
    this->app.runtime().dispatch(clicked);
    return false;
  });
}

engine::ListenerId Tools::registerRuntimeTouchEvent(engine::OwnerId owner, engine::ListenerFn listener) {
  return app.runtime().addListener("clicked", owner, std::move(listener));
}

void Tools::unregisterRuntimeTouchEvent(engine::ListenerId listener) { app.runtime().removeListener(listener); }

// The pointer stays valid while other records come and go, because unordered_map never moves its
// elements; erasing this object's own record ends it.
ConfiguredObject* Tools::configured(const engine::DisplayObject& object) {
  const auto found = records.find(object.ownerId());
  return found == records.end() ? nullptr : &found->second;
}

bool Tools::onTouchHandler(const engine::Event& touch) {
  auto* object = touch.getObjectAs<engine::DisplayObject>("target");
  if (!object) return false;
  if (object->alpha() != 1) return true;  // fading in or out: swallow, do nothing
  ConfiguredObject* record = configured(*object);
  if (!record) return false;
  const std::string phase = touch.getText("phase");
  const int finger = static_cast<int>(touch.getNumber("id"));
  engine::Image* pressed = record->clickedImage.get();

  if (phase == "began") {
    record->started = true;
    if (pressed) {
      object->setVisible(false);
      pressed->setVisible(true);
      pressed->toFront();
      // Remembered so that resetState can release the focus of this same touch later.
      record->finger = finger;
      app.input().setFocus(object, finger);
    }
    return false;
  }
  if (phase != "ended" && phase != "cancelled") return false;
  // The pictures are swapped back before the tap is judged, so a cancelled touch restores the
  // object too.
  if (pressed) {
    pressed->setVisible(false);
    object->setVisible(true);
    app.input().setFocus(nullptr, finger);
  }
  // A finger that lifts here without having begun a press on the object is no tap.
  if (phase == "cancelled" || !record->started) return false;

  // Listeners may remove the object: hold it by handle from here on.
  const engine::Ref<engine::DisplayObject> tapped(object);
  // Taken before the first dispatch, because a listener may erase the record; the configuration
  // itself outlives the object, so this reference stays good.
  const nlohmann::json& configuration = *record->initialConfiguration;
  if (const auto sound = configuration.find("sound"); sound != configuration.end() && sound->is_string()) {
    engine::Event request("playSound");
    request.set("sound", sound->get<std::string>());
    app.runtime().dispatch(request);
  }
  // The named event goes out on the bus even if the sound's listeners removed the object; it then
  // simply carries no target.
  if (const auto name = configuration.find("onClickEvent"); name != configuration.end() && name->is_string()) {
    engine::Event event(name->get<std::string>());
    if (tapped) event.set("target", tapped.get());
    app.runtime().dispatch(event);
  }
  if (tapped) {
    engine::Event clicked("clicked");
    clicked.set("target", tapped.get());
    tapped->dispatchEvent(clicked);
  }
  if (tapped) {
    // The record is looked up again instead of reusing `record`, which would dangle if a listener
    // had destroyed the object's entry.
    if (ConfiguredObject* after = configured(*tapped.get())) after->started = false;
  }
  return true;
}

void Tools::resetState(engine::DisplayObject& object) {
  ConfiguredObject* record = configured(object);
  if (!record || !record->clickedImage) return;
  record->clickedImage->setVisible(false);
  object.setVisible(true);
  record->started = false;
  // Focus is dropped only if this object still holds it; another object may have taken the same
  // finger since.
  if (app.input().focus(record->finger) == &object) app.input().setFocus(nullptr, record->finger);
}

std::vector<engine::Ref<engine::Rect>> Tools::addBars(const std::vector<engine::Bounds>& areas) {
  std::vector<engine::Ref<engine::Rect>> bars;
  for (const auto& area : areas) {
    auto& bar = app.stage().topLevel().emplace<engine::Rect>(area.width(), area.height());
    bar.fill = {0, 0, 0, 1};
    // A rectangle is placed by its centre, hence the half sizes: the left side bar starts at x
    // -150 and is 150 wide, so its centre is at -75.
    bar.setPosition(area.xMin + area.width() / 2, area.yMin + area.height() / 2);
    bars.emplace_back(bar);
  }
  return bars;
}

std::vector<engine::Ref<engine::Rect>> Tools::addBlackLines() {
  using engine::Bounds;
  return addBars({Bounds::ofRect(-BAR_SIZE_SIDE, 0, BAR_SIZE_SIDE, engine::CONTENT_HEIGHT),
                  Bounds::ofRect(engine::CONTENT_WIDTH, 0, BAR_SIZE_SIDE, engine::CONTENT_HEIGHT)});
}

std::vector<engine::Ref<engine::Rect>> Tools::addTopBlackLines() {
  using engine::Bounds;
  return addBars({Bounds::ofRect(0, -BAR_SIZE_TOP, engine::CONTENT_WIDTH, BAR_SIZE_TOP),
                  Bounds::ofRect(0, engine::CONTENT_HEIGHT, engine::CONTENT_WIDTH, BAR_SIZE_TOP)});
}

void Tools::removeBlackLines(const std::vector<engine::Ref<engine::Rect>>& lines) {
  for (const auto& line : lines) {
    if (line) line->removeFromParent();
  }
}

// With fadeIn the flash rises for half the time and falls for the other half, so 100 ms gives 50 +
// 50. Without it the flash stands at full strength for timeMs and then fades for timeMs, so `done`
// comes after about 200 ms by default.
void Tools::blink(engine::Group* group, std::function<void()> done, double timeMs, bool fadeIn) {
  engine::Group& parent = group ? *group : app.stage().topLevel();
  auto& flash = parent.emplace<engine::Rect>(engine::CONTENT_WIDTH, engine::CONTENT_HEIGHT);
  flash.fill = {1, 1, 1, BLINK_OPACITY};
  flash.setPosition(engine::CONTENT_WIDTH / 2, engine::CONTENT_HEIGHT / 2);
  const engine::Ref<engine::Rect> handle(flash);
  // Shared by both paths as the end of the fade-out. The flash leaves the tree before `done` runs,
  // so `done` sees the screen without it.
  auto finish = [handle, done = std::move(done)] {
    if (handle) handle->removeFromParent();
    if (done) done();
  };
  engine::Transitions& transitions = app.transitions();
  if (fadeIn) {
    const double half = std::floor(timeMs / 2);
    flash.setAlpha(0);
    transitions.to(flash, {{{engine::Property::ALPHA, 1}}, half, 0, engine::easing::inQuad,
                           [&transitions, handle, half, finish] {
                             if (!handle) return;
                             transitions.to(*handle.get(), {{{engine::Property::ALPHA, 0}}, half, 0,
                                                            engine::easing::inQuad, finish});
                           }});
    return;
  }
  // The flash owns the timer. If the flash is already gone when the delay ends, the chain stops
  // there and `done` is not called.
  app.timers().performWithDelay(flash.ownerId(), timeMs, [&transitions, handle, timeMs, finish] {
    if (!handle) return;
    transitions.to(*handle.get(), {{{engine::Property::ALPHA, 0}}, timeMs, 0, engine::easing::inQuad, finish});
  });
}

std::optional<nlohmann::json> Tools::parseJsonFile(const std::filesystem::path& path) {
  auto parsed = engine::json::loadFile(path);
  if (!parsed) {
    engine::log::warn("tools: {}", parsed.error());
    return std::nullopt;
  }
  return std::move(*parsed);
}

engine::Result<nlohmann::json> Tools::loadFile(std::string_view moduleName) {
  const auto resource = moduleResource(moduleName);
  const auto path = resource ? engine::files::resourcePath(*resource) : std::nullopt;
  std::error_code error;
  // The error_code overload reports a missing or unreadable path as false instead of throwing, so
  // a malformed name and an absent file end in the same error. A file that exists but does not
  // parse returns the JSON loader's own error.
  if (!path || !std::filesystem::is_regular_file(*path, error)) {
    return engine::Error{fmt::format("no code body '{}' was found.", moduleName)};
  }
  return engine::json::loadFile(*path);
}

}  // namespace game
