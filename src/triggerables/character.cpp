/*
 * Switches sprite sets in answer to runtime events and keeps the figure idling through one timer:
 * showBlock schedules the first cycle, and each "loop" phase pauses the sprite and schedules the
 * next.
 */
#include "triggerables/character.hpp"

#include "blocks/kindSupport.hpp"
#include "blocks/playPorts.hpp"
#include "core/context.hpp"
#include "engine/sprite/spriteGroup.hpp"

namespace game {

Character::Character(Context& context, const nlohmann::json& conf, engine::Group* parent)
    : AnimatedBlock(context, conf, parent) {
  auto& bus = context.app.runtime();
  bus.addListener("pickedItem", *this);
  bus.addListener("ballExplodeStart", *this);
  if (auto* shown = view()) {
    shown->events().addListener("sprite", ownerId(), [this](const engine::Event& e) {
      const std::string phase = e.getText("phase");
      if (phase == "loop") {
        if (auto* sprite = dynamic_cast<engine::SpriteGroup*>(view())) sprite->pause();
        idleAfter(PAUSE_MAX_MS);
      } else if (phase == "end") {
        play("idle");
      }
      return false;
    });
  }
}

void Character::play(const char* set) { playSet(view(), set); }

void Character::idleAfter(int maxMs) {
  context.app.timers().cancel(timer);
  // The delay is drawn from 1 to maxMs, both included.
  const int delayMs = std::uniform_int_distribution<int>(1, maxMs)(random);
  timer = context.app.timers().performWithDelay(ownerId(), delayMs, [this] { play("idle"); });
}

void Character::showBlock() {
  AnimatedBlock::showBlock();
  idleAfter(FIRST_IDLE_MAX_MS);
}

bool Character::onOtherEvent(const engine::Event& event) {
  // An idle still pending would cut the reaction short; the sprite's "end" phase brings idle back.
  context.app.timers().cancel(timer);
  if (event.name == "pickedItem") {
    ++nbPicked;
    const int needed = context.playPorts.level ? context.playPorts.level->getNbPickable() : 0;
    // Equality lets the cheer start once, at the last pick. Without a level, needed is 0, which a
    // count of 1 or more cannot equal.
    if (nbPicked == needed) play("happy");
  } else if (event.name == "ballExplodeStart") {
    play("unhappy");
  }
  return false;
}

}  // namespace game
