/*
 * Takes a ball through death, recolouring, respawn, rest on a floor, filtered collisions and
 * reset. The fixture writes sound names and the ballExplodeStart event into one list, heard, so a
 * test can compare their order as well as their number. Floors from floorAt are static blocks that
 * the ball falls on, with their configurations held by the fixture.
 */
#include "blocks/playerController.hpp"

#include "blocks/blockBases.hpp"
#include "engine/physics/body.hpp"
#include "engine/sprite/spriteGroup.hpp"
#include "support/playFixture.hpp"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// PlayFixture is a base class, so context and levelGroup exist before the ball member is built
// from them.
class playerController : public ::testing::Test, protected testing_support::PlayFixture {
 protected:
  void SetUp() override {
    for (const char* name : {"playSound", "ballExplodeStart"}) {
      app.runtime().addListener(name, {}, [this](const engine::Event& e) {
        // Sounds are stored under their sound name and the other event under its own, which is how
        // "die" and "ballExplodeStart" end up in one list.
        heard.push_back(e.name == "playSound" ? e.getText("sound") : e.name);
        return false;
      });
    }
  }
  void color(const char* name) {
    engine::Event changed("colorChanged");
    changed.set("colorName", name);
    app.runtime().dispatch(changed);
  }
  std::unique_ptr<game::BlockObject> floorAt(float y, json filter = nullptr) {
    json element = {{"shape", {-150, -10, 150, -10, 150, 10, -150, 10}}};
    if (!filter.is_null()) element["filter"] = filter;
    // Held through a pointer so that the reference given to the block stays valid when the vector
    // grows.
    configs.push_back(std::make_unique<json>(json{{"img", "floor.png"}, {"width", 300}, {"height", 20},
                                                  {"x", 160}, {"y", y}, {"bodyType", "static"},
                                                  {"physicsOptions", element}}));
    return std::make_unique<game::BaseBlock>(context, *configs.back(), &levelGroup);
  }

  game::Ball ball{context, levelGroup};
  std::vector<std::string> heard;
  std::vector<std::unique_ptr<json>> configs;
};

TEST_F(playerController, aSecondDieOnlyReplacesTheCallback) {
  int first = 0;
  int second = 0;
  ball.die([&] { ++first; });
  // Replaces the callback without starting a second death: one "die" and one ballExplodeStart are
  // heard in all, and only the second counter moves.
  ball.die([&] { ++second; });
  EXPECT_TRUE(ball.isDying());
  EXPECT_FALSE(ball.body()->isActive());
  app.advance(30);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(ball.isDeadPlayer());
  EXPECT_EQ(heard, (std::vector<std::string>{"die", "ballExplodeStart"}));
}

TEST_F(playerController, dieWithoutCallbackClearsThePendingOne) {
  int runs = 0;
  ball.die([&] { ++runs; });
  // The missing callback replaces the pending one too, so the death completes and nothing is
  // called.
  ball.die();
  app.advance(30);
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(ball.isDeadPlayer());
}

TEST_F(playerController, coloursFollowOnlyWhileAlive) {
  color("red");
  EXPECT_EQ(ball.color, "red");
  EXPECT_EQ(ball.sprite()->sequence(), "red");
  ball.die();
  color("blue");
  EXPECT_EQ(ball.color, "red");
  app.advance(30);
  // By now the ball is dead and no longer just dying; a colour is refused in both states.
  color("green");
  EXPECT_EQ(ball.color, "red");
  ball.respawn();
  EXPECT_FALSE(ball.isDying());
  EXPECT_FALSE(ball.isDeadPlayer());
  EXPECT_EQ(ball.sprite()->sequence(), "idle");
  // After a respawn the sprite shows "idle" while color still says "red". The two agree again at
  // the next colorChanged.
  EXPECT_EQ(ball.color, "red");
  color("idle");
  EXPECT_EQ(ball.color, "idle");
  EXPECT_EQ(ball.sprite()->sequence(), "idle");
}

TEST_F(playerController, aRestingBallSoundsItsWallOnce) {
  const auto floor = floorAt(200);
  ball.view()->setPosition(160, 150);
  app.advance(120);
  // The floor's top is at 200 - 10 = 190, so a ball of radius 12 rests at 178.
  EXPECT_NEAR(ball.view()->y(), 178, 2);
  // The ball may bounce more than once before it rests, so the count so far is the base and not a
  // fixed number.
  const auto bounces = std::count(heard.begin(), heard.end(), "collisionWall");
  EXPECT_GE(bounces, 1);
  app.advance(120);  // resting: the contact does not begin again
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "collisionWall"), bounces);
}

TEST_F(playerController, collisionFilterMeetsBallsButNotChainLinks) {
  const auto links = floorAt(200, {{"categoryBits", 2}, {"maskBits", 2}});
  game::Ball other{context, levelGroup};
  other.view()->setPosition(160, 300);
  other.body()->setActive(true);
  ball.view()->setPosition(160, 150);
  // The other ball is held still as a target, by a static floor just under it.
  const auto floor = floorAt(322);
  app.advance(120);
  // The links reach down to 210, so a centre below that has passed through them.
  EXPECT_GT(ball.view()->y(), 210);         // through the chain links
  EXPECT_LT(ball.view()->y(), other.view()->y());  // stopped by the other ball
  EXPECT_TRUE(std::find(heard.begin(), heard.end(), "collisionWall") != heard.end());
}

TEST_F(playerController, resetStopsTheBody) {
  ball.body()->setLinearVelocity({100, 50});
  ball.reset();
  EXPECT_EQ(ball.body()->linearVelocity().x, 0);
  EXPECT_EQ(ball.body()->linearVelocity().y, 0);
  EXPECT_NEAR(ball.body()->massKg(), 0.005, 1e-4) << "the light mass of a body of density 0";
  EXPECT_TRUE(ball.isBall());
  EXPECT_EQ(ball.radius, 12.f);
}

}  // namespace
