#include "engine/app/backgroundWork.hpp"

#include "engine/app/app.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

namespace {

constexpr std::chrono::seconds LIMIT{10};

TEST(backgroundWork, jobsRunOffTheMainThreadInOrderAndAnswerOnItInALaterTick) {
  engine::App app;
  engine::Owner owner;
  std::vector<int> order;
  std::optional<std::thread::id> workedOn;
  std::optional<std::thread::id> answeredOn;
  {
    engine::BackgroundWork work(app);
    for (int i = 0; i < 3; ++i) {
      work.run(owner.ownerId(), [&, i]() -> std::function<void()> {
        workedOn = std::this_thread::get_id();
        return [&, i] {
          order.push_back(i);
          answeredOn = std::this_thread::get_id();
        };
      });
    }
    ASSERT_TRUE(work.waitUntilIdle(LIMIT));
    EXPECT_TRUE(order.empty()) << "answers wait for a tick";
    app.advance(1);
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  ASSERT_TRUE(workedOn && answeredOn);
  EXPECT_NE(*workedOn, std::this_thread::get_id());
  EXPECT_EQ(*answeredOn, std::this_thread::get_id());
}

TEST(backgroundWork, theAnswerOfAnOwnerThatIsGoneIsDropped) {
  engine::App app;
  engine::BackgroundWork work(app);
  bool answered = false;
  {
    engine::Owner owner;
    work.run(owner.ownerId(), [&]() -> std::function<void()> { return [&] { answered = true; }; });
    ASSERT_TRUE(work.waitUntilIdle(LIMIT));
  }
  app.advance(1);
  EXPECT_FALSE(answered);
}

}  // namespace
