// The contract of every object a level is built from: a display object (image, sprite or group)
// with the fields and operations the game core reads. The object listens on the bus with itself
// ("showBlock", "hideBlock", "endPlay", "onStart" reach the handlers below); a kind replaces a
// handler to replace its reaction. destroy() ends every registration and removes the display.
// The kinds sit below the play and reach it through the ports of blocks/playPorts.hpp; two reach
// up on purpose, as the game couples them: the final cage widens the drag area
// (play/draggableHandler) and the multiball block gives its second ball to the path writer
// (play/pathWriter).
#pragma once

#include "core/tools.hpp"
#include "engine/core/owner.hpp"
#include "engine/display/displayObject.hpp"
#include "engine/events/dispatcher.hpp"
#include "engine/sprite/spriteSheet.hpp"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace game {

class Context;

class BlockObject : public engine::Owner, public engine::Listener {
 public:
  explicit BlockObject(Context& context);
  ~BlockObject() override;

  // Null once destroyed.
  engine::DisplayObject* view() const { return display.get(); }
  // The level object a display object draws, or null.
  static BlockObject* of(Context& context, const engine::DisplayObject* view);

  // The configuration the object was built from; it lives in the level's tree.
  const nlohmann::json* configuration = nullptr;
  std::string objectType;  // read by the ball for its contact sound; empty for none
  int spriteId = 0;        // the tile id of the grid cell, set by the level loader
  std::optional<float> radius;
  std::optional<float> innerRadius;

  virtual bool isBall() const { return false; }
  // Where "endPlay" puts the object back; kept in the construction record of its display.
  std::optional<float> initialX() const;
  std::optional<float> initialY() const;
  void setInitialPosition(float x, float y);
  virtual bool canOverlap() const;
  // The object's own size at rest, whatever frame is shown and unaffected by flip or rotation:
  // a sprite's idle frame as its sheet gives it, a picture's given size. 0 once destroyed.
  float width() const;
  float height() const;

  virtual void showBlock();
  virtual void hideBlock();
  virtual void endPlay();
  virtual void onStart() {}
  // The value of an {id, conf} cell; false for kinds that take none.
  virtual bool setConfig(const nlohmann::json& value);
  virtual engine::Point getSelectorPosition() const;
  // Safe to call twice; the memory stays with its owner (the level loader).
  virtual void destroy();
  bool isDestroyed() const { return destroyed; }

  // Routes the bus events to the handlers; other names go to onOtherEvent.
  bool onEvent(const engine::Event& event) override;

 protected:
  virtual bool onOtherEvent(const engine::Event&) { return false; }

  // The construction of the image base ("Wall") and of the sprite base ("Block", or shown at
  // once and deaf to the bus with doNotSubscribe); both leave the display attached and indexed.
  void buildAsBaseBlock(const nlohmann::json& configuration, engine::Group* parent,
                        ConstructionFlags flags);
  void buildAsAnimatedBlock(const nlohmann::json& configuration, engine::Group* parent,
                            ConstructionFlags flags);
  // Takes a display object the kind built itself (a group around parts, say).
  void attach(engine::DisplayObject& view);
  // Listens to "showBlock", "endPlay" and "hideBlock" with itself.
  void subscribe();
  // The sprite base's showing: visible, then the idle set after its delay (or at once).
  void showWithIdleAnimation();
  void copyRadii(const nlohmann::json& configuration, bool withBodyRadius);

  Context& context;

 private:
  // The first frame of the idle set, for a sprite that has one.
  const engine::SpriteFrame* idleFrame() const;

  engine::Ref<engine::DisplayObject> display;
  bool destroyed = false;
};

}  // namespace game
