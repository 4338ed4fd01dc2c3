/*
 * Writes texts with fonts taken from a shared cache and reads back the glyphs: their places,
 * transparency and size. The cache hands out one font per distinct configuration and holds it only
 * while an owner does; a written text belongs to the group it was written into, not to the font.
 */
#include "core/font.hpp"

#include "engine/app/app.hpp"

#include <gtest/gtest.h>

namespace {

using game::FontConfiguration;

FontConfiguration scoreFont() {
  FontConfiguration config;
  config.fontName = "gfx/score_numbers.png";
  config.fontWidth = config.fontHeight = 20;
  config.width = 100;
  config.height = 60;
  config.charOrder = "0123456789x";
  config.fontSpace = 17;
  config.rightAlign = true;
  config.padding = 6;
  config.paddingChar = '0';
  config.paddingAlpha = 0.5;
  return config;
}

FontConfiguration plainFont(std::optional<bool> centred) {
  FontConfiguration config;
  config.fontName = "worlds/common/font_level_selection.png";
  config.fontWidth = config.fontHeight = 26;
  config.width = 156;
  config.height = 52;
  config.charOrder = "0123456789/";
  config.fontSpace = 14;
  config.centerAlign = centred;
  return config;
}

struct Glyph {
  float x;
  float alpha;
  friend bool operator==(const Glyph&, const Glyph&) = default;
};

std::vector<Glyph> glyphs(const engine::Group& text) {
  std::vector<Glyph> found;
  for (std::size_t i = 0; i < text.numChildren(); ++i) found.push_back({text.child(i).x(), text.child(i).alpha()});
  // Sorted by place because the expected lists run from left to right, whatever the child order.
  std::sort(found.begin(), found.end(), [](const Glyph& a, const Glyph& b) { return a.x < b.x; });
  return found;
}

class font : public ::testing::Test {
 protected:
  engine::App app;
  engine::Group& layer = app.stage().scenes().emplace<engine::Group>();
  game::FontCache cache;
};

TEST_F(font, layout) {
  struct Case {
    FontConfiguration config;
    const char* text;
    float x;
    std::vector<Glyph> expected;
  };
  auto right = plainFont(std::nullopt);
  right.rightAlign = true;
  const Case cases[] = {
      {scoreFont(), "1234", 200, {{115, 0.5}, {132, 0.5}, {149, 1}, {166, 1}, {183, 1}, {200, 1}}},
      {scoreFont(), "1234567", 200, {{98, 1}, {115, 1}, {132, 1}, {149, 1}, {166, 1}, {183, 1}, {200, 1}}},
      {scoreFont(), "", 200, {{115, 0.5}, {132, 0.5}, {149, 0.5}, {166, 0.5}, {183, 0.5}, {200, 0.5}}},
      {plainFont(true), "12/27", 160, {{132, 1}, {146, 1}, {160, 1}, {174, 1}, {188, 1}}},
      {plainFont(std::nullopt), "1 2", 100, {{100, 1}, {128, 1}}},
      {right, "1 2", 100, {{72, 1}, {100, 1}}},
  };
  // A glyph's place follows from the step: right-aligned, six glyphs 17 apart end at 200 and start
  // at 115, and a seventh is not cut but starts at 98. Centred, "12/27" has its middle glyph at
  // 160. A space is not in the character order, so it draws nothing yet takes its 14-point step.
  for (const auto& c : cases) {
    const auto& text = cache.newFont(c.config)->write(layer, c.text, c.x, 40);
    EXPECT_EQ(glyphs(text), c.expected) << c.text;
    EXPECT_EQ(text.numChildren() ? text.child(0).y() : 40, 40);
  }
}

TEST_F(font, glyphsHaveTheCellSize) {
  const auto& text = cache.newFont(plainFont(true))->write(layer, 42, 10, 10);
  ASSERT_EQ(text.numChildren(), 2u);
  EXPECT_EQ(text.child(0).width(), 26);
  EXPECT_EQ(text.child(0).height(), 26);
}

TEST_F(font, eachConfigurationHasItsOwnSharedFont) {
  auto page = plainFont(true);
  page.fontWidth = page.fontHeight = 25;
  page.width = 150;
  page.height = 50;
  const auto pageFont = cache.newFont(page);
  const auto levelFont = cache.newFont(plainFont(true));
  EXPECT_NE(pageFont, levelFont);
  EXPECT_EQ(levelFont->config().fontWidth, 26);

  auto falseCentre = plainFont(false);
  // An unset centring and a false one are different configurations.
  EXPECT_NE(cache.newFont(falseCentre), cache.newFont(plainFont(std::nullopt)));

  // Two owners of one font: the first letting go leaves it usable for the second.
  auto orbA = cache.newFont(page);
  EXPECT_EQ(orbA, pageFont);
  orbA.reset();
  const auto& text = pageFont->write(layer, "7", 0, 0);
  EXPECT_EQ(text.numChildren(), 1u);
}

TEST_F(font, aFontLetGoByEveryOwnerIsBuiltAgain) {
  // The only owner is a temporary that dies at the end of this statement, so the weak pointer
  // shows whether the cache itself keeps fonts alive.
  std::weak_ptr<game::BitmapFont> first = cache.newFont(scoreFont());
  EXPECT_TRUE(first.expired());
  const auto second = cache.newFont(scoreFont());
  EXPECT_TRUE(second);
}

TEST_F(font, aTextOutlivesItsFontAndGoesWithItsGroup) {
  // The font is already gone when this statement ends; the text stays in the layer until it is
  // removed.
  auto scoreText = &cache.newFont(scoreFont())->write(layer, "10", 0, 0);
  EXPECT_EQ(layer.numChildren(), 1u);
  scoreText->removeFromParent();
  EXPECT_EQ(layer.numChildren(), 0u);
}

}  // namespace
