// blocks.pickable: the orb to collect. A crossing ball is watched each frame: reaching the inner
// circle picks it PERFECT, leaving the outer one first GOOD ("pickedItem" on the bus, then "picked"
// on the orb). Picked once per try; "endPlay" or respawn() make it whole again.
#pragma once

#include "blocks/blockBases.hpp"
#include "engine/sprite/spriteGroup.hpp"

#include <optional>

namespace game {

// What the game controller calls on the objects a "pickedItem" named.
class PickedObject {
 public:
  virtual ~PickedObject() = default;
  // A bolt from the object to the emitter, and "laserHit" with the emitter.
  virtual void shoot(engine::DisplayObject& emitter) = 0;
  virtual void respawn() = 0;
};

class Pickable : public AnimatedBlock, public PickedObject {
 public:
  static constexpr float TEXT_ABOVE = 60;
  static constexpr float BALL_RADIUS = 12;

  // `wrapped`: no body; the wrapper's group has it and forwards its contacts.
  Pickable(Context& context, const nlohmann::json& configuration, engine::Group* parent, bool wrapped);
  Pickable(Context& context, const nlohmann::json& configuration, engine::Group* parent)
      : Pickable(context, configuration, parent, false) {}

  // A contact received by `receiver` (this orb or its wrapper), whose circle the test measures.
  void collision(const engine::Event& event, BlockObject& receiver);
  void setTextPosition(engine::Point at);
  void setBlowPosition(engine::Point at) { blowupPosition = at; }
  void blow();
  void shoot(engine::DisplayObject& emitter) override;
  void shootFrom(engine::DisplayObject& emitter, const engine::DisplayObject& from);
  void respawn() override;
  void endPlay() override { respawn(); }
  void onStart() override;
  void destroy() override;

  bool isPicked() const { return picked; }
  engine::SpriteGroup* textSprite() const { return texts.get(); }
  engine::SpriteGroup* blowupSprite() const { return blowup.get(); }

 protected:
  // Starts the pick test; other orb kinds replace it.
  virtual void onCollision(BlockObject& receiver, BlockObject& ball);

 private:
  void testPick();
  void pick(bool perfect);
  void stopTest();

  bool wrapped;
  bool picked = false;
  engine::Ref<engine::Owner> target;
  engine::Ref<engine::Owner> player;
  engine::Ref<engine::SpriteGroup> texts;
  float textX = 0;  // where the text was placed, before it is kept inside the screen
  engine::Ref<engine::SpriteGroup> blowup;
  std::optional<engine::Point> blowupPosition;
  engine::ListenerId frameListener;
};

// The content point of an object's origin.
engine::Point centreOf(const engine::DisplayObject& object);

}  // namespace game
