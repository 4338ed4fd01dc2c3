/*
 * Checks how long display objects and the things registered with them live, and how groups order
 * and measure their children. Timers, transitions, listeners and posted calls are tied to an
 * object through its owner id. Removing the object silences them at once, while its memory lasts
 * until the tick is over.
 */
#include "engine/app/app.hpp"
#include "engine/display/shapes.hpp"

#include <gtest/gtest.h>

namespace {

TEST(lifetime, removingAnObjectCancelsEverythingRegisteredWithItsSubtree) {
  engine::App app;
  auto& group = app.stage().emplace<engine::Group>();
  auto& child = group.emplace<engine::Rect>(10.f, 10.f);
  int calls = 0;
  // Every kind of registration below adds to the same counter, so a single survivor is enough to
  // fail the test.
  app.timers().performWithDelay(child.ownerId(), 1, [&] { ++calls; }, engine::REPEAT_FOREVER);
  app.transitions().to(child, {{{engine::Property::X, 50}}, 100, 0, engine::easing::linear, [&] { ++calls; }});
  // The comparison is false for any count reached here, so the listener counts the call without
  // claiming the event.
  app.runtime().addListener("enterFrame", child.ownerId(), [&](const engine::Event&) { return ++calls < 0; });
  app.runtime().addListener("ping", child.ownerId(), [&](const engine::Event&) { return ++calls < 0; });
  app.post(child.ownerId(), [&] { ++calls; });
  const engine::Ref<engine::Rect> ref(child);

  // Only the parent is removed, yet the child's reference is empty right away, before any tick has
  // run.
  group.removeFromParent();
  EXPECT_EQ(ref.get(), nullptr);
  app.advance(10);
  app.runtime().dispatch(engine::Event("ping"));
  EXPECT_EQ(calls, 0);
}

TEST(lifetime, anObjectRemovedByItsOwnCallbackStaysUsableUntilTheTickEnds) {
  engine::App app;
  auto& rect = app.stage().emplace<engine::Rect>(10.f, 10.f);
  float seen = -1;
  app.timers().performWithDelay(rect.ownerId(), 1, [&] {
    rect.removeFromParent();
    seen = rect.width();  // still allocated: freed after the tick (checked by the sanitizers)
  });
  app.advance(2);
  EXPECT_EQ(seen, 10);
  EXPECT_EQ(app.stage().numChildren(), 2u);  // only the stage's own layers are left
}

TEST(lifetime, groupsKeepOrderInsertAtAnIndexAndMoveToFrontOrBack) {
  engine::App app;
  auto& group = app.stage().emplace<engine::Group>();
  auto& a = group.emplace<engine::Rect>(1.f, 1.f);
  auto& b = group.emplace<engine::Rect>(1.f, 1.f);
  // The order goes from back to front. The insert gives c, a, b; moving a to the front gives c, b,
  // a; moving b to the back gives b, c, a.
  auto& c = group.insert(0, std::make_unique<engine::Rect>(1.f, 1.f));
  EXPECT_EQ(group.indexOf(c), 0u);
  EXPECT_EQ(group.indexOf(a), 1u);
  a.toFront();
  EXPECT_EQ(group.indexOf(a), 2u);
  b.toBack();
  EXPECT_EQ(group.indexOf(b), 0u);
}

TEST(lifetime, contentBoundsOfARotatedGroupEncloseItsChildren) {
  engine::App app;
  auto& group = app.stage().emplace<engine::Group>();
  group.setPosition(100, 100);
  group.setRotation(90);
  auto& bar = group.emplace<engine::Rect>(40.f, 10.f);
  bar.setX(20);  // spans 0..40 along the group's x axis, which points down the screen
  // Within the group the bar covers x 0 to 40 and y -5 to 5. The quarter turn sends (x, y) to (-y,
  // x), which from (100, 100) gives x 95 to 105 and y 100 to 140.
  const auto bounds = group.contentBounds();
  EXPECT_NEAR(bounds.xMin, 95, 1e-4);
  EXPECT_NEAR(bounds.xMax, 105, 1e-4);
  EXPECT_NEAR(bounds.yMin, 100, 1e-4);
  EXPECT_NEAR(bounds.yMax, 140, 1e-4);
}

}  // namespace
