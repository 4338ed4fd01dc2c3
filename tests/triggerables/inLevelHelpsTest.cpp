/*
 * Drives the three in-level helps with simulated contacts, game events and passing frames, and
 * checks which sentence, circle or finger they show. Contacts are mostly sent straight to a help
 * by touch(), while one test moves a real block with the drag handler so that physics makes the
 * contacts. "launch" and "endPlay" mark the start and end of a try, and the helps hide and come
 * back with them.
 */
#include "blocks/blockBases.hpp"
#include "triggerables/inLevelHelps.hpp"

#include "../blocks/kindFixture.hpp"
#include "engine/sprite/sheetFixture.hpp"
#include "play/draggableHandler.hpp"

namespace {

using nlohmann::json;

class inLevelHelps : public kindTest::KindFixture {
 protected:
  // A body that is no ball, as the drag handler's hit box of a dragged block.
  game::BlockObject& dragged() { return build<game::BaseBlock>({{"img", "block.png"}, {"width", 10}, {"height", 10}}); }
};

TEST_F(inLevelHelps, helpOneFreezesTheBallForTwoSecondsOncePerTry) {
  listen({"onPhysicsPause", "onPhysicsResume"});
  auto& help = build<game::HelpPressLaunch>(json::object());
  auto& b = ball(0, 0);
  touch(help, b, "began", 1);
  // A second contact during the freeze must not start another one.
  touch(help, b, "began", 1);
  EXPECT_TRUE(help.isPaused());
  // The pause is not sent during the contact itself but with the next frame.
  EXPECT_TRUE(heard.empty());
  app.advance();
  EXPECT_EQ(heardNames(), std::vector<std::string>{"onPhysicsPause"});
  EXPECT_TRUE(help.circle()->isVisible());
  // The two seconds are 120 frames, counted from the frame that sent the pause: after 119 nothing
  // has happened yet, and one more brings the resume.
  app.advance(119);
  EXPECT_EQ(heardNames().size(), 1u);
  app.advance();
  EXPECT_EQ(heardNames(), (std::vector<std::string>{"onPhysicsPause", "onPhysicsResume"}));
  EXPECT_FALSE(help.circle()->isVisible());
  touch(help, b, "began", 1);
  app.advance(130);
  EXPECT_EQ(heardNames().size(), 2u);  // once per try
}

TEST_F(inLevelHelps, aResetDuringTheFreezeSkipsTheResumeAndReopensTheHelp) {
  listen({"onPhysicsPause", "onPhysicsResume"});
  auto& help = build<game::HelpPressLaunch>(json::object());
  dispatch("launch");
  EXPECT_FALSE(help.sentence()->isVisible());
  EXPECT_EQ(help.finger()->alpha(), 0);
  touch(help, ball(0, 0), "began", 1);
  app.advance(10);
  // Ends the try ten frames into the freeze, which has to cancel the pending resume.
  dispatch("endPlay");
  EXPECT_TRUE(help.sentence()->isVisible());
  EXPECT_FALSE(help.circle()->isVisible());
  // 80 frames are about 1333 ms, past the delay.
  app.advance(80);  // 1200 ms delay, then the finger shows up again
  EXPECT_GT(help.finger()->alpha(), 0);
  // By now 140 frames have passed since the contact, well beyond the 121 after which the resume
  // would have come.
  app.advance(50);
  EXPECT_EQ(heardNames(), std::vector<std::string>{"onPhysicsPause"});
}

TEST_F(inLevelHelps, helpTwoSwitchesToShootWhileABlockLiesOnItsSpot) {
  auto& help = build<game::HelpMoveBlock>(json::object());
  auto& block = dragged();
  touch(help, ball(0, 0), "began", 1);  // the ball is not the block
  EXPECT_FALSE(help.isShootMode());
  touch(help, block, "began", 1);
  EXPECT_TRUE(help.isShootMode());
  EXPECT_FALSE(help.moveSentence()->isVisible());
  EXPECT_TRUE(help.shootSentence()->isVisible());
  app.advance(54 + 36);  // 900 ms delay, then half way towards the launch button
  EXPECT_FLOAT_EQ(help.finger()->x(), 300);
  EXPECT_LT(help.finger()->y(), 155);
  dispatch("launch");
  EXPECT_FALSE(help.shootSentence()->isVisible());
  // The block still lies on the spot, so the next try goes on with the shoot sentence, not the
  // move one.
  dispatch("endPlay");
  EXPECT_TRUE(help.shootSentence()->isVisible());
  touch(help, block, "ended", 1);
  EXPECT_FALSE(help.isShootMode());
  EXPECT_TRUE(help.moveSentence()->isVisible());
  EXPECT_FALSE(help.shootSentence()->isVisible());
}

TEST_F(inLevelHelps, helpTwoStaysOnShootForABlockDroppedOnItsSpot) {
  testing_support::writeSheet(resources, "sprites.selector", 100, {{"selector", 2}});
  testing_support::writeSheet(resources, "sprites.selector_rotate", 100, {{"selector_rotate", 2}});
  auto& help = build<game::HelpMoveBlock>(json::object());
  auto& block = build<game::BaseBlock>({{"img", "block.png"}, {"width", 32}, {"height", 32}, {"x", 80}, {"y", 280},
                                        {"physicsOptions", {{"shape", {-16, -16, 16, -16, 16, 16, -16, 16}}}}});
  auto& drag = context.draggableHandler;
  drag.setMinLimit(5, 94);
  drag.setMaxLimit(320, 390);
  drag.startDragging();
  drag.addTarget(block);
  // Plays a whole drag with one frame after each event, so that physics can notice the contacts on
  // the way. Step 5 from (80, 280) to (160, 208) is at (120, 244). The three frames at the end let
  // the drop settle.
  const auto dragTo = [&](engine::Point from, engine::Point to) {
    const auto clicked = [&](const char* phase, engine::Point at) {
      engine::Event event("clicked");
      event.set("x", at.x).set("y", at.y).set("phase", phase);
      app.runtime().dispatch(event);
      app.advance();
    };
    clicked("began", from);
    for (int step = 1; step <= 10; ++step) {
      clicked("moved", {from.x + (to.x - from.x) * step / 10, from.y + (to.y - from.y) * step / 10});
    }
    clicked("ended", to);
    app.advance(3);
  };
  // Centred at (160, 208), the 32 wide block spans 144..176 by 192..224 and covers the spot. At
  // its start it spans 64..96 by 264..296, clear of it.
  dragTo({80, 280}, {160, 208});  // the spot is at (155..165, 206..210)
  EXPECT_TRUE(help.isShootMode()) << "the drop took the drag's hit box away, the block stayed";
  EXPECT_TRUE(help.shootSentence()->isVisible());
  EXPECT_FALSE(help.moveSentence()->isVisible());
  dragTo({160, 208}, {80, 280});
  EXPECT_FALSE(help.isShootMode());
  EXPECT_TRUE(help.moveSentence()->isVisible());
}

TEST_F(inLevelHelps, helpThreeHidesUnderADraggedBlockAndForASolution) {
  auto& help = build<game::HelpCollect>(json::object());
  auto& block = dragged();
  touch(help, block, "began", 1);
  EXPECT_FALSE(help.sentence()->isVisible());
  touch(help, block, "ended", 1);
  EXPECT_TRUE(help.sentence()->isVisible());
  // The last argument picks the area touched: 1 governs the sentence, entering 2 shows the circle
  // and leaving 3 hides it.
  touch(help, block, "began", 2);
  EXPECT_TRUE(help.circle()->isVisible());
  touch(help, block, "ended", 3);
  EXPECT_FALSE(help.circle()->isVisible());
  dispatch("launch");
  EXPECT_FALSE(help.view()->isVisible());
  dispatch("endPlay");
  EXPECT_TRUE(help.view()->isVisible());
  EXPECT_FALSE(help.circle()->isVisible());  // a hidden circle stays hidden
  dispatch("loadingSolution");
  EXPECT_FALSE(help.sentence()->isVisible());
}

TEST_F(inLevelHelps, destroyRemovesTheFingerFromTheStage) {
  auto& help = build<game::HelpPressLaunch>(json::object());
  // The reference reads null once the image is gone, so it can be checked after the help is
  // destroyed.
  const engine::Ref<engine::Image> finger(help.finger());
  help.destroy();
  EXPECT_EQ(finger.get(), nullptr);
  // Runs well past the finger's 1200 ms delay, so that a timer or animation left behind would
  // still fire within the test.
  app.advance(200);
}

}  // namespace
