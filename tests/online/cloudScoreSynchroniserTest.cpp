#include "online/cloudScoreSynchroniser.hpp"

#include "core/databaseHelper.hpp"
#include "engine/events/dispatcher.hpp"
#include "plugins/nativeLibraries.hpp"
#include "support/logCapture.hpp"
#include "support/tempFolder.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::DatabaseHelper;
using nlohmann::json;

// Keeps each post and its callback so a test decides when and how the service answers.
struct RecordingService : game::ScoreServicePlugin {
  struct Post {
    std::string method;
    std::string path;
    json body;
    game::PluginCallback callback;
  };
  int api(std::string_view method, std::string_view path, const json& parameters, engine::OwnerId,
          game::PluginCallback callback) override {
    posts.push_back({std::string(method), std::string(path), json::parse(parameters.at("body").get<std::string>()),
                     std::move(callback)});
    return 0;
  }
  std::vector<Post> posts;
};

class cloudScoreSynchroniser : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(database.open(folder.path()));
    auto recording = std::make_unique<RecordingService>();
    service = recording.get();
    libraries.scoreflex = std::move(recording);
  }

  // A best score stored by play: pending (state 0).
  void played(const std::string& levelId, double score, int stars, const std::string& solution = "id:1;x:10;y:20") {
    database.persistHighScore(levelId, score, stars);
    database.setOrUpdateSolution(levelId, solution);
  }
  void synced(const std::string& levelId, double score, int stars) {
    played(levelId, score, stars);
    database.setSynced({DatabaseHelper::scoreKey(levelId), DatabaseHelper::starsKey(levelId),
                        DatabaseHelper::solutionKey(levelId)});
  }
  int state(const std::string& key) const { return storage.getDatas(key).at(0).synchronisationState; }
  std::vector<std::string> postedLevels(std::size_t post) const {
    std::vector<std::string> ids;
    for (const auto& r : service->posts.at(post).body) ids.push_back(r.at("leaderboardId").get<std::string>());
    return ids;
  }

  testing_support::TempFolder folder;
  engine::EventDispatcher runtime;
  std::int64_t seconds = 1700000000;
  game::PreciseClock clock{[this] { return seconds; }, [] { return 0.0; }};
  game::KeyValueStorage storage{runtime};
  DatabaseHelper database{storage, runtime, clock};
  game::NativeLibraries libraries;
  RecordingService* service = nullptr;
  // Every level of these tests can score 50,000.
  game::CloudScoreSynchroniser synchroniser{database, storage, libraries, runtime,
                                            [](const std::string&) { return std::optional<double>(50000); }};
};

TEST_F(cloudScoreSynchroniser, nothingPendingPostsNothing) {
  synced("1-1", 500, 1);
  runtime.dispatch(engine::Event("storeScore"));
  EXPECT_TRUE(service->posts.empty());
}

TEST_F(cloudScoreSynchroniser, aPushPostsPendingLevelsWithTheTotalsAndMarksThemOnlyWhenTaken) {
  played("2-3", 1200, 2);
  played("2-4", 800, 1);
  runtime.dispatch(engine::Event("storeScore"));
  ASSERT_EQ(service->posts.size(), 1u);
  const auto& post = service->posts[0];
  EXPECT_EQ(post.method, "postEventually");
  EXPECT_EQ(post.path, "/scores/bulk/json");
  // World 1 sums to 0 and gets no record.
  EXPECT_EQ(postedLevels(0), (std::vector<std::string>{"global.2.3", "global.2.4", "global", "global.2"}));
  EXPECT_EQ(post.body[0]["meta"], "id:1;x:10;y:20_2");
  EXPECT_EQ(post.body[2]["score"], 2000);
  EXPECT_EQ(state(DatabaseHelper::scoreKey("2-3")), 0);

  // A second push while the first is on its way posts nothing again.
  runtime.dispatch(engine::Event("storeScore"));
  EXPECT_EQ(service->posts.size(), 1u);

  // A better score stored meanwhile stays pending; the other level is marked.
  database.updateHightScore("2-4", 900, 1);
  post.callback({{"isError", false}});
  EXPECT_EQ(state(DatabaseHelper::scoreKey("2-3")), 1);
  EXPECT_EQ(state(DatabaseHelper::solutionKey("2-3")), 1);
  EXPECT_EQ(state(DatabaseHelper::scoreKey("2-4")), 0);
  runtime.dispatch(engine::Event("storeScore"));
  ASSERT_EQ(service->posts.size(), 2u);
  EXPECT_EQ(postedLevels(1).front(), "global.2.4");
}

