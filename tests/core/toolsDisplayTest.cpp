/*
 * Tests the display and data helpers of the tools: flashes, letterbox bars and the reading of
 * JSON. The display tests run the app tick by tick, 6 ticks to 100 ms, and watch callbacks and
 * handles to see when an object is finished and gone. The data tests work on files written to
 * temporary folders.
 */
#include "core/context.hpp"

#include "support/tempFolder.hpp"
#include "support/tempResources.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

class toolsDisplay : public ::testing::Test {
 protected:
  engine::Group& topLevel() { return app.stage().topLevel(); }
  engine::DisplayObject& topmost() { return topLevel().child(topLevel().numChildren() - 1); }

  engine::App app;
  game::Context context{app};
};

TEST_F(toolsDisplay, blinkHoldsThenFadesOut) {
  bool done = false;
  context.tools.blink(nullptr, [&] { done = true; });
  auto& flash = topmost();
  // The handle turns false once the flash is gone. The flash reference itself must not be used
  // after the last advance.
  const engine::Ref<engine::DisplayObject> handle(flash);
  EXPECT_EQ(flash.width(), 320);
  EXPECT_EQ(flash.x(), 160);
  app.advance(6);  // 100 ms at full alpha
  EXPECT_EQ(flash.alpha(), 1);
  app.advance(3);
  EXPECT_LT(flash.alpha(), 1);
  EXPECT_GT(flash.alpha(), 0);
  EXPECT_FALSE(done);
  app.advance(5);
  EXPECT_TRUE(done);
  EXPECT_FALSE(handle);
}

TEST_F(toolsDisplay, blinkWithFadeInRisesAndFallsInHalves) {
  engine::Group& group = app.stage().scenes().emplace<engine::Group>();
  bool done = false;
  context.tools.blink(&group, [&] { done = true; }, 300, true);
  ASSERT_EQ(group.numChildren(), 1u);
  auto& flash = group.child(0);
  EXPECT_EQ(flash.alpha(), 0);
  // Half of the 300 ms is spent rising, so full alpha comes at tick 9. The end is pinned between
  // tick 17, about 283 ms, and tick 18.
  app.advance(9);  // 150 ms
  EXPECT_NEAR(flash.alpha(), 1, 0.01);
  app.advance(8);
  EXPECT_FALSE(done);
  app.advance(1);  // 300 ms
  EXPECT_TRUE(done);
}

TEST_F(toolsDisplay, letterboxBars) {
  struct Expected {
    float x, y, w, h;
  };
  const auto check = [](const std::vector<engine::Ref<engine::Rect>>& bars, std::vector<Expected> expected) {
    ASSERT_EQ(bars.size(), expected.size());
    for (std::size_t i = 0; i < bars.size(); ++i) {
      const auto bounds = bars[i]->contentBounds();
      EXPECT_EQ(bounds.xMin, expected[i].x);
      EXPECT_EQ(bounds.yMin, expected[i].y);
      EXPECT_EQ(bounds.width(), expected[i].w);
      EXPECT_EQ(bounds.height(), expected[i].h);
      EXPECT_EQ(bars[i]->fill, (engine::Color{0, 0, 0, 1}));
    }
  };
  // The bars lie just outside the 320 by 480 area: left from -150 to 0, right from 320 to 470.
  // Removing takes the list that was returned, so the top and bottom bars stay.
  const auto sides = context.tools.addBlackLines();
  check(sides, {{-150, 0, 150, 480}, {320, 0, 150, 480}});
  const auto tops = context.tools.addTopBlackLines();
  check(tops, {{0, -300, 320, 300}, {0, 480, 320, 300}});
  context.tools.removeBlackLines(sides);
  app.advance(1);
  EXPECT_FALSE(sides[0]);
  EXPECT_FALSE(sides[1]);
  EXPECT_TRUE(tops[0]);
}

TEST_F(toolsDisplay, parseJsonFile) {
  testing_support::TempFolder folder;
  EXPECT_FALSE(game::Tools::parseJsonFile(folder.path() / "missing.json"));
  EXPECT_FALSE(game::Tools::parseJsonFile(folder.write("bad.json", "{\"a\": ")));
  const auto good = game::Tools::parseJsonFile(folder.write("good.json", R"({"worlds": [1, 2]})"));
  ASSERT_TRUE(good);
  EXPECT_EQ((*good)["worlds"].size(), 2u);
}

}  // namespace

namespace {

TEST(toolsLoadFile, readsDataModulesAfreshByName) {
  testing_support::TempResources resources;
  resources.write("worlds/1/1-12.json", R"({"nbPickable": 2})");
  // Dots in the name become folders and .json is added: worlds.1.1-12 is read from
  // worlds/1/1-12.json.
  auto first = game::Tools::loadFile("worlds.1.1-12");
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ((*first)["nbPickable"], 2);
  (*first)["nbPickable"] = 5;
  EXPECT_EQ((*game::Tools::loadFile("worlds.1.1-12"))["nbPickable"], 2);  // nothing cached

  // An absent file and malformed names, such as one with an empty part or a slash, give the same
  // error text, with the name as it was passed.
  for (const char* name : {"worlds.1.1-13", "worlds..1", "worlds.1./etc", "../worlds.1.1-12", "", "worlds.1.1-12."}) {
    const auto missing = game::Tools::loadFile(name);
    ASSERT_FALSE(missing) << name;
    EXPECT_EQ(missing.error(), std::string("no code body '") + name + "' was found.");
  }
}

}  // namespace
