/*
 * Plays one player on two machines against a shared loopback service and checks what each save
 * file ends up holding. Scores written to a save file go out through the synchroniser and the post
 * queue as a bulk post, and bests come back through the plug-in's api call and are handed to the
 * synchroniser to merge. The two machines share nothing but the service, so a test copies the
 * access token from one to the other before they count as the same player. The tests cover merging
 * in both directions, repeated pushes, a score beyond what the level allows, and a service that is
 * down.
 */
#include "blocks/kindRegistry.hpp"
#include "core/databaseHelper.hpp"
#include "online/cloudScoreSynchroniser.hpp"
#include "online/scorePostQueue.hpp"
#include "plugins/desktopScoreService.hpp"
#include "screens/maxScores.hpp"
#include "triggerables/triggerableKinds.hpp"
#include "scoreService/clientFixture.hpp"
#include "support/logCapture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using game::DatabaseHelper;
using nlohmann::json;

// One player's machine: a save file of its own, its client, post queue, plug-in and
// synchroniser, all talking to the one loopback service.
struct Machine {
  // The kinds are registered and the save file is open before restart() builds the objects that
  // use them. EXPECT_TRUE is used because gtest's ASSERT macros return from the function and so
  // cannot stand in a constructor.
  Machine(engine::App& app, engine::http::HttpClient& http, const game::ScoreServiceConfig& config,
          const game::DeviceProfile& device)
      : app(app), http(http), config(config), device(device) {
    game::registerBlockKinds(kinds);
    game::registerTriggerableKinds(kinds);
    EXPECT_TRUE(database.open(folder.path()));
    restart();
  }

  // A new run of the game on the same save file.
  void restart() {
    // Tears down in reverse order of building: the synchroniser was given libraries, the plug-in
    // was given the client and queue, and the queue was given the client. The old client goes
    // last, when the new one is assigned below. Storage and database are kept, which is what makes
    // this a new run on the same save.
    synchroniser.reset();
    libraries.scoreflex.reset();
    queue.reset();
    client = std::make_unique<game::ScoreClient>(config, device, http, app.runtime(), storage);
    queue = std::make_unique<game::ScorePostQueue>(*client, storage, app.timers());
    auto plugin = std::make_unique<game::DesktopScoreService>(*client, *queue, app.runtime(),
                                                              [](const std::string&) { return true; });
    plugin->reachabilityChanged(true);
    libraries.scoreflex = std::move(plugin);
    // The ceiling for a level is worked out from this machine's kinds at the time of the call. The
    // lambda captures this, so a Machine must stay where it was built.
    synchroniser = std::make_unique<game::CloudScoreSynchroniser>(
        database, storage, libraries, bus, [this](const std::string& levelId) { return game::levelMaxScoreOf(kinds, levelId); });
  }

  // Does no comparison of its own, so a test can pass in a worse result than the stored one, as
  // with 1200 after a pulled 1500. The first result for a level is inserted and later ones update
  // the row.
  void played(const std::string& levelId, double score, int stars, const std::string& solution) {
    if (database.getHighScore(levelId)) {
      database.updateHightScore(levelId, score, stars);
    } else {
      database.persistHighScore(levelId, score, stars);
    }
    database.setOrUpdateSolution(levelId, solution);
  }
  // The tests expect 1 here for a row that a push has delivered or a pull has brought in.
  int state(const std::string& key) const { return storage.getDatas(key).at(0).synchronisationState; }

  engine::App& app;
  engine::http::HttpClient& http;
  game::ScoreServiceConfig config;
  game::DeviceProfile device;
  game::KindRegistry kinds;
  testing_support::TempFolder folder;
  engine::EventDispatcher bus;
  // Members are initialised in declaration order, so bus, storage and clock must stay above the
  // database that is built from them. Destruction runs the other way and takes the synchroniser,
  // plug-in and queue before the client.
  game::KeyValueStorage storage{bus};
  game::PreciseClock clock{[] { return std::int64_t{1700000000}; }, [] { return 0.0; }};
  DatabaseHelper database{storage, bus, clock};
  std::unique_ptr<game::ScoreClient> client;
  std::unique_ptr<game::ScorePostQueue> queue;
  game::NativeLibraries libraries;
  std::unique_ptr<game::CloudScoreSynchroniser> synchroniser;
  engine::Owner owner;
};

class scoreSyncBothWays : public testing_support::ScoreClientFixture {
 protected:
  // The service's best scores of the machine's player, merged into its save file.
  void pull(Machine& machine) {
    std::optional<json> result;
    machine.libraries.scoreflex->api("get", "/scores/bests", json::object(), machine.owner.ownerId(),
                                     [&](const json& r) { result = r; });
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }));
    // A reply without an isError field counts as an error, because the default given is true. A
    // failed ASSERT leaves only this helper, so the calling test would carry on without the merge.
    ASSERT_FALSE(result->value("isError", true)) << result->dump();
    machine.synchroniser->cloudScoreFetched(result->at("response").at("bestScores"));
  }
  void push(Machine& machine) {
    // The count is taken before storeScore() so that the wait is for a new post, not an earlier
    // one. The queue must be empty as well, since the service can have the post before the client
    // has dealt with its answer. Call this only with something pending, or the wait cannot be met.
    const auto posts = service.bulkPosts().size();
    machine.synchroniser->storeScore();
    ASSERT_TRUE(runUntil([&] { return service.bulkPosts().size() > posts && machine.queue->size() == 0; }));
  }

  Machine home{app, http, clientConfig(), device()};
  Machine away{app, http, clientConfig(), device()};
};

