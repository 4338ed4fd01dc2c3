/*
 * Checks how the loader shares, releases and replaces sprite factories. The fixture writes two
 * sheets into temporary resources, and its listener notes each resourceLoaded event, so that
 * announced tells a real load from a cached answer. The tests then take a factory, release it with
 * or without a veto handler, and draw sprites from it through the app's stage.
 */
#include "core/spriteLoader.hpp"

#include "engine/app/app.hpp"
#include "engine/sprite/sheetFixture.hpp"
#include "support/logCapture.hpp"

#include <gtest/gtest.h>

namespace {

class spriteLoader : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* sheet : {"sprites.ball", "sprites.orb_blowup"}) {
      testing_support::writeSheet(resources, sheet, 500, {{"idle", 2}});
    }
    app.runtime().addListener("resourceLoaded", {}, [this](const engine::Event& e) {
      announced.push_back(e.getText("type") + ":" + e.getText("id"));
      return false;
    });
  }

  testing_support::TempResources resources;
  engine::App app;
  game::SpriteLoader loader{app.runtime()};
  std::vector<std::string> announced;
};

TEST_F(spriteLoader, oneFactoryPerNameUntilReleased) {
  auto* first = &loader.getSpriteFact("sprites.ball");
  // The second request gives the same address and no new announcement. After the release the sheet
  // is loaded again, which makes announced grow to 2.
  EXPECT_EQ(&loader.getSpriteFact("sprites.ball"), first);
  EXPECT_EQ(announced, (std::vector<std::string>{"sprite:sprites.ball"}));
  loader.disposeSpriteFact("sprites.ball");
  EXPECT_FALSE(loader.isCached("sprites.ball"));
  loader.getSpriteFact("sprites.ball");
  EXPECT_EQ(announced.size(), 2u);
}

TEST_F(spriteLoader, theVetoHookDecidesReleases) {
  loader.getSpriteFact("sprites.ball");
  loader.getSpriteFact("sprites.orb_blowup");
  std::vector<std::string> asked;
  loader.addDisposeHandler([&](std::string_view) { return true; });
  loader.addDisposeHandler([&](std::string_view name) {  // replaces the first
    asked.emplace_back(name);
    // Returning false keeps the factory cached, true lets it go.
    return name != "sprites.orb_blowup";
  });
  loader.disposeSpriteFact("sprites.orb_blowup");
  // This name was never loaded, so the handler is not asked about it and it is missing from asked.
  loader.disposeSpriteFact("sprites.never");
  EXPECT_TRUE(loader.isCached("sprites.orb_blowup"));
  loader.disposeSpriteFact("sprites.ball");
  EXPECT_FALSE(loader.isCached("sprites.ball"));
  EXPECT_EQ(asked, (std::vector<std::string>{"sprites.orb_blowup", "sprites.ball"}));

  loader.clearDisposeHandler();
  loader.disposeSpriteFact("sprites.orb_blowup");
  EXPECT_FALSE(loader.isCached("sprites.orb_blowup"));
}

TEST_F(spriteLoader, aReleasedSheetStaysWithTheSpritesDrawingIt) {
  auto& sprite = app.stage().scenes().add(loader.getSpriteFact("sprites.ball").newSpriteGroup());
  sprite.play("idle");
  loader.disposeSpriteFact("sprites.ball");
  // The sprite still has its sheet and shows a frame 20 ticks after the loader let go of the
  // factory.
  app.advance(20);
  EXPECT_EQ(sprite.sheet().module, "sprites.ball");
  EXPECT_NE(sprite.shownFrame(), nullptr);
}

// Data never ends the program: a name without a sheet gives sprites that show nothing, is not
// cached, and counts as a miss for the level loader to refuse its level.
TEST_F(spriteLoader, aMissingSheetGivesABlankFactoryAndCountsAMiss) {
  for (const char* name : {"sprites.nothing", "", "../etc", "sprites..ball"}) {
    SCOPED_TRACE(name);
    const auto missed = loader.missedSheets();
    testing_support::LogCapture log;
    auto& sprite = app.stage().scenes().add(loader.getSpriteFact(name).newSpriteGroup());
    sprite.play("idle");
    app.advance(2);
    EXPECT_EQ(sprite.shownFrame(), nullptr);
    EXPECT_EQ(loader.missedSheets(), missed + 1);
    EXPECT_FALSE(loader.isCached(name));
    EXPECT_EQ(log.countContaining("newFactory returned nil, wrong spritename ? " + std::string(name)), 1u);
    sprite.removeFromParent();
  }
  // Names without a sheet share one blank factory. These two requests count as misses as well,
  // which with the four from the loop makes 6; the sheet found afterwards adds none.
  EXPECT_EQ(&loader.getSpriteFact("sprites.nothing"), &loader.getSpriteFact("sprites.other"));
  loader.getSpriteFact("sprites.ball");
  EXPECT_TRUE(loader.isCached("sprites.ball"));
  EXPECT_EQ(loader.missedSheets(), 6u);
}

}  // namespace