TEST_F(cloudScoreSynchroniser, aRefusedPostLeavesTheRowsPendingForTheNextPush) {
  played("1-2", 300, 1);
  runtime.dispatch(engine::Event("storeScore"));
  service->posts[0].callback({{"isError", true}});
  EXPECT_EQ(state(DatabaseHelper::scoreKey("1-2")), 0);
  runtime.dispatch(engine::Event("storeScore"));
  EXPECT_EQ(service->posts.size(), 2u);
}

TEST_F(cloudScoreSynchroniser, theMergeDecidesByScoreAloneAndQueuesWhatTheServiceLacks) {
  synced("1-1", 500, 1);   // the service holds the same
  synced("1-2", 900, 3);   // the service holds less: queued again
  synced("1-3", 400, 1);   // the service lacks it: queued again
  synced("1-4", 100, 1);   // the service holds more: taken
  played("1-5", 700, 2);   // pending, the service holds less: left alone
  database.unlockLevel("1-9");  // known only by its lock row
  const json scores = {
      {"global", {{"score", 99999}}},
      {"global.1", {{"score", 99999}}},
      {"global.1.1", {{"score", 500}, {"meta", "id:1;x:1;y:1_1"}, {"time", 1}}},
      {"global.1.2", {{"score", "800"}, {"meta", "id:1;x:1;y:1_2"}, {"time", 2}}},
      {"global.1.4", {{"score", 650}, {"meta", "id:2;x:5;y:6_3"}, {"time", 1690000000000}}},
      {"global.1.5", {{"score", 10}, {"meta", "_0"}}},
      {"global.1.9", {{"score", 321}, {"meta", "id:4;x:1;y:2_x_2"}}},
      {"global.1.12", {{"score", 50}, {"meta", "id:7;x:3;y:3"}, {"time", 1690000000123}}},
  };
  synchroniser.cloudScoreFetched(scores);

  EXPECT_EQ(database.getHighScore("1-1"), "500");
  EXPECT_EQ(state(DatabaseHelper::scoreKey("1-1")), 1);
  EXPECT_EQ(database.getHighScore("1-2"), "900");
  EXPECT_EQ(state(DatabaseHelper::scoreKey("1-2")), 0);
  EXPECT_EQ(state(DatabaseHelper::scoreKey("1-3")), 0);
  EXPECT_EQ(database.getHighScore("1-4"), "650");
  EXPECT_EQ(database.getNbStars("1-4"), "3");
  EXPECT_EQ(database.getLevelSolution("1-4"), "id:2;x:5;y:6");
  EXPECT_EQ(storage.getDatas(DatabaseHelper::scoreKey("1-4")).at(0).timestamp, "1690000000000");
  EXPECT_EQ(database.getHighScore("1-5"), "700");
  // Several "_": the solution ends at the first, the stars follow the last.
  EXPECT_EQ(database.getLevelSolution("1-9"), "id:4;x:1;y:2");
  EXPECT_EQ(database.getNbStars("1-9"), "2");
  // A meta without "_" is all solution, no stars; a level without rows opens.
  EXPECT_EQ(database.getLevelSolution("1-12"), "id:7;x:3;y:3");
  EXPECT_EQ(database.getNbStars("1-12"), "0");
  EXPECT_TRUE(database.isLevelUnlocked("1-12"));
  EXPECT_EQ(storage.getDatas(DatabaseHelper::lockKey("1-12")).at(0).timestamp, "1690000000123");
  EXPECT_TRUE(database.isLevelUnlocked("1-13"));  // after the highest level named
  EXPECT_FALSE(database.isLevelUnlocked("1-14"));

  // The push made by the merge carried what was pending before it: 1-5 only.
  ASSERT_EQ(service->posts.size(), 1u);
  EXPECT_EQ(postedLevels(0).front(), "global.1.5");
}

TEST_F(cloudScoreSynchroniser, onlyTotalsUnlockNothingAndQueueEverySynchronisedScore) {
  const json answers[] = {{{"global", {{"score", 10}}}, {"global.1", {{"score", 10}}}}, json::object()};
  for (const auto& answer : answers) {
    SCOPED_TRACE(answer.dump());
    database.cleanDB();
    synced("1-1", 500, 1);
    synced("2-3", 700, 2);
    synchroniser.cloudScoreFetched(answer);
    EXPECT_TRUE(service->posts.empty());
    EXPECT_FALSE(database.isLevelUnlocked("1-2"));
    for (const auto& key : {DatabaseHelper::scoreKey("1-1"), DatabaseHelper::starsKey("1-1"),
                            DatabaseHelper::solutionKey("1-1"), DatabaseHelper::scoreKey("2-3")}) {
      EXPECT_EQ(state(key), 0) << key;
    }
  }
}

