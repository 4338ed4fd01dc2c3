// blocks.multiball: bursts at the first touch of a ball in a try and splits that ball in two on
// the next frame: a second ball joins the try beside it, with its velocity, and both are pushed
// apart. Only the block that was touched splits. The extra balls it made live until the reset.
#pragma once

#include "blocks/blockBases.hpp"

#include <memory>
#include <vector>

namespace game {

class Ball;

class Multiball : public AnimatedBlock {
 public:
  Multiball(Context& context, const nlohmann::json& configuration, engine::Group* parent);
  ~Multiball() override;

  void startMultiball(const engine::Event& event);
  void endPlay() override;
  void destroy() override;
  bool isDisabled() const { return disabled; }
  const std::vector<std::unique_ptr<Ball>>& madeBalls() const { return extraBalls; }

 protected:
  bool onOtherEvent(const engine::Event& event) override;

 private:
  void onContact(const engine::Event& collision);
  void split(BlockObject& ball);
  void dropExtraBalls();

  bool disabled = false;
  engine::Ref<engine::Owner> toSplit;  // the ball that touched this block, until it splits
  std::vector<std::unique_ptr<Ball>> extraBalls;
};

// Where the two balls of a split stand: x of the left one and of the right one. The ball that
// touched goes right when it is right of the block's centre.
struct SplitPlaces {
  float leftX;
  float rightX;
  bool touchingGoesLeft;
};
SplitPlaces splitPlaces(float ballX, float blockX, float ballRadius);

}  // namespace game
