// How the player arranges a level: while dragging is on, the touch mirror's "clicked" events
// mark a touched fixed block, drag a draggable block on the 8-point grid inside the drag area,
// or turn a rotatable block by circling around it (the angle accumulates, never wraps).
// A held block carries two proxy bodies that find where it may stand: a drop while it overlaps
// an object that may not be overlapped puts it back at its solid proxy, clear of such objects.
// The proxies live exactly as long as the hold, also when the lists are cleared mid-drag.
#pragma once

#include "core/postponnedEvent.hpp"
#include "engine/core/owner.hpp"
#include "engine/display/geometry.hpp"
#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/events/dispatcher.hpp"
#include "engine/physics/physics.hpp"
#include "engine/sprite/spriteGroup.hpp"

#include <optional>
#include <vector>

namespace game {

class BlockObject;
class Context;

class DraggableHandler : public engine::Owner {
 public:
  static constexpr float PICK_MARGIN = 35;
  static constexpr float FIXED_PICK_MARGIN = -4;
  static constexpr float GRID_STEP = 8;
  static constexpr float OVERLAP_ALPHA = 0.5f;
  static constexpr float HIT_BOX_FRICTION = 1;

  explicit DraggableHandler(Context& context);
  ~DraggableHandler() override;
  DraggableHandler(const DraggableHandler&) = delete;
  DraggableHandler& operator=(const DraggableHandler&) = delete;

  void addTarget(BlockObject& block);
  void addRotatable(BlockObject& block);
  void addFixed(BlockObject& block);
  // Stops dragging, lets a held block go (with its proxies) and empties the lists.
  void removeAllTarget();
  void startDragging();
  void stopDragging();
  bool isActivated() const { return activated; }
  void setMinLimit(float x, float y) { minLimit = engine::Point{x, y}; }
  void setMaxLimit(float x, float y) { maxLimit = engine::Point{x, y}; }
  std::optional<engine::Point> getMinLimit() const { return minLimit; }
  std::optional<engine::Point> getMaxLimit() const { return maxLimit; }
  void setSelectedTarget(BlockObject& block);

  BlockObject* selectedTarget() const;
  BlockObject* rotatableSelectedTarget() const;
  bool isOverlaping() const { return held && held->isOverlaping; }
  int overlaping() const { return held ? held->overlaping : 0; }
  engine::Rect* hitBox() const { return held ? held->hitBox.get() : nullptr; }
  engine::Rect* passiveHitBox() const { return held ? held->passiveHitBox.get() : nullptr; }
  engine::Point dragOffset() const { return offset; }
  engine::DisplayObject* blockedSelector() const { return selectorBlocked.get(); }
  engine::DisplayObject* dragSelector() const { return selectorAnimation.get(); }
  engine::DisplayObject* fixedSelector() const { return selectorFixed.get(); }
  engine::DisplayObject* rotationSelector() const { return rotationSelectorAnimation.get(); }

  // The touch mirror's event: x, y, phase.
  void onClicked(const engine::Event& clicked);

 private:
  struct Held {
    engine::Ref<BlockObject> block;
    engine::Ref<engine::Rect> hitBox;
    engine::Ref<engine::Rect> passiveHitBox;
    engine::JointId pivot;
    engine::JointId weld;
    bool isOverlaping = false;
    int overlaping = 0;
  };

  BlockObject* pick(const std::vector<engine::Ref<BlockObject>>& list, engine::Point touch, float margin);
  bool fixedStep(const std::string& phase, engine::Point touch);
  bool dragStep(const std::string& phase, engine::Point touch);
  bool rotationStep(const std::string& phase, engine::Point touch);
  void pickDraggable(BlockObject& block);
  void move(BlockObject& block, engine::Point touch);
  // Ends the hold; `keepInitial` leaves the block's resting place as it was.
  void drop(bool keepInitial);
  void makeProxies(BlockObject& block);
  void removeProxies();
  void onHitBoxContact(const engine::Event& collision);
  void onPassiveContact(const engine::Event& collision);
  // A one-frame-later step for the block held now, skipped once it is no longer held.
  void later(std::function<void(Held&)> step);
  bool mayBeOverlapped(const engine::DisplayObject* object) const;
  void ensureSelectors();
  void sendSound(const char* name, const char* sound);

  Context& context;
  std::vector<engine::Ref<BlockObject>> targets;
  std::vector<engine::Ref<BlockObject>> rotatableTargets;
  std::vector<engine::Ref<BlockObject>> fixedTargets;
  std::optional<engine::Point> minLimit;
  std::optional<engine::Point> maxLimit;
  bool activated = false;
  engine::ListenerId touchListener;
  std::optional<Held> held;
  engine::Point offset;
  engine::Ref<BlockObject> rotating;
  std::optional<engine::Point> previousRotationPoint;
  engine::Ref<engine::SpriteGroup> selectorAnimation;
  engine::Ref<engine::Image> selectorBlocked;
  engine::Ref<engine::Image> selectorFixed;
  engine::Ref<engine::SpriteGroup> rotationSelectorAnimation;
};

}  // namespace game
