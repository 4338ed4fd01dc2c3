/*
 * Builds block objects from JSON, by constructor or through the kind registry, and checks how they
 * answer runtime events, timers and destruction. The fixture holds the app, the context, the layer
 * and the configs that the blocks point into. A test builds its blocks, dispatches names such as
 * showBlock or endPlay, advances the app by frames and then reads the view. Physics is started and
 * the sprite sheet written in SetUp, before a test body builds a block.
 */
#include "blocks/blockBases.hpp"
#include "blocks/kindRegistry.hpp"
#include "core/context.hpp"
#include "engine/sprite/sheetFixture.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

class blockBases : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::writeSheet(resources, "sprites.orb", 100, {{"idle", 2}, {"appear", 3}, {"other", 1}});
    context.physics.start();
  }

  // The block's configuration pointer is the address of the json passed in, so the config must
  // outlive the block. Holding it by unique_ptr keeps that address fixed when the vector grows and
  // moves its elements.
  const json& keep(json config) {
    configs.push_back(std::make_unique<json>(std::move(config)));
    return *configs.back();
  }
  // Any kind other than "base" or "animated" falls through to game::Block, so a misspelt kind does
  // not fail here.
  std::unique_ptr<game::BlockObject> build(std::string_view kind, json config, game::ConstructionFlags flags = {}) {
    const json& conf = keep(std::move(config));
    if (kind == "base") return std::make_unique<game::BaseBlock>(context, conf, &layer, flags);
    if (kind == "animated") return std::make_unique<game::AnimatedBlock>(context, conf, &layer, flags);
    return std::make_unique<game::Block>(context, conf, &layer, flags);
  }
  // Dereferences the view, so it must not be called after destroy(), which leaves view() null. The
  // reference cast throws std::bad_cast when the view is not a sprite group.
  engine::SpriteGroup& sprite(const game::BlockObject& block) {
    return dynamic_cast<engine::SpriteGroup&>(*block.view());
  }
  void dispatch(const char* name) { app.runtime().dispatch(engine::Event(name)); }

  // Declaration order matters: context and layer are initialised from app, and members are
  // destroyed in reverse, so the resources outlast the app.
  testing_support::TempResources resources;
  engine::App app;
  game::Context context{app};
  engine::Group& layer = app.stage().scenes().emplace<engine::Group>();
  std::vector<std::unique_ptr<json>> configs;
};

// The double braces make a json object with one key; the radius of 30 is what the cases below
// expect back.
const json BODY = {{"radius", 30}};

TEST_F(blockBases, typeAndRadiiByBaseAndFlags) {
  struct Case {
    const char* kind;
    json config;
    bool noBody;
    const char* type;
    std::optional<float> radius;
  };
  // The flag noBody empties the radius of a base block but not of an animated one. With
  // doNotSubscribe an animated block gets neither a type nor a radius. The "block" kind is a
  // "Wall" when given an img and a "Block" when given a sheet. In the first row innerRadius 12
  // leaves the radius at 30.
  const Case cases[] = {
      {"base", {{"img", "a.png"}, {"physicsOptions", BODY}, {"innerRadius", 12}}, false, "Wall", 30.f},
      {"base", {{"img", "a.png"}, {"physicsOptions", BODY}}, true, "Wall", std::nullopt},
      {"animated", {{"spriteSheetName", "sprites.orb"}, {"physicsOptions", BODY}}, false, "Block", 30.f},
      {"animated", {{"spriteSheetName", "sprites.orb"}, {"physicsOptions", BODY}}, true, "Block", 30.f},
      {"animated", {{"spriteSheetName", "sprites.orb"}, {"doNotSubscribe", true}}, false, "", std::nullopt},
      {"block", {{"img", "a.png"}}, false, "Wall", std::nullopt},
      {"block", {{"spriteSheetName", "sprites.orb"}, {"physicsOptions", BODY}}, false, "Block", 30.f},
  };
  for (const auto& c : cases) {
    const auto block = build(c.kind, c.config, {.noBody = c.noBody});
    EXPECT_EQ(block->objectType, c.type) << c.config;
    EXPECT_EQ(block->radius, c.radius) << c.config;
    // build() stores exactly one config per call, so the last entry belongs to this block.
    EXPECT_EQ(block->configuration, configs.back().get());
    EXPECT_EQ(game::BlockObject::of(context, block->view()), block.get());
  }
  EXPECT_EQ(build("base", {{"img", "a.png"}, {"innerRadius", 12}})->innerRadius, 12.f);
}

TEST_F(blockBases, silentSpriteShowsAtOnceAndIgnoresTheBus) {
  // The configured place is 10, 10. Moving the view to 50, 50 first makes a reaction to endPlay
  // visible, since a return to the initial place would give x = 10.
  const auto block = build("animated", {{"spriteSheetName", "sprites.orb"}, {"x", 10}, {"y", 10},
                                        {"idleAnimationName", "idle"}, {"doNotSubscribe", true}});
  block->view()->setPosition(50, 50);
  dispatch("endPlay");
  EXPECT_EQ(block->view()->x(), 50);
  EXPECT_TRUE(block->view()->isVisible());
  EXPECT_EQ(sprite(*block).sequence(), "idle");
}

TEST_F(blockBases, idleSetWaitsForItsDelay) {
  const auto block = build("animated", {{"spriteSheetName", "sprites.orb"}, {"idleAnimationName", "idle"},
                                        {"idleAnimationDelay", 100}});
  // Playing another set first shows whether the idle set starts at once or only after the delay.
  sprite(*block).play("other");
  block->view()->setVisible(false);
  dispatch("showBlock");
  EXPECT_TRUE(block->view()->isVisible());
  EXPECT_EQ(sprite(*block).sequence(), "other");
  // Eight frames at 60 a second are about 133 ms, past the 100 ms delay.
  app.advance(8);
  EXPECT_EQ(sprite(*block).sequence(), "idle");
}

