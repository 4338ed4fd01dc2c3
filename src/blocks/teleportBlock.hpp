// blocks.teleportBlock: the ball that enters a teleport vanishes, and after the entry effect
// comes out of another idle teleport of the same `id`, with the world paused meanwhile and its
// velocity kept. With no teleport free to take it, the ball goes on from the input. Several
// free teleports each take the ball in turn; it leaves by the last, and the others are free
// again once their effect ends.
#pragma once

#include "blocks/blockBases.hpp"
#include "blocks/kindSupport.hpp"
#include "engine/sprite/spriteGroup.hpp"
#include "engine/timer/timers.hpp"

#include <optional>
#include <string>
#include <vector>

namespace game {

class TeleportBlock : public AnimatedBlock {
 public:
  static constexpr double ENTER_DELAY_MS = 10;

  TeleportBlock(Context& context, const nlohmann::json& configuration, engine::Group* parent);

  void endPlay() override;
  void destroy() override;
  bool isInput() const { return input; }
  bool isOutput() const { return output; }
  engine::SpriteGroup* effect() const { return fx.get(); }

 protected:
  bool onOtherEvent(const engine::Event& event) override;

 private:
  void onContact(const engine::Event& collision);
  void startEntry();
  void onEffect(const engine::Event& frame);
  void entryEnded();
  void exitEnded();
  // "teleport" from another teleport: true when this one takes the ball.
  bool takeBall(const engine::Event& event);
  void playEffect();
  void showBall(bool shown);

  std::string pairId;
  engine::Ref<engine::SpriteGroup> fx;
  engine::Ref<engine::Owner> player;
  bool input = false;
  bool output = false;
  bool gamePaused = false;
  WorldHold world;
  engine::TimerId entryTimer;
};

// Why the teleports of a level cannot pair: the configuration number of a teleport that no
// other teleport of its `id` answers, or nothing when every one has a partner.
std::optional<int> unpairedTeleport(const std::vector<std::pair<int, const nlohmann::json*>>& placedTiles);

}  // namespace game
