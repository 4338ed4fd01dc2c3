/*
 * Drives the drag handler with "clicked" events and checks which block a touch takes, where the
 * block lands and what a release leaves behind. Each test builds blocks on the level group,
 * registers them as targets, rotatable or fixed, then sends the phases began, moved and ended.
 * Positions follow from three rules worked through below: a pick margin, a grid of 8 points that
 * rounds down, and a drag area that holds the whole block. Tests about overlaps also advance
 * frames, since the hit boxes are physics bodies.
 */
#include "play/draggableHandler.hpp"

#include "blocks/blockBases.hpp"
#include "engine/sprite/sheetFixture.hpp"
#include "engine/sprite/spriteGroup.hpp"
#include "support/playFixture.hpp"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

class draggableHandler : public ::testing::Test, protected testing_support::PlayFixture {
 protected:
  void SetUp() override {
    // The expected positions below are worked out from these limits: x from 5 to 320, y from 94 to
    // 390.
    drag.setMinLimit(5, 94);
    drag.setMaxLimit(320, 390);
    drag.startDragging();
  }
  game::BlockObject& block(float x, float y, float size = 32, bool canOverlap = true) {
    const float h = size / 2;
    // Each config sits in its own heap object, so its address holds while the vector grows.
    // `configs` is declared before `blocks`, so the blocks are destroyed first and never outlive
    // their config.
    configs.push_back(std::make_unique<json>(json{
        {"img", "square.png"}, {"width", size}, {"height", size}, {"x", x}, {"y", y}, {"canOverlap", canOverlap},
        {"physicsOptions", {{"shape", {-h, -h, h, -h, h, h, -h, h}}}}}));
    blocks.push_back(std::make_unique<game::BaseBlock>(context, *configs.back(), &levelGroup));
    return *blocks.back();
  }
  // A sprite block showing the last frame of its 141-point "appear" set; at rest it is 43 points.
  game::BlockObject& appearedSprite(float x, float y) {
    testing_support::writeSheet(resources, "sprites.sized_block", 100,
                                {{"static", 1, 1, 0, 0, 43}, {"appear", 2, 1, 0, 0, 141}});
    configs.push_back(std::make_unique<json>(json{
        {"spriteSheetName", "sprites.sized_block"}, {"idleAnimationName", "static"}, {"x", x}, {"y", y},
        {"physicsOptions", {{"shape", {-18, -18, 18, -18, 18, 19, -18, 19}}}}}));
    blocks.push_back(std::make_unique<game::Block>(context, *configs.back(), &levelGroup));
    auto& sprite = dynamic_cast<engine::SpriteGroup&>(*blocks.back()->view());
    sprite.play("appear");
    sprite.showFrame(2);
    // Paused on the wide frame, so the view keeps its 141 points while the test measures and
    // drags.
    sprite.pause();
    return *blocks.back();
  }
  void touch(const char* phase, float x, float y) {
    engine::Event clicked("clicked");
    clicked.set("x", x).set("y", y).set("phase", phase);
    app.runtime().dispatch(clicked);
  }
  void dragTo(float fromX, float fromY, float toX, float toY) {
    touch("began", fromX, fromY);
    touch("moved", toX, toY);
    // Frames pass between the move and the release, so that the physics has run on the new place
    // before the drop is decided.
    app.advance(2);
    touch("ended", toX, toY);
  }

  game::DraggableHandler& drag = context.draggableHandler;
  std::vector<std::unique_ptr<json>> configs;
  std::vector<std::unique_ptr<game::BlockObject>> blocks;
};

TEST_F(draggableHandler, picksWithinItsMargin) {
  struct Case {
    float touchX;
    bool draggable;
    bool picked;
  };
  // A 32-point block at x 100: its left edge is at 84.
  const Case cases[] = {{84 - 35, true, false}, {84 - 34, true, true}, {84 + 4, false, false}, {84 + 5, false, true}};
  for (const auto& c : cases) {
    drag.removeAllTarget();
    // removeAllTarget also switches the handler off, so each round has to start it again.
    drag.startDragging();
    auto& target = block(100, 200);
    c.draggable ? drag.addTarget(target) : drag.addFixed(target);
    // The two kinds of block have opposite margins. A draggable one is taken from less than 35
    // points outside its edge: 49 misses and 50 picks. A fixed one needs the touch more than 4
    // points inside: 88 misses and 89 picks.
    touch("began", c.touchX, 200);
    const bool picked = c.draggable ? drag.selectedTarget() == &target : drag.fixedSelector()->isVisible();
    EXPECT_EQ(picked, c.picked) << c.touchX;
    touch("ended", c.touchX, 200);
  }
}

