/*
 * Turns touch events into marking fixed blocks, dragging movable ones and turning rotatable ones.
 * onClicked offers each touch to the fixed, drag and rotation steps in that order, and the first
 * to return true ends the search. A drag lives in `held`, which pickDraggable fills, move and the
 * contact handlers update, and drop empties; a turn lives in `rotating` and
 * `previousRotationPoint`. The contact handlers run during the physics work and only count and
 * flag overlaps at once, while changes to the solid proxy go through later() a frame afterwards.
 */
#include "play/draggableHandler.hpp"

#include "blocks/blockObject.hpp"
#include "core/context.hpp"
#include "core/planeGeometry.hpp"
#include "engine/json/values.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/bodyElementsJson.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>

namespace game {
namespace {

namespace json = engine::json;

// Rounds down to a multiple of GRID_STEP, also below zero: 13 gives 8 and -3 gives -8, where a
// cast to int would give 0.
float grid(float v) { return DraggableHandler::GRID_STEP * std::floor(v / DraggableHandler::GRID_STEP); }

// The block's drag shape: its body's polygon, or the first element's of several.
std::vector<engine::Point> dragShape(const BlockObject& block, Context& context) {
  // Each missing link (no view, no record, no configuration, no physics options, nothing parsed)
  // ends in an empty shape, so the caller gets no separate error.
  const auto* shown = block.view();
  const auto* record = shown ? context.tools.configured(*shown) : nullptr;
  if (!record || !record->initialConfiguration) return {};
  const auto* options = json::find(*record->initialConfiguration, "physicsOptions");
  if (!options) return {};
  // Both branches name existing JSON, so the reference copies nothing. An empty array is passed on
  // whole, because taking its element 0 would be out of range.
  const nlohmann::json& element = options->is_array() ? (options->empty() ? *options : (*options)[0]) : *options;
  auto parsed = engine::parseBodyElements(element);
  if (!parsed || parsed->empty()) return {};
  return (*parsed)[0].shape;
}

}  // namespace

DraggableHandler::DraggableHandler(Context& context) : context(context) {}

// The proxies sit in the stage's top layer, not inside this object, so they have to be taken out
// explicitly when it goes.
DraggableHandler::~DraggableHandler() { removeProxies(); }

void DraggableHandler::addTarget(BlockObject& block) { targets.emplace_back(block); }
void DraggableHandler::addRotatable(BlockObject& block) { rotatableTargets.emplace_back(block); }
void DraggableHandler::addFixed(BlockObject& block) { fixedTargets.emplace_back(block); }

// Unlike drop(), this ends a hold without moving the block, sending "objectDropped" or storing a
// new initial position.
void DraggableHandler::removeAllTarget() {
  stopDragging();
  targets.clear();
  rotatableTargets.clear();
  fixedTargets.clear();
  // Has to come before held.reset(), since removeProxies() finds the rectangles and joints through
  // `held` and returns at once without it.
  removeProxies();
  held.reset();
  rotating.reset();
  previousRotationPoint.reset();
  for (engine::DisplayObject* selector : {dragSelector(), blockedSelector(), fixedSelector(), rotationSelector()}) {
    if (selector) selector->setVisible(false);
  }
}

// May be called repeatedly: a valid listener is kept, so one touch is not handled twice.
void DraggableHandler::startDragging() {
  activated = true;
  if (touchListener.isValid()) return;
  touchListener = context.tools.registerRuntimeTouchEvent(ownerId(), [this](const engine::Event& e) {
    onClicked(e);
    return false;
  });
}

// Ends only the listening. A held block stays in `held` with its proxies until drop() or
// removeAllTarget().
void DraggableHandler::stopDragging() {
  activated = false;
  if (touchListener.isValid()) context.tools.unregisterRuntimeTouchEvent(touchListener);
  touchListener = {};
}

BlockObject* DraggableHandler::selectedTarget() const { return held ? held->block.get() : nullptr; }
BlockObject* DraggableHandler::rotatableSelectedTarget() const { return rotating.get(); }

void DraggableHandler::onClicked(const engine::Event& clicked) {
  // onClicked is public, so this also stops direct calls made while dragging is off.
  if (!activated) return;
  const engine::Point touch{static_cast<float>(clicked.getNumber("x")), static_cast<float>(clicked.getNumber("y"))};
  const std::string phase = clicked.getText("phase");
  if (fixedStep(phase, touch)) return;
  if (dragStep(phase, touch)) return;
  rotationStep(phase, touch);
}

// Finds the nearest block whose box, grown by `margin` on each side, strictly contains the touch.
// With a width of 80, a margin of 35 reaches 75 from the centre and a margin of -4 only 36. On
// equal distances the earlier entry stays. As side effects it raises the block and sets `offset`.
BlockObject* DraggableHandler::pick(const std::vector<engine::Ref<BlockObject>>& list, engine::Point touch,
                                    float margin) {
  BlockObject* best = nullptr;
  float bestDistance = 0;
  for (const auto& ref : list) {
    BlockObject* block = ref.get();
    engine::DisplayObject* shown = block ? block->view() : nullptr;
    // The lists hold references that can outlive their block, so dead entries and blocks without a
    // view are passed over here.
    if (!shown) continue;
    const float halfW = block->width() / 2 + margin;
    const float halfH = block->height() / 2 + margin;
    if (!(shown->x() - halfW < touch.x && touch.x < shown->x() + halfW && shown->y() - halfH < touch.y &&
          touch.y < shown->y() + halfH)) {
      continue;
    }
    const float d = distance(touch, {shown->x(), shown->y()});
    if (best && d >= bestDistance) continue;
    best = block;
    bestDistance = d;
    // Runs for each better candidate, so the last one raised, and the last to write `offset`, is
    // the block returned.
    shown->toFront();
    // Grid-rounded distance from finger to centre, which keeps the block from jumping to the
    // finger. A block at x 100 touched at 110 gives grid(-10) = -16; a later touch at 150 puts it
    // at grid(134) = 128.
    offset = {grid(shown->x() - touch.x), grid(shown->y() - touch.y)};
  }
  return best;
}

// Claims only the "began" of a touch on a fixed block. The end of a touch hides the marker but
// returns false, so that a drag or turn in progress still hears it.
bool DraggableHandler::fixedStep(const std::string& phase, engine::Point touch) {
  if (phase == "began") {
    BlockObject* block = pick(fixedTargets, touch, FIXED_PICK_MARGIN);
    if (!block) return false;
    ensureSelectors();
    if (auto* selector = selectorFixed.get()) {
      const engine::Point at = block->getSelectorPosition();
      selector->setPosition(at.x, at.y);
      selector->setVisible(true);
      selector->toFront();
    }
    return true;
  }
  if ((phase == "ended" || phase == "cancelled") && selectorFixed) selectorFixed->setVisible(false);
  return false;
}

bool DraggableHandler::dragStep(const std::string& phase, engine::Point touch) {
  if (phase == "began") {
    // Without a minimum limit no drag starts by touch. A touch above the limit's y is left to
    // rotationStep().
    if (!minLimit || touch.y < minLimit->y) return false;
    BlockObject* block = pick(targets, touch, PICK_MARGIN);
    if (!block) return false;
    pickDraggable(*block);
    return true;
  }
  BlockObject* block = selectedTarget();
  // Also covers a held block that has been destroyed meanwhile: its reference reads null and the
  // touch goes on to the rotation step.
  if (!block) return false;
  if (phase == "moved") {
    move(*block, touch);
    return true;
  }
  if (phase == "ended" || phase == "cancelled") {
    drop(false);
    return true;
  }
  return false;
}

void DraggableHandler::setSelectedTarget(BlockObject& block) { pickDraggable(block); }

// Serves both a touch and setSelectedTarget(), so a block may still be held on entry; it is
// dropped first, keeping its stored initial position.
void DraggableHandler::pickDraggable(BlockObject& block) {
  if (held) drop(true);
  // Must precede makeProxies(), which writes the rectangles and joints into `held`.
  held = Held{.block = engine::Ref<BlockObject>(block)};
  if (GameConfiguration::ENABLE_DRAG_DROP_COLLISION) makeProxies(block);
  ensureSelectors();
  const engine::Point at = block.getSelectorPosition();
  if (auto* blocked = selectorBlocked.get()) blocked->setPosition(at.x, at.y);
  if (auto* selector = selectorAnimation.get()) {
    selector->setPosition(at.x, at.y);
    selector->setVisible(true);
    selector->play("selector");
  }
  sendSound("playSound", "blockPicked");
  if (auto* selector = selectorAnimation.get()) selector->toFront();
}

// Works out each axis by itself: a side that would cross a limit is set against it, otherwise the
// centre follows touch plus offset on the grid. With a maximum x of 480 and a width of 80, a
// wanted centre of 460 would reach 500, so x becomes grid(440) = 440.
void DraggableHandler::move(BlockObject& block, engine::Point touch) {
  engine::DisplayObject* shown = block.view();
  if (!shown) return;
  const float w = block.width();
  const float h = block.height();
  bool clampedX = false;
  bool clampedY = false;
  float x = shown->x();
  float y = shown->y();
  if (minLimit) {
    if (touch.x + offset.x - w / 2 < minLimit->x) {
      x = grid(minLimit->x + w / 2);
      clampedX = true;
    }
    if (touch.y + offset.y - h / 2 < minLimit->y) {
      y = grid(minLimit->y + h / 2);
      clampedY = true;
    }
  }
  // Checked after the minimum, so the maximum decides when a block would cross both on one axis.
  if (maxLimit) {
    if (touch.x + offset.x + w / 2 > maxLimit->x) {
      x = grid(maxLimit->x - w / 2);
      clampedX = true;
    }
    if (touch.y + offset.y + h / 2 > maxLimit->y) {
      y = grid(maxLimit->y - h / 2);
      clampedY = true;
    }
  }
  if (!clampedX) x = grid(touch.x + offset.x);
  if (!clampedY) y = grid(touch.y + offset.y);
  shown->setPosition(x, y);
  const engine::Point at = block.getSelectorPosition();
  // Being held back by a limit shows the blocked marker just as an overlap does, and exactly one
  // of the two markers is visible after a move.
  const bool blocked = clampedX || clampedY || isOverlaping();
  if (auto* selector = selectorBlocked.get()) {
    selector->setPosition(at.x, at.y);
    selector->setVisible(blocked);
    if (blocked) selector->toFront();
  }
  if (auto* selector = selectorAnimation.get()) {
    selector->setPosition(at.x, at.y);
    selector->setVisible(!blocked);
  }
}

// The order matters: the resting place is read from the solid proxy before removeProxies() deletes
// it, and the initial position is stored only after the block stands there.
void DraggableHandler::drop(bool keepInitial) {
  if (!held) return;
  BlockObject* block = held->block.get();
  engine::DisplayObject* shown = block ? block->view() : nullptr;
  if (shown && held->isOverlaping) {
    // The solid proxy's place is rounded down to whole units, not to the grid: 200.7 becomes 200.
    if (auto* box = held->hitBox.get()) shown->setPosition(std::floor(box->x()), std::floor(box->y()));
  }
  held->isOverlaping = false;
  held->overlaping = 0;
  removeProxies();
  if (auto* selector = selectorAnimation.get()) selector->setVisible(false);
  if (auto* selector = selectorBlocked.get()) selector->setVisible(false);
  context.app.input().setFocus(nullptr);
  if (block) {
    engine::Event dropped("objectDropped");
    dropped.set("object", *block);
    // Listeners run while `held` is still set, so selectedTarget() still answers with this block,
    // but the overlap state and proxies are already gone.
    context.app.runtime().dispatch(dropped);
  }
  sendSound("playSound", "blockDropped");
  if (!keepInitial && shown) block->setInitialPosition(shown->x(), shown->y());
  held.reset();
}

// Builds two hidden rectangles with the block's drag shape. The solid one cannot turn and hangs on
// a pivot joint; the sensor is welded to the block and only reports contacts. Needs `held` to be
// set.
void DraggableHandler::makeProxies(BlockObject& block) {
  engine::DisplayObject* shown = block.view();
  if (!shown) return;
  const auto shape = dragShape(block, context);
  auto& layer = context.app.stage().topLevel();
  auto& solid = layer.emplace<engine::Rect>(0.f, 0.f);
  auto& sensor = layer.emplace<engine::Rect>(0.f, 0.f);
  for (engine::Rect* proxy : {&solid, &sensor}) {
    proxy->setVisible(false);
    proxy->setPosition(shown->x(), shown->y());
  }
  engine::BodyElement element;
  element.shape = shape;
  element.friction = HIT_BOX_FRICTION;
  engine::BodyDef def;
  def.type = engine::BodyType::DYNAMIC;
  def.isFixedRotation = true;
  def.elements = {element};
  def.name = "drag hit box";
  context.physics.addBody(solid, def);
  element.isSensor = true;
  def.isFixedRotation = false;
  // The definition holds its own copy of the element, so the changed sensor flag takes effect only
  // by assigning the list again.
  def.elements = {element};
  def.name = "drag sensor";
  context.physics.addBody(sensor, def);
  held->hitBox = solid;
  held->passiveHitBox = sensor;
  const engine::Point anchor{shown->x(), shown->y()};
  held->pivot = context.physics.addPivotJoint(*shown, solid, anchor, engine::PivotLimits{0, 0});
  held->weld = context.physics.addWeldJoint(*shown, sensor, anchor);
  solid.events().addListener("collision", ownerId(), [this](const engine::Event& e) {
    onHitBoxContact(e);
    return false;
  });
  sensor.events().addListener("collision", ownerId(), [this](const engine::Event& e) {
    onPassiveContact(e);
    return false;
  });
}

void DraggableHandler::removeProxies() {
  if (!held) return;
  // Comes before the early return, so a hold without proxies gets its opacity back too. It also
  // covers a drop in mid-overlap, after which the deferred step that would restore it no longer
  // runs.
  if (auto* shown = held->block ? held->block->view() : nullptr) shown->setAlpha(1);
  if (!held->hitBox && !held->passiveHitBox) return;
  // Joints go before the rectangles whose bodies they tie to the block.
  if (held->pivot.isValid()) context.physics.removeJoint(held->pivot);
  if (held->weld.isValid()) context.physics.removeJoint(held->weld);
  // Removing the rectangles ends their contact listeners and takes their bodies.
  if (auto* box = held->hitBox.get()) box->removeFromParent();
  if (auto* box = held->passiveHitBox.get()) box->removeFromParent();
  held->hitBox.reset();
  held->passiveHitBox.reset();
  held->pivot = {};
  held->weld = {};
}

// A contact without a known object, or with one that has no record, counts as harmless. Blocks
// answer for themselves through canOverlap(); other objects use their configured record.
bool DraggableHandler::mayBeOverlapped(const engine::DisplayObject* object) const {
  if (!object) return true;
  if (const auto* block = BlockObject::of(context, object)) return block->canOverlap();
  const auto* record = context.tools.configured(*object);
  return !record || record->canOverlap;
}

void DraggableHandler::onHitBoxContact(const engine::Event& collision) {
  if (!held || collision.getText("phase") != "began") return;
  if (!mayBeOverlapped(collision.getObjectAs<engine::DisplayObject>("other"))) {
    held->isOverlaping = true;
    return;
  }
  const auto* shown = held->block ? held->block->view() : nullptr;
  if (!shown) return;
  const engine::Point where{shown->x(), shown->y()};
  // Contact with a harmless object must not hold the solid proxy back, so it is brought to where
  // the block stood at this contact.
  later([where](Held& hold) {
    if (auto* box = hold.hitBox.get()) box->setPosition(where.x, where.y);
  });
}

// Counts the forbidden objects the sensor touches. With two of them the count goes 1, 2, then 1 on
// leaving the first, and only 0 clears the overlap.
void DraggableHandler::onPassiveContact(const engine::Event& collision) {
  if (!held || mayBeOverlapped(collision.getObjectAs<engine::DisplayObject>("other"))) return;
  auto* shown = held->block ? held->block->view() : nullptr;
  const std::string phase = collision.getText("phase");
  if (phase == "began") {
    ++held->overlaping;
    held->isOverlaping = true;
    if (shown) shown->setAlpha(OVERLAP_ALPHA);
    // Switching the solid body off leaves it at its place near the edge of the obstacle, which is
    // where drop() puts the block.
    later([](Held& hold) {
      if (auto* box = hold.hitBox.get(); box && engine::Body::of(*box)) engine::Body::of(*box)->setActive(false);
    });
  } else if (phase == "ended" && held->overlaping > 0) {
    if (--held->overlaping > 0) return;
    held->isOverlaping = false;
    // Taken now, not when the step runs, so the solid proxy returns to the point where the block
    // came free.
    const engine::Point where = shown ? engine::Point{shown->x(), shown->y()} : engine::Point{};
    later([where](Held& hold) {
      if (auto* box = hold.hitBox.get()) {
        if (auto* body = engine::Body::of(*box)) body->setActive(true);
        box->setPosition(where.x, where.y);
      }
      if (auto* shown = hold.block ? hold.block->view() : nullptr) shown->setAlpha(1);
    });
  }
}

void DraggableHandler::later(std::function<void(Held&)> step) {
  // The id of the block is remembered so that a step queued for one block is not applied to
  // another picked up before it runs.
  const engine::OwnerId holding = held->block.ownerId();
  context.postponnedEvent.addEvent(ownerId(), [this, holding, step = std::move(step)] {
    if (held && held->block.ownerId() == holding && held->block) step(*held);
  }, 1);
}

// Turns the block by the angle the finger sweeps around its centre since the last event. With the
// centre at (100, 100), a finger going from (150, 100) to (100, 150) sweeps a quarter turn, 90
// degrees in size.
bool DraggableHandler::rotationStep(const std::string& phase, engine::Point touch) {
  if (phase == "began") {
    BlockObject* block = pick(rotatableTargets, touch, PICK_MARGIN);
    if (!block || !block->view()) return false;
    previousRotationPoint = touch;
    rotating = *block;
    ensureSelectors();
    if (auto* selector = rotationSelectorAnimation.get()) {
      const engine::Point at = block->getSelectorPosition();
      selector->setPosition(at.x, at.y);
      // The marker starts at the block's angle and then gets the same steps, so the two stay
      // aligned.
      selector->setRotation(block->view()->rotation());
      selector->setVisible(true);
      selector->play("selector_rotate");
    }
    sendSound("playSound", "blockPicked");
    if (auto* selector = rotationSelectorAnimation.get()) selector->toFront();
    return true;
  }
  BlockObject* block = rotating.get();
  if (!block) return false;
  if (phase == "moved" && previousRotationPoint) {
    engine::DisplayObject* shown = block->view();
    if (!shown) return false;
    const engine::Point centre{shown->x(), shown->y()};
    const float radians = getSignedVectorAngle({previousRotationPoint->x - centre.x, previousRotationPoint->y - centre.y},
                                               {touch.x - centre.x, touch.y - centre.y});
    const float degrees = radians * 180.f / std::numbers::pi_v<float>;
    if (auto* selector = rotationSelectorAnimation.get()) selector->rotate(degrees);
    shown->rotate(degrees);
    // Moves the reference point along; otherwise each event would add the whole sweep since the
    // start again.
    previousRotationPoint = touch;
    sendSound("playLoopSound", "blockRotate");
    return true;
  }
  // From here on, a phase other than "began" and "moved" ends the turn, "cancelled" included, so
  // the looping sound is stopped.
  if (phase == "moved") return false;
  context.app.input().setFocus(nullptr);
  rotating.reset();
  sendSound("stopLoopSound", "blockRotate");
  sendSound("playSound", "blockDropped");
  if (auto* selector = rotationSelectorAnimation.get()) selector->setVisible(false);
  previousRotationPoint.reset();
  return true;
}

void DraggableHandler::ensureSelectors() {
  // One reference stands for all four markers, because they are created together.
  if (selectorAnimation) return;
  auto& layer = context.app.stage().topLevel();
  auto& animated = layer.add(context.spriteLoader.getSpriteFact("sprites.selector").newSpriteGroup());
  auto& blocked = layer.emplace<engine::Image>("sprites/selector_blocked.png", 90.f, 91.f);
  auto& fixed = layer.emplace<engine::Image>("sprites/selector_fixed.png", 92.f, 92.f);
  auto& rotation = layer.add(context.spriteLoader.getSpriteFact("sprites.selector_rotate").newSpriteGroup());
  // The element type is spelled out because the four pointers have different types, from which a
  // bare list could not deduce one.
  for (engine::DisplayObject* selector : std::initializer_list<engine::DisplayObject*>{&animated, &blocked, &fixed, &rotation}) {
    selector->setVisible(false);
  }
  selectorAnimation = animated;
  selectorBlocked = blocked;
  selectorFixed = fixed;
  rotationSelectorAnimation = rotation;
}

// `name` is the event to send, such as "playSound" or "stopLoopSound", and `sound` is its payload.
void DraggableHandler::sendSound(const char* name, const char* sound) {
  engine::Event request(name);
  request.set("sound", sound);
  context.app.runtime().dispatch(request);
}

}  // namespace game
