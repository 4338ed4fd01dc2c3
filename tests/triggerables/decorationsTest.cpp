#include "triggerables/character.hpp"
#include "triggerables/decorations.hpp"

#include "../blocks/kindFixture.hpp"
#include "blocks/playPorts.hpp"
#include "play/playBindings.hpp"

namespace {

using nlohmann::json;

class Level : public game::LevelQueries {
 public:
  int nbPickable = 2;
  engine::DisplayObject* launch = nullptr;
  int getNbPickable() const override { return nbPickable; }
  // Only "launch" is known, and it gives null until a test has set the button.
  engine::DisplayObject* getDrawableById(std::string_view id) const override { return id == "launch" ? launch : nullptr; }
};

class decorations : public kindTest::KindFixture {
 protected:
  decorations() { context.playPorts.level = &level; }
  // The level member is destroyed before the base fixture, so the port must stop pointing at it
  // first.
  ~decorations() override { context.playPorts.level = &context.loaderQueries; }
  std::string_view set(const game::BlockObject& object) const {
    return dynamic_cast<const engine::SpriteGroup&>(*object.view()).sequence();
  }
  Level level;
};

TEST_F(decorations, theCharacterCheersAtTheLastPickAndIsSadWhenABallExplodes) {
  auto& character = build<game::Character>({{"spriteSheetName", "sprites.character"}, {"x", 18}, {"y", 264}});
  dispatch("showBlock");
  // 181 frames of 16.7 ms are about 3017 ms, just past the longest wait.
  app.advance(181);  // at most 3000 ms before it idles
  EXPECT_EQ(set(character), "idle");
  dispatch("pickedItem");
  EXPECT_NE(set(character), "happy");
  // The second pick reaches nbPickable = 2.
  dispatch("pickedItem");
  EXPECT_EQ(set(character), "happy");
  dispatch("ballExplodeStart");
  EXPECT_EQ(set(character), "unhappy");
  app.advance(3);  // the one-shot set ends: idle again
  EXPECT_EQ(set(character), "idle");
  dispatch("endPlay");
  EXPECT_EQ(character.picked(), 0);
}

TEST_F(decorations, theRetryOverlaySitsOnTheLaunchButtonDuringATry) {
  auto& launch = app.stage().scenes().emplace<engine::Rect>(96.f, 98.f);
  launch.setPosition(280, 39);
  level.launch = &launch;
  auto& overlay = build<game::ButtonHandler>({{"img", "gfx/retry_off.png"}, {"width", 96}, {"height", 98}});
  // The options give no position: it comes from the launch button.
  EXPECT_FLOAT_EQ(overlay.view()->x(), 280);
  EXPECT_FLOAT_EQ(overlay.view()->y(), 39);
  EXPECT_FALSE(overlay.view()->isVisible());
  dispatch("onStart");
  EXPECT_TRUE(overlay.view()->isVisible());
  dispatch("endPlay");
  EXPECT_FALSE(overlay.view()->isVisible());
}

TEST_F(decorations, theFlickerFlashesTwiceOnALaserHit) {
  auto& flicker = build<game::BackgroundFlicker>({{"img", "bg.png"}, {"width", 320}, {"height", 480}});
  EXPECT_EQ(flicker.view()->alpha(), 0);
  dispatch("laserHit");
  std::vector<float> alphas;
  for (int i = 0; i < 10; ++i) {
    // Sampled before advancing, so entry 0 is the state right after the hit. The light goes off at
    // 50 ms (entry 3), on after 70 ms (entry 5, 83 ms) and off after 120 ms (entry 8, 133 ms).
    alphas.push_back(flicker.view()->alpha());
    app.advance();
  }
  // 50 ms on, 20 ms off, 50 ms on, at 16.7 ms a frame.
  EXPECT_EQ(alphas, (std::vector<float>{1, 1, 1, 0, 0, 1, 1, 1, 0, 0}));
}

}  // namespace