TEST_F(draggableHandler, onEqualDistanceTheFirstRegisteredWins) {
  auto& left = block(100, 200);
  auto& right = block(140, 200);
  drag.addTarget(left);
  drag.addTarget(right);
  // The touch is 20 points from both centres, so only the order of registration can decide.
  touch("began", 120, 200);
  EXPECT_EQ(drag.selectedTarget(), &left);
}

TEST_F(draggableHandler, aboveTheDragAreaOnlyRotatableBlocksAreTaken) {
  auto& movable = block(100, 100);
  auto& turnable = block(200, 100);
  drag.addTarget(movable);
  drag.addRotatable(turnable);
  // One point above the area's top at 94, yet on both blocks, which reach from y 84 to 116. The
  // refusal therefore comes from the area and not from a missed block.
  touch("began", 100, 93);
  EXPECT_EQ(drag.selectedTarget(), nullptr);
  touch("ended", 100, 93);
  touch("began", 200, 93);
  EXPECT_EQ(drag.rotatableSelectedTarget(), &turnable);
}

TEST_F(draggableHandler, snapsToTheGridFromTheRoundedOffset) {
  auto& target = block(100, 203);
  drag.addTarget(target);
  // The offset is block minus touch, rounded down to the grid: 100 - 105 = -5 gives -8, and 203 -
  // 200 = 3 gives 0.
  touch("began", 105, 200);
  EXPECT_EQ(drag.dragOffset().x, -8);
  EXPECT_EQ(drag.dragOffset().y, 0);
  // The offset is added and the sum rounded down again: 150 - 8 = 142 gives 136, and 250 + 0 gives
  // 248.
  touch("moved", 150, 250);
  EXPECT_EQ(target.view()->x(), 136);
  EXPECT_EQ(target.view()->y(), 248);
}

TEST_F(draggableHandler, clampsToTheDragArea) {
  struct Case {
    float maxY;
    float touchX, touchY;
    float x, y;
  };
  // Half the block is 24 points. The low stops are 5 + 24 = 29 and 94 + 24 = 118, rounded down to
  // 24 and 112. The high ones are 320 - 24 = 296, already on the grid, and 390 - 24 = 366, which
  // gives 360. A lower limit of 470 gives 446, then 440.
  const Case cases[] = {{390, -100, -100, 24, 112}, {390, 500, 900, 296, 360}, {470, 500, 900, 296, 440}};
  for (const auto& c : cases) {
    drag.removeAllTarget();
    drag.setMaxLimit(320, c.maxY);
    drag.startDragging();
    auto& target = block(160, 200, 48);
    drag.addTarget(target);
    touch("began", 160, 200);
    touch("moved", c.touchX, c.touchY);
    EXPECT_EQ(target.view()->x(), c.x);
    EXPECT_EQ(target.view()->y(), c.y);
    EXPECT_TRUE(drag.blockedSelector()->isVisible());
    EXPECT_FALSE(drag.dragSelector()->isVisible());
    touch("ended", c.touchX, c.touchY);
  }
}

TEST_F(draggableHandler, aSpriteIsPickedAndClampedByItsSizeAtRestNotByTheFrameShown) {
  struct Case {
    float touchX;  // pressed level with the block at x 100
    bool picked;
    float movedTo;  // a move to x -100 after the press
  };
  // At rest 43 wide: picked up to 21.5 + 35 points from its centre, stopped at G(5 + 21.5).
  const Case cases[] = {{100 - 56, true, 24}, {100 - 57, false, 100}, {100 - 70, false, 100}};
  for (const auto& c : cases) {
    drag.removeAllTarget();
    drag.startDragging();
    auto& target = appearedSprite(100, 240);
    ASSERT_EQ(target.view()->width(), 141);
    EXPECT_EQ(target.width(), 43);
    EXPECT_EQ(target.height(), 43);
    drag.addTarget(target);
    touch("began", c.touchX, 240);
    EXPECT_EQ(drag.selectedTarget() == &target, c.picked) << c.touchX;
    touch("moved", -100, 176);
    EXPECT_EQ(target.view()->x(), c.movedTo) << c.touchX;
    touch("ended", -100, 176);
    target.destroy();
  }
}

TEST_F(draggableHandler, aDropIsWhereTheNextResetReturns) {
  auto& target = block(100, 200);
  drag.addTarget(target);
  // The block follows to the grid point under the finger: 164 rounds down to 160, while 264 is
  // already a multiple of 8.
  dragTo(100, 200, 164, 264);
  EXPECT_EQ(target.initialX(), 160.f);
  EXPECT_EQ(target.initialY(), 264.f);
  EXPECT_EQ(drag.selectedTarget(), nullptr);
  EXPECT_EQ(drag.hitBox(), nullptr);
  // Moved away by hand, so that only the reset can bring it back to 160.
  target.view()->setPosition(0, 0);
  app.runtime().dispatch(engine::Event("endPlay"));
  EXPECT_EQ(target.view()->x(), 160);
}

