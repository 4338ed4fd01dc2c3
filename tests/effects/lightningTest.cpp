#include "effects/lightning.hpp"

#include "blocks/playPorts.hpp"
#include "core/context.hpp"

#include <set>

#include <gtest/gtest.h>

namespace {

class lightning : public ::testing::Test {
 protected:
  engine::App app;
  game::Context context{app};
};

TEST_F(lightning, sixteenSegmentsOrEightyOneLinesWithBranches) {
  auto& bolt = game::Lightning::newLightning(context, {100, 100}, {100, 400});
  std::set<std::size_t> counts;
  for (double time = 1; time < 200; time += 1) {
    bolt.drawFrame(time);
    counts.insert(bolt.numChildren());
    for (std::size_t i = 0; i < bolt.numChildren(); ++i) {
      // A cast to a reference throws on a child of another type, so a stray non-line child fails
      // the test.
      const auto& line = dynamic_cast<const engine::Line&>(bolt.child(i));
      ASSERT_EQ(line.pointList().size(), 2u);
    }
  }
  // Set equality demands that both shapes turn up within the 199 frames and that no other count
  // does.
  EXPECT_EQ(counts, (std::set<std::size_t>{16, 81}));
}

TEST_F(lightning, equalEndsGiveLinesOfNoLength) {
  auto& bolt = game::Lightning::newLightning(context, {50, 50}, {50, 50});
  bolt.drawFrame(7);
  for (std::size_t i = 0; i < bolt.numChildren(); ++i) {
    const auto& points = dynamic_cast<const engine::Line&>(bolt.child(i)).pointList();
    EXPECT_EQ(points[0], points[1]);
  }
}

TEST_F(lightning, theFirstBoltToEndCutsTheOthersShort) {
  context.playPorts.currentState = "lightning";
  const engine::Ref<game::Lightning> first(&game::Lightning::newLightning(context, {0, 0}, {100, 100}));
  app.advance(5);
  const engine::Ref<game::Lightning> second(&game::Lightning::newLightning(context, {0, 0}, {100, 100}));
  // The app is now at frame 17, with the first bolt aged 17 and the second aged 12.
  app.advance(12);
  EXPECT_NE(first.get(), nullptr);
  app.advance(2);
  EXPECT_EQ(first.get(), nullptr);
  EXPECT_EQ(context.playPorts.currentState, "inGame");
  // The second bolt is gone at frame 20, aged 15, although the first was still alive at 17.
  app.advance(1);
  EXPECT_EQ(second.get(), nullptr);
}

}  // namespace
