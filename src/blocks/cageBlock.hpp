// blocks.cageBlock: the cage of the last level, hung from two chains across the screen. Six
// counted hits of the ball open it: the two small padlocks fall, then the big one with its static
// chains, two hits crack it and the sixth plays the opening, whose 15th frame sends "gameEnded".
// The spikes on its top kill the ball. A reset before the game has ended closes it again.
#pragma once

#include "blocks/blockObject.hpp"
#include "blocks/cageChains.hpp"
#include "engine/display/group.hpp"
#include "engine/sprite/spriteGroup.hpp"
#include "engine/timer/timers.hpp"

#include <array>
#include <memory>
#include <random>

namespace game {

class CageBlock : public BlockObject {
 public:
  static constexpr engine::Point PLACE{160, 240};
  static constexpr int OPENING_HIT = 6;
  static constexpr int GAME_ENDED_FRAME = 15;
  static constexpr double HIT_WINDOW_MS = 150;
  static constexpr double SWITCH_OFF_MS = 2;
  static constexpr float IMPULSE_PER_SPEED = 0.0002f;
  static constexpr float DRAG_MAX_Y = 470;
  static constexpr int CAGE_ELEMENT = 1;
  static constexpr int SPIKES_ELEMENT = 2;

  CageBlock(Context& context, const nlohmann::json& configuration, engine::Group* parent);

  bool canOverlap() const override { return false; }
  void showBlock() override;
  void hideBlock() override;
  void endPlay() override;
  void onStart() override;
  engine::Point getSelectorPosition() const override;
  void destroy() override;

  int hits() const { return touch; }
  bool isOpening() const { return opening; }
  engine::Group* group() const { return dynamic_cast<engine::Group*>(view()); }
  engine::SpriteGroup* cageSprite() const { return cage.get(); }
  engine::SpriteGroup* glintSprite() const { return lockBright.get(); }
  int glintPlace() const { return currentBright; }
  const CageChains* chains() const { return hanging.get(); }

 private:
  struct Part {
    engine::Ref<engine::DisplayObject> view;
    engine::Point home;
  };

  void buildBody();
  void hang(engine::Group& parent);
  void onContact(const engine::Event& collision);
  void countHit(BlockObject& ball);
  void fall(Part& part, float dx, float dy, float degrees);
  void playSmoke(engine::Ref<engine::SpriteGroup>& slot, std::string_view sheet, engine::Point at);
  void open(BlockObject& ball);
  void onCageFrame();
  void scheduleGlint(int fromMs, int toMs);
  void glint();
  void setBodyActive(bool on);

  std::unique_ptr<CageChains> hanging;
  engine::Ref<engine::SpriteGroup> cage;
  engine::Ref<engine::SpriteGroup> eye;
  engine::Ref<engine::SpriteGroup> spikesLeft;
  engine::Ref<engine::SpriteGroup> spikesRight;
  engine::Ref<engine::SpriteGroup> smallSmoke;
  engine::Ref<engine::SpriteGroup> bigSmoke;
  engine::Ref<engine::SpriteGroup> lockBright;
  Part smallLeftPadlock, smallRightPadlock, bigPadlock, leftStaticChain, rightStaticChain;
  int touch = 0;
  bool applied = false;
  bool opening = false;
  bool ended = false;
  int currentBright = 1;
  engine::TimerId timer;
  engine::TimerId appliedTimer;
  engine::TimerId switchOff;
  std::mt19937 random{std::random_device{}()};
};

}  // namespace game