TEST_F(blockBases, blockPlaysOnlyTheAppearSetHalfASecondAfterShowing) {
  const auto both = build("block", {{"spriteSheetName", "sprites.orb"}, {"idleAnimationName", "idle"},
                                    {"appearAnimationName", "appear"}});
  const auto neither = build("block", {{"spriteSheetName", "sprites.orb"}});
  // With neither animation named, the block must leave this set running after it is shown.
  sprite(*neither).play("other");
  both->hideBlock();
  dispatch("showBlock");
  // 29 frames are about 483 ms and the two further frames make about 517 ms, so the checks stand
  // on both sides of the half second.
  app.advance(29);
  EXPECT_FALSE(both->view()->isVisible());
  app.advance(2);
  EXPECT_TRUE(both->view()->isVisible());
  EXPECT_EQ(sprite(*both).sequence(), "appear");
  EXPECT_EQ(sprite(*neither).sequence(), "other");
}

TEST_F(blockBases, endPlayReturnsToTheInitialPlaceOnlyWhenItHasOne) {
  const auto placed = build("base", {{"img", "a.png"}, {"x", 40}, {"y", 60}});
  // The flag noPosition leaves the block without an initial place even though x and y are in its
  // config.
  const auto unplaced = build("base", {{"img", "a.png"}, {"x", 40}, {"y", 60}}, {.noPosition = true});
  placed->view()->setPosition(1, 2);
  unplaced->view()->setPosition(1, 2);
  placed->view()->setRotation(90);
  dispatch("endPlay");
  EXPECT_EQ(placed->view()->x(), 40);
  EXPECT_EQ(placed->view()->y(), 60);
  EXPECT_EQ(placed->view()->rotation(), 90);  // a turned block keeps its angle
  EXPECT_EQ(unplaced->view()->x(), 1);
  // Replaces the place that endPlay returns to, so the next reset goes to 100 instead of the
  // configured 40.
  placed->setInitialPosition(100, 120);
  dispatch("endPlay");
  EXPECT_EQ(placed->view()->x(), 100);
}

TEST_F(blockBases, selectorSitsOnTheCentrePlusItsOffset) {
  const auto plain = build("base", {{"img", "a.png"}, {"x", 40}, {"y", 60}});
  const auto offset = build("block", {{"img", "a.png"}, {"x", 40}, {"y", 60}, {"selectorPosition", {{"x", -5}, {"y", 1}}}});
  EXPECT_EQ(plain->getSelectorPosition().x, 40);
  EXPECT_EQ(plain->getSelectorPosition().y, 60);
  // 40 - 5 = 35 across and 60 + 1 = 61 down.
  EXPECT_EQ(offset->getSelectorPosition().x, 35);
  EXPECT_EQ(offset->getSelectorPosition().y, 61);
}

TEST_F(blockBases, destroyEndsListenersTimersAndTheSheet) {
  const auto block = build("block", {{"spriteSheetName", "sprites.orb"}, {"appearAnimationName", "appear"}});
  // Taken before destroy(), because view() is null afterwards; it then serves only as a lookup
  // key.
  engine::DisplayObject* view = block->view();
  dispatch("showBlock");
  block->destroy();
  // A second destroy() must do nothing harmful, so owners may call it without checking.
  block->destroy();
  EXPECT_EQ(block->view(), nullptr);
  EXPECT_EQ(game::BlockObject::of(context, view), nullptr);
  EXPECT_FALSE(context.spriteLoader.isCached("sprites.orb"));
  // 40 frames are about 667 ms, longer than the half second the appear timer waits.
  app.advance(40);  // the appear timer must not touch the removed sprite
  dispatch("endPlay");
}

TEST_F(blockBases, theRegistryBuildsTheBasesByLogicFile) {
  for (const char* name : {"blocks.baseBlock", "blocks.animatedBlock", "blocks.block"}) {
    const auto* factory = context.kinds.find(name);
    // Stops the test before a null factory is dereferenced below.
    ASSERT_NE(factory, nullptr) << name;
    const auto block = (*factory)(context, keep({{"spriteSheetName", "sprites.orb"}}), &layer);
    EXPECT_NE(block->view(), nullptr) << name;
  }
  EXPECT_EQ(context.kinds.find("blocks.nothing"), nullptr);
}

TEST_F(blockBases, theEndBlockEndsTheLevelOnEveryContactPhase) {
  int ended = 0;
  app.runtime().addListener("levelEnded", {}, [&](const engine::Event&) {
    ++ended;
    return false;
  });
  const auto block = (*context.kinds.find("blocks.endBlock"))(
      context, keep({{"spriteSheetName", "sprites.orb"}, {"x", 100}, {"y", 100}, {"physicsOptions", BODY}}), &layer);
  EXPECT_EQ(block->objectType, "Block");
  // Both phases count, so one full contact, began and then ended, raises the event twice.
  for (const char* phase : {"began", "ended"}) {
    engine::Event collision("collision");
    collision.set("phase", phase);
    block->view()->dispatchEvent(collision);
  }
  EXPECT_EQ(ended, 2);
  engine::DisplayObject* view = block->view();
  block->destroy();
  engine::Event late("collision");
  late.set("phase", "began");
  // No frame may be advanced between destroy() and this line, since the view pointer is valid only
  // until the tick ends.
  view->dispatchEvent(late);  // removed this tick, freed at its end
  EXPECT_EQ(ended, 2);
}

}  // namespace
