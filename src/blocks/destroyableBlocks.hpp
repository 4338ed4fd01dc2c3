// blocks.destroyableBlock counts the ball's contacts as the ball leaves it, cracks at each and
// breaks at the last of its life; blocks.bombBlock explodes at the first touch. Both stand in the
// way again on "endPlay", where the player left them.
#pragma once

#include "blocks/blockBases.hpp"
#include "core/postponnedEvent.hpp"
#include "engine/sprite/spriteGroup.hpp"
#include "engine/timer/timers.hpp"

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace game {

class DestroyableBlock : public Block {
 public:
  static constexpr int DEFAULT_LIFE = 3;
  static constexpr double BREAK_DELAY_MS = 10;

  DestroyableBlock(Context& context, const nlohmann::json& configuration, engine::Group* parent);

  // A configuration's life: a whole number from 1, DEFAULT_LIFE when absent, nothing otherwise.
  static std::optional<int> lifeOf(const nlohmann::json& configuration);

  void endPlay() override;

  int getNbHit() const { return nbHit; }
  bool isBroken() const { return broken; }

 private:
  void onContact(const engine::Event& collision);
  void setBodyActive(bool on);

  int life;
  int nbHit = 0;
  // Set at the break: the contacts that end while the body goes off count no more.
  bool broken = false;
  engine::TimerId breakTimer;
};

class BombBlock : public BaseBlock {
 public:
  static constexpr std::string_view EXPLODE_SHEET = "sprites.explode";

  BombBlock(Context& context, const nlohmann::json& configuration, engine::Group* parent);

  void endPlay() override;
  void destroy() override;

  bool hasExploded() const { return exploded; }
  engine::SpriteGroup* explodeSprite() const { return explosion.get(); }

 private:
  void onContact(const engine::Event& collision);
  void setBodyActive(bool on);

  bool exploded = false;
  PostponedId bodyOff;
  engine::Ref<engine::SpriteGroup> explosion;
};

}  // namespace game