TEST_F(scoreSyncBothWays, aBestMadeOnOneMachineAppearsOnTheOther) {
  home.played("1-3", 1500, 2, "id:4;x:100;y:200");
  home.played("1-4", 700, 1, "id:2;x:10;y:20");
  push(home);
  EXPECT_EQ(home.state(DatabaseHelper::scoreKey("1-3")), 1);
  EXPECT_EQ(home.state(DatabaseHelper::solutionKey("1-4")), 1);

  // The same player signed in on the other machine.
  away.client->setPersistentData("sgpAccessToken", home.client->getPersistentData("sgpAccessToken"));
  pull(away);
  EXPECT_EQ(away.database.getHighScore("1-3"), "1500");
  EXPECT_EQ(away.database.getNbStars("1-3"), "2");
  EXPECT_EQ(away.database.getLevelSolution("1-3"), "id:4;x:100;y:200");
  EXPECT_TRUE(away.database.isLevelUnlocked("1-4"));
  // Neither machine played 1-5: merging a best on 1-4 also opens the level after it.
  EXPECT_TRUE(away.database.isLevelUnlocked("1-5"));
  EXPECT_EQ(away.state(DatabaseHelper::scoreKey("1-3")), 1);

  // And back: a better score made away replaces the one at home, a worse one does not.
  away.played("1-4", 900, 2, "id:2;x:30;y:40");
  // 900 beats home's 700 on 1-4, while 1200 stays below the 1500 on 1-3, so the pull at home must
  // change the first and leave the second.
  away.played("1-3", 1200, 1, "id:4;x:0;y:0");
  push(away);
  pull(home);
  EXPECT_EQ(home.database.getHighScore("1-4"), "900");
  EXPECT_EQ(home.database.getLevelSolution("1-4"), "id:2;x:30;y:40");
  EXPECT_EQ(home.database.getHighScore("1-3"), "1500");
}

TEST_F(scoreSyncBothWays, twoQuickPushesPostTheRowsOnce) {
  home.played("2-1", 400, 1, "id:1;x:1;y:1");
  home.synchroniser->storeScore();
  // Nothing runs the loop between the two calls, so the second one comes while the first has not
  // yet been answered.
  home.synchroniser->storeScore();
  ASSERT_TRUE(runUntil([&] { return !service.bulkPosts().empty() && home.queue->size() == 0; }));
  home.synchroniser->storeScore();  // taken by now: nothing pending
  ASSERT_TRUE(runUntil([&] { return home.queue->size() == 0; }));
  EXPECT_EQ(service.bulkPosts().size(), 1u);
  EXPECT_EQ(service.scores("global.2.1").size(), 1u);
}

// A best the level cannot make, with blocks off the screen, never replaces the player's own.
TEST_F(scoreSyncBothWays, aScoreAboveWhatTheLevelCanScoreIsNotMerged) {
  home.played("1-1", 1200, 2, "id:1;x:100;y:200");
  push(home);
  away.client->setPersistentData("sgpAccessToken", home.client->getPersistentData("sgpAccessToken"));
  bool posted = false;
  // Goes straight through the client, past away's save file and synchroniser, so the service holds
  // the huge score under the same player and the refusal has to come from the merge at home.
  away.client->submitScore("global.1.1", "999999999999", {.meta = "id:1;x:1e308;y:-1e308_3"},
                           [&](const auto&) { posted = true; });
  ASSERT_TRUE(runUntil([&] { return posted; }));
  testing_support::LogCapture log;
  pull(home);
  EXPECT_EQ(home.database.getHighScore("1-1"), "1200");
  EXPECT_EQ(home.database.getLevelSolution("1-1"), "id:1;x:100;y:200");
  EXPECT_EQ(log.countContaining("above what the level can score"), 1u);
}

// With the service down, each start asks to post what is still pending: one post waits for
// it, and goes once it is back.
TEST_F(scoreSyncBothWays, aPendingScoreWaitsInOnePostAcrossStartsWhileTheServiceIsDown) {
  home.played("1-6", 600, 2, "id:1;x:1;y:1");
  // Three failures match the three starts below: each start uses one up and leaves the post
  // queued, so the deliver() after the loop is the first attempt to succeed.
  service.failNext(testing_support::Fault::SERVER_ERROR, 3, "/scores/bulk/json");
  for (int start = 0; start < 3; ++start) {
    home.restart();
    home.synchroniser->storeScore();
    // Waits for the attempt to end, not for an empty queue, because a failed post stays in it.
    ASSERT_TRUE(runUntil([&] { return !home.queue->isSending(); }));
    EXPECT_EQ(home.queue->size(), 1u);
  }
  home.queue->deliver();
  ASSERT_TRUE(runUntil([&] { return home.queue->size() == 0; }));
  // The three failed attempts are not in this count, only the post that was taken.
  EXPECT_EQ(service.bulkPosts().size(), 1u);
  EXPECT_EQ(home.state(DatabaseHelper::scoreKey("1-6")), 1);
}

}  // namespace