TEST_F(cloudScoreSynchroniser, theNextLevelFollowsTheGamesRule) {
  struct Case {
    const char* leaderboardId;
    const char* opened;
  };
  const Case CASES[] = {{"global.1.25", "2-1"}, {"global.2.7", "2-8"}, {"global.3.25", "4-1"}};
  for (const Case& c : CASES) {
    synchroniser.cloudScoreFetched({{c.leaderboardId, {{"score", 10}, {"meta", "_1"}}}});
    EXPECT_TRUE(database.isLevelUnlocked(c.opened)) << c.leaderboardId;
  }
  // After the last level there is none, and an existing lock row keeps its value.
  database.cleanDB();
  storage.addData(DatabaseHelper::lockKey("4-2"), true);
  synchroniser.cloudScoreFetched({{"global.4.24", {{"score", 10}}}, {"global.4.1", {{"score", 10}}}});
  EXPECT_FALSE(database.isLevelUnlocked("4-2"));
  EXPECT_EQ(storage.getDatas("level-isLocked-5-%").size(), 0u);
}

TEST_F(cloudScoreSynchroniser, hostileRecordsAreSkippedAndTheRestMerged) {
  const json scores = {
      {"global.5.1", {{"score", 10}}},                       // no such world
      {"global.4.25", {{"score", 10}}},                      // world 4 has 24 levels
      {"global.1.0", {{"score", 10}}},
      {"global.1.1.1", {{"score", 10}}},
      {"global.x.2", {{"score", 10}}},
      {"global.1.2", {{"score", -5}}},                       // negative
      {"global.1.3", {{"score", "1e999"}}},                  // not finite
      {"global.1.4", {{"score", "ten"}}},
      {"global.1.5", "900"},                                 // not a record
      {"global.1.6", {{"score", 10}, {"meta", "id:1_4"}}},   // four stars
      {"global.1.7", {{"score", 10}, {"meta", "id:1_-1"}}},
      {"global.1.8", {{"score", 10}, {"meta", "x:1;y:2_1"}}},            // no id
      {"global.1.9", {{"score", 10}, {"meta", "id:1;x:'; DROP TABLE storage;--_1"}}},
      {"global.1.10", {{"score", 10}, {"meta", 42}}},
      {"global.1.11", {{"score", 10}, {"meta", "id:1;x:nan_1"}}},
      {"global.1.13", {{"score", 1e308}, {"meta", "id:1;x:1;y:1_3"}}},        // more than the level can score
      {"global.1.14", {{"score", 50001}}},
      {"global.1.15", {{"score", 10}, {"meta", "id:1;x:1e308;y:-1e308_1"}}},   // off the screen
      {"global.1.16", {{"score", 10}, {"meta", "id:1;x:321;y:20_1"}}},
      {"global.1.17", {{"score", 10}, {"meta", "id:1;x:20;y:481_1"}}},
      {"global.1.12", {{"score", 10}, {"meta", "id:2;x:1,id:3;angle:90_2"}}},  // the one sound record
  };
  testing_support::LogCapture log;
  synchroniser.cloudScoreFetched(scores);
  std::vector<std::string> stored;
  for (const auto& row : storage.getDatas("level-score-%")) stored.push_back(row.key);
  EXPECT_EQ(stored, (std::vector<std::string>{"level-score-1-12"}));
  EXPECT_EQ(log.countContaining("skipped the service's score"), scores.size() - 1);
  EXPECT_EQ(database.getLevelSolution("1-12"), "id:2;x:1,id:3;angle:90");
  EXPECT_TRUE(database.isLevelUnlocked("1-13"));
  EXPECT_FALSE(database.isLevelUnlocked("2-1"));
}

TEST_F(cloudScoreSynchroniser, aMergeThatCannotBeWrittenLeavesTheSaveFileAsItWas) {
  synced("1-1", 100, 1);
  synced("1-3", 300, 1);
  // Failing half way: a trigger refuses writes to one key, as a full disk or a kill would stop
  // the writes part way through.
  ASSERT_TRUE(storage.customRequest(
      "CREATE TRIGGER refuse BEFORE INSERT ON storage WHEN NEW.key = 'level-score-1-20' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END",
      {}));
  synchroniser.cloudScoreFetched({{"global.1.1", {{"score", 900}}}, {"global.1.20", {{"score", 5}}}});
  storage.customRequest("DROP TRIGGER refuse", {});
  EXPECT_EQ(database.getHighScore("1-1"), "100");
  EXPECT_FALSE(database.isLevelUnlocked("1-21"));
  EXPECT_EQ(state(DatabaseHelper::scoreKey("1-3")), 1);
}

}  // namespace
