/*
 * Runs the ball's life from its sprite and contact events. Dying is a two-step state: die() starts
 * the explosion and raises dying, and the sprite's "end" event then raises dead and runs the
 * stored callback. respawn() clears both flags, while reset() touches only the body. Sounds and
 * the start of the explosion go out as events on the runtime bus.
 */
#include "blocks/playerController.hpp"

#include "core/context.hpp"
#include "engine/physics/body.hpp"
#include "engine/sprite/spriteGroup.hpp"

namespace game {

namespace {
constexpr const char* SHEET = "sprites.ball";
}

Ball::Ball(Context& context, engine::Group& parent) : BlockObject(context) {
  auto& shown = parent.add(context.spriteLoader.getSpriteFact(SHEET).newSpriteGroup());
  attach(shown);
  radius = RADIUS;
  engine::BodyElement circle;
  circle.radius = RADIUS;
  circle.bounce = static_cast<float>(GameConfiguration::BALL_BOUNCINESS);
  circle.friction = static_cast<float>(GameConfiguration::BALL_FRICTION);
  circle.density = static_cast<float>(GameConfiguration::BALL_DENSITY);
  circle.filter.categoryBits = COLLISION_BITS;
  circle.filter.maskBits = COLLISION_BITS;
  engine::BodyDef def;
  def.type = engine::BodyType::DYNAMIC;
  def.elements = {circle};
  // Bullet bodies get continuous collision checks against other moving bodies too, so a fast ball
  // does not jump through them between two steps.
  def.isBullet = true;
  def.name = "ball";
  spriteListener = shown.events().addListener("sprite", ownerId(), [this](const engine::Event& e) {
    onSprite(e);
    return false;
  });
  collisionListener = shown.events().addListener("collision", ownerId(), [this](const engine::Event& e) {
    onCollision(e);
    return false;
  });
  context.app.runtime().addListener("colorChanged", *this);
  context.physics.addBody(shown, def);
}

engine::SpriteGroup* Ball::sprite() const { return dynamic_cast<engine::SpriteGroup*>(view()); }

engine::Body* Ball::body() const {
  const auto* shown = view();
  return shown ? engine::Body::of(*shown) : nullptr;
}

void Ball::die(std::function<void()> callback) {
  // Stored before the check, so a call during the explosion still replaces the callback without
  // restarting the animation.
  callBack = std::move(callback);
  if (dying) return;
  playSound("die");
  if (auto* shown = sprite()) shown->play("explosed");
  context.app.runtime().dispatch(engine::Event("ballExplodeStart"));
  // An inactive body neither moves nor collides, so the explosion stays where the ball died.
  if (auto* physical = body()) physical->setActive(false);
  dying = true;
}

void Ball::reset() {
  auto* physical = body();
  if (!physical) return;
  physical->setLinearVelocity({0, 0});
  physical->setAngularVelocity(0);
  physical->resetMassData();
}

void Ball::respawn() {
  dead = false;
  dying = false;
  if (auto* shown = sprite()) shown->play("idle");
}

void Ball::destroy(bool disposeSheet) {
  // The flag makes a second call do nothing, so the sheet is not disposed twice.
  if (!listening) return;
  listening = false;
  if (auto* shown = view()) {
    shown->events().removeListener(spriteListener);
    shown->events().removeListener(collisionListener);
  }
  context.app.runtime().removeListener("colorChanged", *this);
  if (disposeSheet) context.spriteLoader.disposeSpriteFact(SHEET);
}

bool Ball::onOtherEvent(const engine::Event& event) {
  // A colour is played as a sprite set, so accepting one while dying would replace the explosion
  // whose end the ball waits for.
  if (event.name != "colorChanged" || dying || dead) return false;
  color = event.getText("colorName");
  if (auto* shown = sprite()) shown->play(*color);
  return false;
}

void Ball::onSprite(const engine::Event& event) {
  if (event.getText("phase") != "end") return;
  // The end of other sets arrives here too; only while dying does it mean the explosion is over.
  if (dying) dead = true;
  if (callBack) {
    // Taken out first: the callback may die() again and leave a new one.
    auto pending = std::move(callBack);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly; otherwise
    // the test above could pass again with nothing new stored.
    callBack = nullptr;
    pending();
  }
}

void Ball::onCollision(const engine::Event& event) {
  if (event.getText("phase") != "began") return;
  const auto* other = BlockObject::of(context, event.getObjectAs<engine::DisplayObject>("other"));
  // Contacts with something that is no level object stay silent, as do object types not listed
  // below.
  if (!other) return;
  if (other->objectType == "Wall") {
    playSound("collisionWall");
  } else if (other->objectType == "Block") {
    playSound("collisionBlock");
  } else if (other->objectType == "Cage") {
    playSound("collisionCage");
  }
}

void Ball::playSound(const char* sound) {
  engine::Event request("playSound");
  request.set("sound", sound);
  context.app.runtime().dispatch(request);
}

}  // namespace game