TEST_F(draggableHandler, aBlockLetGoForAnotherKeepsItsRestingPlace) {
  auto& first = block(100, 200);
  auto& second = block(250, 300);
  drag.addTarget(first);
  drag.addTarget(second);
  touch("began", 100, 200);
  touch("moved", 140, 240);
  touch("began", 250, 300);  // a second finger
  EXPECT_EQ(drag.selectedTarget(), &second);
  EXPECT_EQ(first.view()->x(), 136);
  // The first block stays where it was dragged, but without an "ended" its resting place is not
  // updated, so a reset would take it back to 100.
  EXPECT_EQ(first.initialX(), 100.f);
}

TEST_F(draggableHandler, rotationAccumulatesWholeTurns) {
  auto& target = block(160, 200);
  drag.addRotatable(target);
  touch("began", 200, 200);
  for (int turn = 0; turn < 2; ++turn) {
    for (int step = 1; step <= 8; ++step) {
      // Eighth turns keep each step well under half a turn, so the direction between two touches
      // is never in doubt. Eight steps make 360 degrees, and two rounds must add up to 720 rather
      // than fall back to 0.
      const double a = step * std::numbers::pi / 4;
      touch("moved", static_cast<float>(160 + 40 * std::cos(a)), static_cast<float>(200 + 40 * std::sin(a)));
    }
  }
  EXPECT_NEAR(target.view()->rotation(), 720, 0.01);
  EXPECT_NEAR(drag.rotationSelector()->rotation(), 720, 0.01);
  // The finger goes from the right of the centre to straight above it, which is 90 degrees back:
  // 720 - 90 = 630.
  touch("moved", 160, 160);  // a quarter turn back
  EXPECT_NEAR(target.view()->rotation(), 630, 0.01);
  touch("ended", 160, 160);
  EXPECT_EQ(drag.rotatableSelectedTarget(), nullptr);
  EXPECT_FALSE(drag.rotationSelector()->isVisible());
}

TEST_F(draggableHandler, aFixedBlockTakesTheWholeTouch) {
  auto& fixed = block(100, 200);
  auto& movable = block(130, 200);
  drag.addFixed(fixed);
  drag.addTarget(movable);
  // The touch is 6 points inside the fixed block's edge at 116 and also within reach of the
  // movable one, whose edge is at 114. The fixed block must win although the other could be
  // dragged.
  touch("began", 110, 200);
  EXPECT_EQ(drag.selectedTarget(), nullptr);
  EXPECT_TRUE(drag.fixedSelector()->isVisible());
  touch("ended", 110, 200);
  EXPECT_FALSE(drag.fixedSelector()->isVisible());
}

TEST_F(draggableHandler, aDropOverAWallGoesBackToTheLastClearPlace) {
  auto& target = block(100, 200);
  auto& wall = block(200, 200, 32, false);
  drag.addTarget(target);
  touch("began", 100, 200);
  // Small steps with a frame after each let the hit box follow the finger until the wall stops it.
  // One jump to 200 would leave no last clear place to go back to.
  for (float x = 108; x <= 200; x += 8) {
    touch("moved", x, 200);
    app.advance();
  }
  EXPECT_TRUE(drag.isOverlaping());
  EXPECT_EQ(drag.overlaping(), 1);
  EXPECT_FLOAT_EQ(target.view()->alpha(), game::DraggableHandler::OVERLAP_ALPHA);
  // Both blocks are 32 wide, so they touch when their centres are 32 apart: the hit box can get to
  // about 200 - 32 = 168, with one point allowed for the physics.
  const float clearX = std::floor(drag.hitBox()->x());
  EXPECT_LE(clearX, wall.view()->x() - 32 + 1);
  touch("ended", 200, 200);
  EXPECT_EQ(target.view()->x(), clearX);
  EXPECT_EQ(target.initialX(), clearX);
  EXPECT_FLOAT_EQ(target.view()->alpha(), 1);
}

TEST_F(draggableHandler, clearingTheListsMidDragReleasesTheProxies) {
  auto& target = block(100, 200);
  drag.addTarget(target);
  touch("began", 100, 200);
  // These references do not keep the rectangles alive. They turn empty when the rectangles are
  // destroyed, which is how the test sees the release.
  engine::Ref<engine::Rect> solid(drag.hitBox());
  engine::Ref<engine::Rect> sensor(drag.passiveHitBox());
  ASSERT_TRUE(solid);
  drag.removeAllTarget();
  EXPECT_FALSE(solid);
  EXPECT_FALSE(sensor);
  EXPECT_EQ(drag.selectedTarget(), nullptr);
  EXPECT_FALSE(drag.isActivated());
  touch("moved", 200, 200);
  EXPECT_EQ(target.view()->x(), 100);
}

}  // namespace
