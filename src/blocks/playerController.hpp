// The ball: a sprite of "sprites.ball" with a dynamic circle body (radius 12, bullet, collision
// category 5 and mask 5: it meets the default filter, other balls and the final cage). It dies
// by playing its explosion once, follows colour changes while alive and plays a contact sound
// by the kind of what it touches. Its body is switched on only by the launcher.
#pragma once

#include "blocks/blockObject.hpp"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Body;
class Group;
class SpriteGroup;
}  // namespace engine

namespace game {

class Ball : public BlockObject {
 public:
  static constexpr float RADIUS = 12;
  static constexpr std::uint16_t COLLISION_BITS = 5;

  // Built into `parent`, unplaced; the caller puts it where it belongs.
  Ball(Context& context, engine::Group& parent);

  bool isBall() const override { return true; }
  engine::SpriteGroup* sprite() const;
  engine::Body* body() const;

  // Stores the callback (replacing, or clearing, a pending one) and starts the explosion
  // unless it runs already; the callback runs when the explosion ends.
  void die(std::function<void()> callback = nullptr);
  // Stops the body and recomputes its mass.
  void reset();
  bool isDeadPlayer() const { return dead; }
  bool isDying() const { return dying; }
  // Alive again, showing "idle"; place, body, colour and a pending callback stay.
  void respawn();
  // Stops listening; the display stays for the caller to remove. Safe to call twice.
  void destroy(bool disposeSheet);
  void destroy() override { destroy(false); }

  std::optional<std::string> color;
  // The idle clock in whole seconds of the engine clock, kept by the score controller.
  std::optional<double> idleStartTime;

 protected:
  bool onOtherEvent(const engine::Event& event) override;

 private:
  void onSprite(const engine::Event& event);
  void onCollision(const engine::Event& event);
  void playSound(const char* sound);

  bool dying = false;
  bool dead = false;
  bool listening = true;
  std::function<void()> callBack;
  engine::ListenerId spriteListener;
  engine::ListenerId collisionListener;
};

}  // namespace game
