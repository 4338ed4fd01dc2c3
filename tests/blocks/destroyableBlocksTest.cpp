/*
 * Checks a block that cracks when a ball leaves it and a bomb that goes off when a ball touches
 * it. Both lose their body after the last hit and come back on endPlay. Most tests hand the
 * contacts over with touch, while dropBallOn lets gravity and the physics make them. The order
 * under test is that the state changes inside the contact, the body goes off a little later, and
 * endPlay has to undo both.
 */
#include "blocks/destroyableBlocks.hpp"

#include "blocks/kindRegistry.hpp"
#include "kindFixture.hpp"

namespace {

using nlohmann::json;
using kindTest::flatShape;

class destroyableBlocks : public kindTest::KindFixture {
 protected:
  destroyableBlocks() {
    using testing_support::writeSheet;
    // The sets "3", "2" and "1" are the cracked looks by life left before the hit, and "static" is
    // the whole block.
    writeSheet(resources, "sprites.destroyable_block", 100,
               {{"1", 3}, {"2", 2}, {"3", 2}, {"appear", 2}, {"static", 1, 0}});
    writeSheet(resources, "sprites.explode", 100, {{"explode", 3}});
  }
  // The shape is a flat list of x, y pairs around the block's centre, so a block at y 300 reaches
  // from 282 to 319.
  static json square() {
    return {{"bounce", 0.7}, {"friction", 0}, {"shape", flatShape({-18, -18, 18, -18, 18, 19, -18, 19})}};
  }
  game::DestroyableBlock& destroyable(std::optional<int> life, float x = 100, float y = 300) {
    json conf = {{"spriteSheetName", "sprites.destroyable_block"}, {"idleAnimationName", "static"},
                 {"appearAnimationName", "appear"}, {"x", x}, {"y", y}, {"physicsOptions", square()}};
    // Without a life the key is left out altogether, so the block uses its own default, which the
    // crack test shows to be three.
    if (life) conf["life"] = *life;
    return build<game::DestroyableBlock>(conf);
  }
  game::BombBlock& bomb(float x = 100, float y = 300) {
    return build<game::BombBlock>({{"img", "gfx/block_fixed.png"}, {"width", 40}, {"height", 40}, {"x", x},
                                   {"y", y}, {"physicsOptions", square()}});
  }
  // The cast to a reference throws std::bad_cast when the view is not a sprite group, so a wrong
  // view fails the test instead of passing as some other set.
  static std::string shownSet(game::BlockObject& object) {
    return std::string(dynamic_cast<engine::SpriteGroup&>(*object.view()).sequence());
  }
  static bool bodyOn(game::BlockObject& object) { return engine::Body::of(*object.view())->isActive(); }
  // A ball dropped from above the object, under gravity; where it is after `frames`.
  float dropBallOn(float x, int frames) {
    context.physics.setGravity({0, 40});
    auto& b = ball(x, 240);
    app.advance(frames);
    return b.view()->y();
  }
};

TEST_F(destroyableBlocks, theRegistryBuildsBothByLogicFile) {
  const json conf = {{"spriteSheetName", "sprites.destroyable_block"}, {"idleAnimationName", "static"},
                     {"physicsOptions", square()}};
  for (const char* name : {"blocks.destroyableBlock", "blocks.bombBlock"}) {
    const auto* factory = context.kinds.find(name);
    ASSERT_NE(factory, nullptr) << name;
    const auto block = (*factory)(context, keep(conf), &layer);
    ASSERT_NE(block->view(), nullptr) << name;
    // Both names are built from the same conf, so the object type is what tells the two kinds
    // apart.
    EXPECT_EQ(block->objectType, std::string(name) == "blocks.bombBlock" ? "Wall" : "Block") << name;
  }
}

TEST_F(destroyableBlocks, eachBallLeavingCracksItUntilTheLastOfItsLifeBreaksIt) {
  struct Case {
    std::optional<int> life;
    std::vector<std::string> sets;
    std::vector<std::string> sounds;
  };
  // The set shows the life before the hit and the sound the life after it. With life 2 the first
  // ball leaving gives set "2" and countBlock1, and the second gives set "1" and countBlockBoom,
  // which breaks the block.
  const Case cases[] = {
      {std::nullopt, {"3", "2", "1"}, {"countBlock2", "countBlock1", "countBlockBoom"}},
      {2, {"2", "1"}, {"countBlock1", "countBlockBoom"}},
      {1, {"1"}, {"countBlockBoom"}},
  };
  listen({"playSound"});
  float x = 0;
  for (const auto& c : cases) {
    heard.clear();
    // Sets the blocks 100 apart; they are 36 wide, so one case does not overlap the block of
    // another.
    x += 100;
    auto& block = destroyable(c.life, x);
    auto& b = ball(x, 200);
    std::vector<std::string> sets;
    for (std::size_t i = 0; i < c.sets.size(); ++i) {
      EXPECT_FALSE(block.isBroken()) << i;
      touch(block, b, "began", 1);  // counts nothing: the ball has not left yet
      touch(block, b, "ended", 1);
      sets.push_back(shownSet(block));
    }
    EXPECT_EQ(sets, c.sets);
    EXPECT_EQ(sounds(), c.sounds);
    EXPECT_TRUE(block.isBroken());
    EXPECT_TRUE(bodyOn(block));  // off only once out of the contact callback
    app.advance(2);
    EXPECT_FALSE(bodyOn(block));
  }
}

TEST_F(destroyableBlocks, contactsEndingAfterTheBreakCountNoMore) {
  listen({"playSound"});
  auto& block = destroyable(1);
  auto& first = ball(100, 200);
  auto& second = ball(120, 200);
  auto& notABall = destroyable(3, 200, 300);
  // A contact with another block ends here, and only a ball leaving may count as a hit.
  touch(block, notABall, "ended", 1);
  EXPECT_EQ(block.getNbHit(), 0);
  touch(block, first, "ended", 1);
  touch(block, second, "ended", 1);  // the same frame, or while the body goes off
  app.advance(2);
  touch(block, second, "ended", 1);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"countBlockBoom"}));
  EXPECT_EQ(shownSet(block), "1");
}

