/*
 * Implements the shared life of a level object, from building its display, through showing and
 * resetting it on bus events, to taking it down. A build method creates the display through the
 * tools, attaches it to the block index and subscribes to the bus, unless the configuration asks
 * for silence; onEvent then routes events to virtual handlers. The start position and the overlap
 * flag live in the tools' record of the display, not here, so those calls go from display to
 * record and fall back to a default when either is missing.
 */
#include "blocks/blockObject.hpp"

#include "blocks/blockIndex.hpp"
#include "core/context.hpp"
#include "engine/json/values.hpp"
#include "engine/sprite/spriteGroup.hpp"

#include <nlohmann/json.hpp>

namespace game {

namespace json = engine::json;

BlockObject::BlockObject(Context& context) : context(context) {}

BlockObject::~BlockObject() {
  // Covers an object that dies without destroy(), so that the index keeps no pointer to it. After
  // destroy() the display is already null and nothing happens. The display itself is not removed
  // here.
  if (auto* shown = display.get()) context.blockIndex.remove(*shown);
}

BlockObject* BlockObject::of(Context& context, const engine::DisplayObject* view) {
  return context.blockIndex.find(view);
}

std::optional<float> BlockObject::initialX() const {
  const auto* shown = display.get();
  const auto* record = shown ? context.tools.configured(*shown) : nullptr;
  return record ? record->initialX : std::nullopt;
}

std::optional<float> BlockObject::initialY() const {
  const auto* shown = display.get();
  const auto* record = shown ? context.tools.configured(*shown) : nullptr;
  return record ? record->initialY : std::nullopt;
}

void BlockObject::setInitialPosition(float x, float y) {
  auto* shown = display.get();
  // Without a display or a record the position is dropped silently, and a later endPlay() does not
  // move the object.
  if (auto* record = shown ? context.tools.configured(*shown) : nullptr) {
    record->initialX = x;
    record->initialY = y;
  }
}

const engine::SpriteFrame* BlockObject::idleFrame() const {
  const auto* sprite = dynamic_cast<const engine::SpriteGroup*>(view());
  if (!sprite || !configuration) return nullptr;
  const engine::SpriteSet* set = sprite->sheet().findSet(json::getString(*configuration, "idleAnimationName", ""));
  const auto& frames = sprite->sheet().frames;
  // Set frames count from 1 and the vector from 0, so startFrame 3 reads frames[2]. A start of 0
  // or one beyond the sheet gives null, and the size then comes from the display.
  if (!set || set->startFrame < 1 || static_cast<std::size_t>(set->startFrame) > frames.size()) return nullptr;
  return &frames[static_cast<std::size_t>(set->startFrame - 1)];
}

// A sprite without an idle set, a picture or a group reports the size of what it shows.
float BlockObject::width() const {
  if (const auto* frame = idleFrame()) return static_cast<float>(frame->sourceSize.width);
  return view() ? view()->width() : 0;
}

float BlockObject::height() const {
  if (const auto* frame = idleFrame()) return static_cast<float>(frame->sourceSize.height);
  return view() ? view()->height() : 0;
}

bool BlockObject::canOverlap() const {
  const auto* shown = display.get();
  const auto* record = shown ? context.tools.configured(*shown) : nullptr;
  // An object without a record may be overlapped.
  return !record || record->canOverlap;
}

void BlockObject::showBlock() {
  if (auto* shown = view()) shown->setVisible(true);
}

void BlockObject::hideBlock() {
  if (auto* shown = view()) shown->setVisible(false);
}

void BlockObject::endPlay() {
  auto* shown = view();
  const auto x = initialX();
  const auto y = initialY();
  // Both coordinates must be known; with one missing the object stays where it is.
  if (shown && x && y) shown->setPosition(*x, *y);
}

bool BlockObject::setConfig(const nlohmann::json&) { return false; }

engine::Point BlockObject::getSelectorPosition() const {
  const auto* shown = view();
  if (!shown) return {};
  engine::Point point{shown->x(), shown->y()};
  if (configuration) {
    if (const auto* offset = json::find(*configuration, "selectorPosition")) {
      // The offset is added to the current position: an object at (100, 40) with {"y": -20} gives
      // (100, 20), the missing x counting as 0.
      point.x += static_cast<float>(json::getNumber(*offset, "x", 0));
      point.y += static_cast<float>(json::getNumber(*offset, "y", 0));
    }
  }
  return point;
}

void BlockObject::destroy() {
  if (destroyed) return;
  // Set before the teardown, so a nested call returns at once.
  destroyed = true;
  // Ends the bus listeners, timers and deferred calls of this object at once.
  retire();
  if (auto* shown = display.get()) {
    // The index entry goes while the display still exists, since the display is what identifies
    // it.
    context.blockIndex.remove(*shown);
    context.tools.destroyObject(*shown);
  }
  display.reset();
}

bool BlockObject::onEvent(const engine::Event& event) {
  if (event.name == "showBlock") {
    showBlock();
  } else if (event.name == "hideBlock") {
    hideBlock();
  } else if (event.name == "endPlay") {
    endPlay();
  } else if (event.name == "onStart") {
    // subscribe() does not listen for this event; a kind that wants it must add the listener
    // itself.
    onStart();
  } else {
    return onOtherEvent(event);
  }
  return false;
}

void BlockObject::attach(engine::DisplayObject& shown) {
  display = shown;
  context.blockIndex.add(shown, *this);
}

void BlockObject::subscribe() {
  auto& bus = context.app.runtime();
  bus.addListener("showBlock", *this);
  bus.addListener("endPlay", *this);
  bus.addListener("hideBlock", *this);
}

void BlockObject::copyRadii(const nlohmann::json& conf, bool withBodyRadius) {
  if (withBodyRadius) {
    if (const auto* options = json::find(conf, "physicsOptions"); options && options->is_object()) {
      // A radius that is missing or no number leaves the member as it was, so empty stays distinct
      // from 0.
      if (const auto* r = json::find(*options, "radius"); r && r->is_number()) radius = r->get<float>();
    }
  }
  if (const auto* inner = json::find(conf, "innerRadius"); inner && inner->is_number()) {
    innerRadius = inner->get<float>();
  }
}

void BlockObject::buildAsBaseBlock(const nlohmann::json& conf, engine::Group* parent,
                                   ConstructionFlags flags) {
  attach(context.tools.loadConfiguration(conf, parent, flags));
  // The pointer is kept, not a copy, so the configuration must outlive this object.
  configuration = &conf;
  context.tools.setConfiguration(*view(), conf);
  // Without a body the physics radius is skipped, but innerRadius is still read.
  copyRadii(conf, !flags.noBody);
  objectType = "Wall";
  subscribe();
}

void BlockObject::buildAsAnimatedBlock(const nlohmann::json& conf, engine::Group* parent,
                                       ConstructionFlags flags) {
  attach(context.tools.loadSpriteWithConfiguration(conf, parent, flags));
  configuration = &conf;
  copyRadii(conf, true);
  if (json::getBool(conf, "doNotSubscribe", false)) {
    // This path returns before the type is set and the bus is joined, so objectType stays empty
    // and the sprite must be shown here.
    showWithIdleAnimation();
    return;
  }
  objectType = "Block";
  subscribe();
}

void BlockObject::showWithIdleAnimation() {
  auto* sprite = dynamic_cast<engine::SpriteGroup*>(view());
  if (!sprite) return;
  sprite->setVisible(true);
  if (!configuration) return;
  const std::string idle = json::getString(*configuration, "idleAnimationName", "");
  if (idle.empty()) return;
  const double delayMs = json::getNumber(*configuration, "idleAnimationDelay", 0);
  if (delayMs <= 0) {
    sprite->play(idle);
    return;
  }
  // The timer belongs to this object, but the sprite can vanish sooner. The weak reference and the
  // copied name let the callback check first and do without this object's members.
  const engine::Ref<engine::SpriteGroup> target(sprite);
  context.app.timers().performWithDelay(ownerId(), delayMs, [target, idle] {
    if (auto* shown = target.get()) shown->play(idle);
  });
}

}  // namespace game
