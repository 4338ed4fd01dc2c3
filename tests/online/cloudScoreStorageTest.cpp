/*
 * Checks when best scores are pushed and pulled, using a score client that talks to a test
 * service. System events and player changes go in through the App's runtime; what comes out is
 * seen as "storeScore" and "cloudScoreFetched" events and as request lines at the service. Two
 * clocks matter: pushes follow the App's ticks, while the gap between pulls is measured on the
 * fixture's own clock.
 */
#include "online/cloudScoreStorage.hpp"
#include "online/scorePostQueue.hpp"
#include "plugins/desktopScoreService.hpp"
#include "scoreService/clientFixture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using testing_support::Fault;

class CloudScoreStorageTest : public testing_support::ScoreClientFixture {
 protected:
  CloudScoreStorageTest() {
    libraries.scoreflex = std::make_unique<game::DesktopScoreService>(*client, queue, app.runtime(),
                                                                      [](const std::string&) { return true; });
    for (const char* name : {"storeScore", "cloudScoreFetched"}) {
      app.runtime().addListener(name, {}, [this](const engine::Event& e) {
        heard.push_back(e.name);
        // An event without scores leaves the last ones in place.
        if (const auto* scores = e.getJson("scores")) lastScores = *scores;
        return false;
      });
    }
  }

  void system(const char* type) { app.runtime().dispatch(engine::Event("system").set("type", type)); }
  int pulls() const {
    int n = 0;
    // Each matching line adds one. Requests that were answered with an error count too.
    for (const auto& line : service.requestLines()) n += line == "GET /v1/scores/bests";
    return n;
  }
  // Returns at once when no sync is running, so it also serves where no pull is expected.
  void settle() { ASSERT_TRUE(runUntil([&] { return !cloud.isSyncing(); })); }

  // In milliseconds and moved by hand, so a test can skip an hour without running its ticks.
  double now = 1'000'000;
  game::ScorePostQueue queue{*client, storage, app.timers()};
  game::NativeLibraries libraries;
  // Declared after libraries and now, which its initialiser uses. The score service is put into
  // libraries later, in the constructor's body.
  game::CloudScoreStorage cloud{app, libraries, [this] { return now; }};
  std::vector<std::string> heard;
  json lastScores;
};

TEST_F(CloudScoreStorageTest, pushesAtStartAndEveryHour) {
  system("applicationStart");  // not started yet: no pull
  EXPECT_EQ(pulls(), 0);
  cloud.start();
  // Starting pushes at once and announces no fetched scores.
  EXPECT_EQ(heard, (std::vector<std::string>{"storeScore"}));
  // Milliseconds to seconds, then 60 ticks for each: one hour is 3600 * 60 = 216000 ticks. The
  // extra tick carries the timer past its due time.
  app.advance(static_cast<int>(game::CLOUD_STORE_FREQUENCY_MS / 1000 * 60) + 1);
  app.advance(static_cast<int>(game::CLOUD_STORE_FREQUENCY_MS / 1000 * 60) + 1);
  // One push at the start and one for each period.
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "storeScore"), 3);
  cloud.stop();
  app.advance(static_cast<int>(game::CLOUD_STORE_FREQUENCY_MS / 1000 * 60) + 1);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "storeScore"), 3);
}

TEST_F(CloudScoreStorageTest, pullsOnStartAndResumeAtMostHourlyUnlessThePlayerChanged) {
  bool posted = false;
  // Gives the service a best score, so that the pull below has something to bring back.
  client->submitScore("global.1.1", "800", {.meta = "p_3"}, [&](const auto&) { posted = true; });
  ASSERT_TRUE(runUntil([&] { return posted; }));
  cloud.start();
  // Forgets the "storeScore" sent by start(), leaving only what the pull causes.
  heard.clear();

  system("applicationStart");
  settle();
  EXPECT_EQ(pulls(), 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"cloudScoreFetched"}));
  EXPECT_EQ(lastScores["global.1.1"]["score"], 800);

  // Ten minutes are less than the period, so the resume must not pull.
  now += 10 * 60 * 1000;
  system("applicationResume");
  settle();
  EXPECT_EQ(pulls(), 1);

  // A change of player pulls again although the period has not passed.
  app.runtime().dispatch(engine::Event("playerInfoFetched"));
  app.advance(2);
  settle();
  EXPECT_EQ(pulls(), 2);

  // A whole period later the resume may pull again; the count rises to 3 even though this request
  // fails.
  now += game::CLOUD_STORE_FREQUENCY_MS;
  service.failNext(Fault::SERVER_ERROR, 1, "/scores/bests");
  heard.clear();
  system("applicationResume");
  settle();
  EXPECT_EQ(pulls(), 3);
  EXPECT_TRUE(heard.empty());  // an error merges nothing
}

TEST_F(CloudScoreStorageTest, bestScoresOfTheWrongShapeAreNotAnnounced) {
  std::optional<std::string> token;
  client->getAccessToken([&](const auto& t) { token = t; });
  ASSERT_TRUE(runUntil([&] { return token.has_value(); }));  // its player would ask for a pull
  cloud.start();
  heard.clear();
  // The request succeeds but its content has the wrong types, so the pull is counted and no event
  // follows.
  service.failNext(Fault::WRONG_TYPES, 1, "/scores/bests");
  system("applicationStart");
  settle();
  EXPECT_EQ(pulls(), 1);
  EXPECT_TRUE(heard.empty());
}

}  // namespace