TEST_F(destroyableBlocks, twoBallsLeavingTogetherCountTwice) {
  auto& block = destroyable(3);
  auto& first = ball(90, 200);
  auto& second = ball(110, 200);
  // No frame passes between the two ends, so this shows that hits are counted by contact and not
  // by frame. Two of three lives are used and the block still stands.
  touch(block, first, "ended", 1);
  touch(block, second, "ended", 1);
  EXPECT_EQ(block.getNbHit(), 2);
  EXPECT_FALSE(block.isBroken());
}

TEST_F(destroyableBlocks, endPlayMakesItWholeWhereThePlayerLeftIt) {
  auto& block = destroyable(2);
  auto& b = ball(100, 200);
  // Differs from the configured 100, 300, so a reset that went back to the configuration would be
  // caught.
  block.view()->setPosition(140, 320);  // dropped there by the drag handler
  touch(block, b, "ended", 1);
  touch(block, b, "ended", 1);
  dispatch("endPlay");  // before the body went off: the switch must not land after it
  // Long enough for the pending switch-off to land if endPlay had not cancelled it.
  app.advance(2);
  EXPECT_TRUE(bodyOn(block));
  EXPECT_FALSE(block.isBroken());
  EXPECT_EQ(block.getNbHit(), 0);
  EXPECT_EQ(shownSet(block), "static");
  EXPECT_EQ(block.view()->x(), 140);
  EXPECT_EQ(block.view()->y(), 320);
  touch(block, b, "ended", 1);  // its full life again
  EXPECT_EQ(shownSet(block), "2");
}

TEST_F(destroyableBlocks, aBrokenBlockLetsTheBallFallThroughUntilTheReset) {
  auto& block = destroyable(1);
  // The ball starts at 240, above the block. Passing 340 puts it below the block's lower edge at
  // 319, which it can reach here only once the body is off.
  EXPECT_GT(dropBallOn(100, 240), 340);
  EXPECT_TRUE(block.isBroken());

  dispatch("endPlay");
  app.advance(1);
  EXPECT_TRUE(bodyOn(block));
  EXPECT_FALSE(block.isBroken());
  // Sixty frames are enough for the first bounce. It is the ball leaving after that bounce that
  // breaks a block of life 1, not the landing.
  dropBallOn(100, 60);
  EXPECT_TRUE(block.isBroken());  // a new ball met it, bounced off and broke it again
}

TEST_F(destroyableBlocks, aBombExplodesAtTheFirstTouchAndIsGoneUntilTheReset) {
  auto& block = bomb(100, 300);
  auto& b = ball(100, 200);
  auto* explosion = block.explodeSprite();
  ASSERT_NE(explosion, nullptr);
  EXPECT_FALSE(explosion->isVisible());
  // The end of a contact comes first on purpose: it breaks a destroyable block but must leave a
  // bomb alone.
  touch(block, b, "ended", 1);
  EXPECT_FALSE(block.hasExploded());
  touch(block, b, "began", 1);
  EXPECT_TRUE(block.hasExploded());
  EXPECT_FALSE(block.view()->isVisible());
  EXPECT_TRUE(explosion->isVisible());
  EXPECT_EQ(explosion->sequence(), "explode");
  EXPECT_EQ(explosion->x(), 100);
  EXPECT_EQ(explosion->y(), 300);
  EXPECT_TRUE(bodyOn(block));
  app.advance(2);
  EXPECT_FALSE(bodyOn(block));

  dispatch("endPlay");
  // Read with no frame in between: endPlay turns the bomb's body on at once.
  EXPECT_TRUE(bodyOn(block));
  EXPECT_TRUE(block.view()->isVisible());
  EXPECT_FALSE(explosion->isVisible());
  EXPECT_FALSE(block.hasExploded());
}

TEST_F(destroyableBlocks, aBallMeetsNothingWhereTheBombWas) {
  bomb(100, 300);
  EXPECT_GT(dropBallOn(100, 240), 340);
}

TEST_F(destroyableBlocks, aDestroyedBombTakesItsExplosionAndHearsNoMore) {
  auto& block = bomb();
  // This reference does not keep the sprite alive; it reads null once the sprite is gone. The
  // explosion is a separate sprite from the block's view, so destroy has to remove it as well.
  const engine::Ref<engine::SpriteGroup> explosion(block.explodeSprite());
  block.destroy();
  EXPECT_EQ(explosion.get(), nullptr);
  // A listener left behind would run on the destroyed block here.
  dispatch("endPlay");
  EXPECT_EQ(block.view(), nullptr);
}

}  // namespace
