/*
 * Drives the desktop score plug-in against a score service on loopback and checks what the service
 * received, what callers are told and what the player sees. Plain requests go straight through the
 * client, while postEventually goes through a queue kept in the save file. Answers arrive while
 * runUntil waits for transfers and ticks the app, so a check made before it sees the state in
 * between. The later tests cover the settings, the installed service and the rank box, which waits
 * for a level's post before it asks for ranks.
 */
#include "core/buildSettings.hpp"
#include "core/context.hpp"
#include "engine/display/stage.hpp"
#include "engine/system/alerts.hpp"
#include "screens/screenServices.hpp"
#include "support/tempFolder.hpp"
#include "online/onlineServices.hpp"
#include "online/scorePostQueue.hpp"
#include "plugins/desktopScoreService.hpp"
#include "plugins/networkWatch.hpp"
#include "scoreService/clientFixture.hpp"
#include "support/logCapture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using testing_support::Fault;

// The storage and the service belong to the base and stay as they are through a restart, while the
// client, the queue and the plug-in are built anew. What a later run finds is therefore what the
// queue saved.
class DesktopScoreServiceTest : public testing_support::ScoreClientFixture {
 protected:
  DesktopScoreServiceTest() { restart(); }

  // A new run of the game on the same save file.
  void restart() {
    // The plug-in refers to the queue and both refer to the client, so they go before makeClient
    // replaces it. The new ones are built in the reverse order.
    plugin.reset();
    queue.reset();
    client = makeClient(clientConfig());
    queue = std::make_unique<game::ScorePostQueue>(*client, storage, app.timers());
    plugin = std::make_unique<game::DesktopScoreService>(*client, *queue, app.runtime(), [this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }

  // Sends a request and runs the app until its answer came, checking that the callback ran once.
  // The result is empty when nothing answered within runUntil's 20 rounds.
  std::optional<json> call(std::string_view method, std::string_view path, const json& params) {
    std::optional<json> result;
    int calls = 0;
    plugin->api(method, path, params, {}, [&](const json& r) {
      ++calls;
      result = r;
    });
    EXPECT_TRUE(runUntil([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    return result;
  }

  void postScore(const std::string& leaderboardId, int score, std::function<void(const json&)> done = {}) {
    // The bulk body is a JSON list packed as text into the body parameter. The call returns
    // without waiting for delivery, so the tests run the app themselves.
    const json body = json::array({{{"leaderboardId", leaderboardId}, {"score", score}}});
    plugin->api("postEventually", "/scores/bulk/json", {{"body", body.dump()}}, {},
                done ? std::move(done) : [](const json&) {});
  }

  // In order of arrival. Reads the first record of each post, which is enough for the
  // single-record posts that postScore makes.
  std::vector<int> deliveredScores() const {
    std::vector<int> scores;
    for (const auto& post : service.bulkPosts()) scores.push_back(post[0]["score"]);
    return scores;
  }

  game::BuildSettings serviceSettings() const {
    game::BuildSettings settings;
    // The scheme is spelled out because a bare host is taken as https, while this service is
    // reached over plain HTTP.
    settings.scoreServiceHost = "http://" + service.host();
    settings.scoreServiceVersion = service.settings().version;
    settings.clientId = service.settings().clientId;
    settings.clientSecret = service.settings().clientSecret;
    settings.gameId = service.settings().gameId;
    return settings;
  }

  std::unique_ptr<game::ScorePostQueue> queue;
  std::unique_ptr<game::DesktopScoreService> plugin;
  std::vector<std::string> opened;
};

TEST_F(DesktopScoreServiceTest, requestsReachTheServiceAndAnswerResultRecords) {
  service.setStorageConfig({{"showBanner", false}, {"scoreflexEnabled", true}});
  const auto config = call("get", "/storage/" + service.settings().gameId + "/config", json::object());
  ASSERT_TRUE(config.has_value());
  // The fields of the service's answer are found both beside isError and under response.
  EXPECT_EQ((*config)["isError"], false);
  EXPECT_EQ((*config)["showBanner"], false);  // on the result itself
  EXPECT_EQ((*config)["response"]["scoreflexEnabled"], true);

  const json rankOptions = {{"locationMode", "worldwide"}, {"addGeo", true}, {"bestScoreOnly", true}};
  ASSERT_TRUE(call("post", "/scores/global.1.1", {{"score", 500}}).has_value());
  const auto ranks = call("GET", "/scores/global.1.1/ranks", rankOptions);
  ASSERT_TRUE(ranks.has_value());
  EXPECT_EQ((*ranks)["response"]["ranks"]["geo"][0]["rank"], 1);

  // Unusable requests answer an error once and send nothing.
  const auto before = service.requestLines().size();
  // In turn: a verb the plug-in does not take, a parameter that is itself an object, and a path
  // without its leading slash.
  EXPECT_EQ(call("delete", "/scores/bests", json::object()), (json{{"isError", true}}));
  EXPECT_EQ(call("get", "/scores/bests", {{"nested", {{"a", 1}}}}), (json{{"isError", true}}));
  EXPECT_EQ(call("get", "no-slash", json::object()), (json{{"isError", true}}));
  EXPECT_EQ(service.requestLines().size(), before);

  // A failed transfer yields the same bare record, so a caller cannot tell it from an unusable
  // request.
  service.failNext(Fault::SERVER_ERROR);
  EXPECT_EQ(call("get", "/scores/bests", json::object()), (json{{"isError", true}}));
}

TEST_F(DesktopScoreServiceTest, aCallbackWhoseOwnerIsGoneIsNotCalled) {
  bool called = false;
  {
    engine::Owner screen;
    plugin->api("get", "/scores/bests", json::object(), screen.ownerId(), [&](const json&) { called = true; });
  }
  // A condition that stays false makes runUntil use up its rounds, here four, which gives the
  // answer time to arrive. Its false result is expected and not checked.
  runUntil([] { return false; }, 4);
  EXPECT_FALSE(called);
}

TEST_F(DesktopScoreServiceTest, postsWaitInTheSaveFileAcrossARestartAndGoInOrder) {
  // One fault for the bulk path: the first post fails and the queue stops there, so the two behind
  // it are not sent ahead of it.
  service.failNext(Fault::SERVER_ERROR, 1, "/scores/bulk/json");
  bool delivered = false;
  postScore("global.1.1", 100, [&](const json& r) { delivered = !r.value("isError", true); });
  postScore("global.1.1", 300);
  postScore("global.1.2", 200);
  ASSERT_TRUE(runUntil([&] { return !queue->isSending(); }));
  EXPECT_FALSE(delivered);
  EXPECT_EQ(queue->size(), 3u);
  EXPECT_TRUE(deliveredScores().empty());

  restart();
  EXPECT_EQ(queue->size(), 3u);
  plugin->initialize("", "");
  ASSERT_TRUE(runUntil([&] { return queue->size() == 0; }));
  EXPECT_EQ(deliveredScores(), (std::vector<int>{100, 300, 200}));
}

TEST_F(DesktopScoreServiceTest, aFailedPostIsTriedAgainLaterAndThenTold) {
  service.failNext(Fault::DROP, 1, "/scores/bulk/json");
  std::optional<json> told;
  postScore("global.1.3", 700, [&](const json& r) { told = r; });
  ASSERT_TRUE(runUntil([&] { return !queue->isSending(); }));
  EXPECT_FALSE(told.has_value());
  // Turns the delay into ticks at 60 a second, so 1000 ms become 60, and adds two to be past the
  // moment of the retry.
  app.advance(static_cast<int>(game::POST_RETRY_DELAY_MS / 1000 * 60) + 2);
  ASSERT_TRUE(runUntil([&] { return told.has_value(); }));
  EXPECT_EQ(*told, (json{{"isError", false}}));
  EXPECT_EQ(deliveredScores(), (std::vector<int>{700}));
}

TEST_F(DesktopScoreServiceTest, aPostCutOffByAKillIsSentByTheNextRun) {
  ASSERT_TRUE(call("get", "/players/me", json::object()).has_value());
  service.failNext(Fault::SLOW, 1, "/scores/bulk/json");
  postScore("global.2.1", 500);
  // Sending starts within the postScore call, before any tick. The restart below relies on that to
  // cut off a post already under way.
  EXPECT_TRUE(queue->isSending());
  restart();  // the run ends with the post on its way
  plugin->initialize("", "");
  ASSERT_TRUE(runUntil([&] { return queue->size() == 0; }));
  EXPECT_EQ(service.scores("global.2.1").at(0).score, 500);
}

TEST_F(DesktopScoreServiceTest, anUnreadableQueuedPostIsDroppedAndTheRestGoes) {
  // Written straight into the save file after the queue was built, so the queue has to find them
  // there. The first is not JSON; the second parses, but its body is a number where text is
  // needed.
  storage.addData(std::string(game::POST_QUEUE_PREFIX) + "0000000000000001", "{not json");
  storage.addData(std::string(game::POST_QUEUE_PREFIX) + "0000000000000002", R"({"path":"/scores/bulk/json","params":{"body":5}})");
  testing_support::LogCapture log;
  postScore("global.1.4", 42);
  ASSERT_TRUE(runUntil([&] { return queue->size() == 0; }));
  EXPECT_EQ(deliveredScores(), (std::vector<int>{42}));
  EXPECT_EQ(log.countContaining("unreadable queued post"), 2u);
}

// Worlds 1 and 2 finished offline: 50 levels' records with their solutions, then the totals.
json fiftyLevelsPost() {
  // Level scores go as text and the totals as numbers. With 50 levels and three totals the list
  // has 53 records, on boards global.1.1 to global.2.25 and then global, global.1 and global.2.
  json body = json::array();
  for (int world = 1; world <= 2; ++world) {
    for (int level = 1; level <= 25; ++level) {
      body.push_back({{"leaderboardId", "global." + std::to_string(world) + "." + std::to_string(level)},
                      {"score", std::to_string(20000 + level)},
                      {"time", "1767500000000"},
                      {"meta", "id:3;x:112.5;y:200;angle:90,id:5;x:64;y:318.25;angle:0_3"}});
    }
  }
  body.push_back({{"leaderboardId", "global"}, {"score", 1000000}});
  body.push_back({{"leaderboardId", "global.1"}, {"score", 500000}});
  body.push_back({{"leaderboardId", "global.2"}, {"score", 500000}});
  return body;
}

TEST_F(DesktopScoreServiceTest, aBulkPostTooBigForTheServiceGoesInPartsItTakes) {
  const json body = fiftyLevelsPost();
  // Checks the premise on the encoded form, where quotes and braces take three characters each. A
  // body under the limit would go through whole and the test would show nothing about parts.
  ASSERT_GT(game::net::urlEncode(body.dump()).size(), 8u * 1024);
  bool refusedWhole = false;
  // Sent past the queue, in one piece. The records compared below are exactly the queue's, so this
  // refused attempt leaves no trace in bulkPosts.
  client->submitBulkScores(body.dump(), [&](const auto& answer) { refusedWhole = !answer.has_value(); });
  ASSERT_TRUE(runUntil([&] { return refusedWhole; })) << "the service takes no form body over 8 KB";

  std::optional<json> told;
  plugin->api("postEventually", "/scores/bulk/json", {{"body", body.dump()}}, {}, [&](const json& r) { told = r; });
  ASSERT_TRUE(runUntil([&] { return told.has_value(); }));
  EXPECT_EQ(*told, (json{{"isError", false}}));
  EXPECT_EQ(queue->size(), 0u);
  const auto posts = service.bulkPosts();
  EXPECT_GT(posts.size(), 1u);
  json landed = json::array();
  for (const auto& post : posts) landed.insert(landed.end(), post.begin(), post.end());
  EXPECT_EQ(landed, body) << "every record, in order, once";
  EXPECT_EQ(service.scores("global").at(0).score, 1000000);
}

TEST_F(DesktopScoreServiceTest, aPostRefusedForGoodIsDroppedWithOneLineAndTheOnesBehindItGo) {
  // A single record is the smallest part there is: its meta of 9000 characters alone exceeds 8192
  // bytes, so splitting cannot help. The other case is not a list at all.
  const json tooBig = json::array({{{"leaderboardId", "global.1.1"}, {"score", 5}, {"meta", std::string(9000, 'x')}}});
  const std::string cases[] = {"not a list of records", tooBig.dump()};
  for (const auto& refused : cases) {
    testing_support::LogCapture log;
    std::optional<json> told;
    plugin->api("postEventually", "/scores/bulk/json", {{"body", refused}}, {}, [&](const json& r) { told = r; });
    postScore("global.1.4", 42);
    ASSERT_TRUE(runUntil([&] { return queue->size() == 0; })) << refused.substr(0, 20);
    // A final refusal is told to the caller as an error, whereas a failure that will be retried
    // stays untold until the post is through.
    EXPECT_EQ(told, (json{{"isError", true}}));
    EXPECT_EQ(log.countContaining("refused for good"), 1u);
    EXPECT_EQ(deliveredScores().back(), 42);
  }
}

TEST_F(DesktopScoreServiceTest, pagesOpenInTheBrowserWithTheSidAndLanguage) {
  // A request has to be answered first, because the expected address below dereferences the
  // client's sid.
  ASSERT_TRUE(call("get", "/players/me", json::object()).has_value());
  const json options = {{"locationMode", "playerHomeNearby"}, {"bestScoreOnly", true}};
  EXPECT_EQ(plugin->view("/web/leaderboards/global/overview", &options), 0);
  ASSERT_EQ(opened.size(), 1u);
  // The query parameters come in alphabetical order, with lang and sid sorted in among the
  // caller's options, and a boolean is written out as true.
  EXPECT_EQ(opened[0], service.apiBase() + "/web/leaderboards/global/overview?bestScoreOnly=true&lang=en&"
                                           "locationMode=playerHomeNearby&sid=" +
                           game::net::urlEncode(*client->getSID()));
  EXPECT_EQ(plugin->view("/web/players/me", nullptr), 0);
  EXPECT_EQ(opened.size(), 2u);
}

TEST_F(DesktopScoreServiceTest, connectivityReportsMoveTheNetworkFlagOncePerChange) {
  game::NativeLibraries libraries;
  libraries.networkState = false;
  engine::Owner watcher;
  game::watchConnectivity(libraries, app.runtime(), watcher.ownerId());
  std::vector<bool> changes;
  app.runtime().addListener("networkStateChanged", watcher.ownerId(), [&](const engine::Event& e) {
    changes.push_back(e.getBool("state"));
    return false;
  });
  // The flag starts false, so the first report changes nothing. Of the six reports the second,
  // fourth and sixth differ from the flag, which gives true, false, true.
  for (const bool reachable : {false, true, true, false, false, true}) plugin->reachabilityChanged(reachable);
  EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(libraries.networkState);
}

TEST(scoreServiceSettings, aServiceNeedsAllItsSettingsAndHttpOnlyOnThisMachine) {
  struct Case {
    std::string host;
    std::string version;
    std::string secret;
    std::optional<std::string> scheme;  // nothing: no service
  };
  const std::vector<Case> cases = {
      {"api.example.test", "v1", "s", "https://"},
      {"https://api.example.test", "v1", "s", "https://"},
      {"http://127.0.0.1:8080", "v1", "s", "http://"},
      {"http://localhost:8080", "v1", "s", "http://"},
      {"http://api.example.test", "v1", "s", std::nullopt},
      {"http://127.0.0.1.example.test", "v1", "s", std::nullopt},
      {"api.example.test/path", "v1", "s", std::nullopt},
      {"api.example.test", "", "s", std::nullopt},
      {"api.example.test", "v1", "", std::nullopt},
      {"", "v1", "s", std::nullopt},
  };
  testing_support::LogCapture log;
  for (const auto& c : cases) {
    game::BuildSettings settings;
    settings.scoreServiceHost = c.host;
    settings.scoreServiceVersion = c.version;
    settings.clientId = "id";
    settings.clientSecret = c.secret;
    const auto config = game::scoreServiceConfig(settings);
    ASSERT_EQ(config.has_value(), c.scheme.has_value()) << c.host;
    if (config) {
      EXPECT_EQ(config->scheme, *c.scheme) << c.host;
    }
  }
}

TEST_F(DesktopScoreServiceTest, configuredServiceIsInstalledAndFollowsReachability) {
  game::NativeLibraries libraries;
  // Installs a plug-in in libraries.scoreflex and returns the object that holds its client and
  // queue. The network flag stays false until the service has been reached.
  auto online = game::connectScoreService(app, serviceSettings(), storage, libraries, "dev-2", [] { return 0.0; });
  ASSERT_NE(online, nullptr);
  EXPECT_FALSE(libraries.networkState);
  // Its transfers run on the service's own HTTP client: wait for them by ticks.
  ASSERT_TRUE(ticksUntil([&] { return libraries.networkState; }));

  std::optional<json> result;
  libraries.scoreflex->api("get", "/scores/bests", json::object(), {}, [&](const json& r) { result = r; });
  ASSERT_TRUE(ticksUntil([&] { return result.has_value(); }));
  EXPECT_EQ((*result)["isError"], false);

  // With no service configured the result is null, yet scoreflex still holds an object to call, so
  // callers need no null check.
  game::NativeLibraries absent;
  EXPECT_EQ(game::connectScoreService(app, game::BuildSettings{}, storage, absent, "dev-2", [] { return 0.0; }), nullptr);
  EXPECT_FALSE(absent.networkState);
  EXPECT_EQ(absent.scoreflex->api("get", "/scores/bests", json::object(), {}, {}), game::PLUGIN_ABSENT);
}

// The title's "more" button and the promotional page's MORE GAMES: the maker's page when the
// settings name the maker, else nothing to open.
TEST_F(DesktopScoreServiceTest, theMakersPageOpensOnlyWhenTheSettingsNameTheMaker) {
  for (const std::string developer : {"quorzeldevelop01", ""}) {
    testing_support::TempFolder documents;
    game::Context context{app};
    context.openStorage(documents.path());
    auto settings = serviceSettings();
    settings.developerId = developer;
    context.online = game::connectScoreService(app, settings, context.keyValueStorage, context.nativeLibraries, "dev-2",
                                               [] { return 0.0; });
    ASSERT_NE(context.online, nullptr);
    context.nativeLibraries.scoreflex = std::make_unique<game::DesktopScoreService>(
        context.online->client(), context.online->queue(), app.runtime(), [this](const std::string& url) {
          opened.push_back(url);
          return true;
        });
    // The list belongs to the fixture and would carry the first round's page into the second.
    opened.clear();
    const auto services = game::nativeScreenServices(context);
    EXPECT_EQ(services.hasMoreInfo(), !developer.empty());
    services.showMoreInfo();
    if (developer.empty()) {
      EXPECT_TRUE(opened.empty());
    } else {
      ASSERT_EQ(opened.size(), 1u);
      EXPECT_TRUE(opened[0].starts_with(service.apiBase() + "/web/developers/quorzeldevelop01?")) << opened[0];
    }
    // The plug-in refers to the client and queue reached through context.online, so it is replaced
    // before they are destroyed.
    context.nativeLibraries.scoreflex = std::make_unique<game::ScoreServicePlugin>();
    context.online.reset();
  }
}

// The table's plug-in can be swapped after the install (tests put stand-ins there): the service's
// reports go to the plug-in it holds now, never to the one it held.
TEST_F(DesktopScoreServiceTest, reachabilityReportsReachThePlugInTheTableHoldsNow) {
  game::NativeLibraries libraries;
  auto online = game::connectScoreService(app, serviceSettings(), storage, libraries, "dev-2", [] { return 0.0; });
  ASSERT_NE(online, nullptr);
  // The assignment destroys the plug-in the install made, so a report sent to that one would reach
  // a dead object.
  libraries.scoreflex = std::make_unique<game::DesktopScoreService>(
      online->client(), online->queue(), app.runtime(), [](const std::string&) { return true; });
  int reports = 0;
  engine::Owner listener;
  app.runtime().addListener("scoreflexConnectivityChanged", listener.ownerId(), [&](const engine::Event&) {
    ++reports;
    return false;
  });
  ASSERT_TRUE(ticksUntil([&] { return libraries.networkState; }));
  EXPECT_EQ(reports, 1);
}

}  // namespace

#include "plugins/rankBox.hpp"

namespace {

TEST(rankBox, theBestRankIsTheLastPlaceBelowAThousand) {
  const auto geo = [](std::vector<std::pair<json, const char*>> places) {
    json list = json::array();
    for (const auto& [rank, title] : places) list.push_back({{"rank", rank}, {"geo", {{"title", title}}}});
    return json{{"geo", list}};
  };
  // The last place under 1000 wins even over a better one before it: 1200, 40, 700 gives 700. A
  // rank of exactly 1000 does not count, a rank given as text is skipped, and with nothing left
  // the result is NO_RANK with worldwide. No result at all comes from ranks that are not an object
  // or a geo that is not a list.
  const std::vector<std::pair<json, std::optional<game::BestRank>>> cases = {
      {geo({{1200, "worldwide"}, {40, "France"}, {700, "Paris"}}), game::BestRank{700, "Paris"}},
      {geo({{700, "Paris"}, {40, "France"}}), game::BestRank{40, "France"}},
      {geo({{1000, "worldwide"}, {5000, "Europe"}}), game::BestRank{game::NO_RANK, "worldwide"}},
      {geo({{"12", "text rank"}, {3, "Lyon"}}), game::BestRank{3, "Lyon"}},
      {json{{"geo", json::array()}}, game::BestRank{game::NO_RANK, "worldwide"}},
      {json{{"geo", "x"}}, std::nullopt},
      {json::array(), std::nullopt},
  };
  for (const auto& [ranks, best] : cases) EXPECT_EQ(game::getBestScore(ranks), best) << ranks.dump();
}

TEST_F(DesktopScoreServiceTest, theRankBoxShowsTheLevelsRankUntilHidden) {
  game::RankBox box(app);
  game::DesktopScoreService withBox(*client, *queue, app.runtime(), [](const std::string&) { return true; }, &box);
  bool posted = false;
  // Goes through the client and not the queue, which leaves no queued post for afterLevel to wait
  // for.
  client->submitScore("global.1.5", "900", {}, [&](const auto&) { posted = true; });
  ASSERT_TRUE(runUntil([&] { return posted; }));

  EXPECT_EQ(withBox.afterLevel("global.1.5", 2, 900), 0);
  ASSERT_TRUE(runUntil([&] { return box.isShown(); }));
  EXPECT_EQ(withBox.hideRankbox(), 0);
  EXPECT_FALSE(box.isShown());

  // Hidden before the answer came: it stays hidden.
  withBox.afterLevel("global.1.5", 2, 900);
  withBox.hideRankbox();
  // Three rounds let the ranks arrive, so a box that reopened on a late answer would be caught.
  runUntil([] { return false; }, 3);
  EXPECT_FALSE(box.isShown());

  // No score on the board yet: no places, so no box rather than a made-up rank.
  testing_support::LogCapture log;
  withBox.afterLevel("global.1.6", 2, 900);
  runUntil([&] { return log.countContaining("no rank box") > 0; });
  EXPECT_FALSE(box.isShown());
  EXPECT_EQ(log.countContaining("no rank on this board yet"), 1u);

  // Without a rank box the plug-in answers as absent.
  EXPECT_EQ(plugin->afterLevel("global.1.5", 2, 900), game::PLUGIN_ABSENT);
}

TEST_F(DesktopScoreServiceTest, theRankBoxStaysUnderAnAlertOpenedBeforeIt) {
  engine::system::Alerts alerts(app);
  alerts.show({"Help us !", "Enjoy this game?", {"Sure !"}}, {}, [](int) {});
  auto& top = app.stage().topLevel();
  ASSERT_EQ(top.numChildren(), 1u);
  // The alert is alone at index 0 now. The box has to be put in beneath it, which moves the alert
  // up, so it is found again by its pointer.
  const engine::DisplayObject* alert = &top.child(0);
  game::RankBox box(app);
  box.show({1, "worldwide"});
  ASSERT_NE(box.view(), nullptr);
  EXPECT_LT(top.indexOf(*box.view()), top.indexOf(*alert));
}

TEST_F(DesktopScoreServiceTest, aTapOnTheRankBoxAsksForTheLevelsBoard) {
  game::RankBox box(app);
  int asked = 0;
  app.runtime().addListener("gotoPlatformScene", {}, [&](const engine::Event&) {
    ++asked;
    return false;
  });
  box.show({151, "worldwide"});
  const auto* shown = box.view();
  ASSERT_NE(shown, nullptr);
  // A copy of the position, still usable for the taps made after the box is hidden.
  const auto at = engine::Point{shown->x() - 60, shown->y()};  // on the trophy
  app.input().touch(0, engine::TouchPhase::BEGAN, at.x, at.y, app.now());
  EXPECT_EQ(asked, 0);
  app.input().touch(0, engine::TouchPhase::ENDED, at.x, at.y, app.now() + 50);
  EXPECT_EQ(asked, 1);
  box.hide();
  app.input().touch(0, engine::TouchPhase::BEGAN, at.x, at.y, app.now());
  app.input().touch(0, engine::TouchPhase::ENDED, at.x, at.y, app.now() + 50);
  EXPECT_EQ(asked, 1) << "a hidden box takes no tap";
}

}  // namespace

namespace {

// At the end of a level its post and the ask for its ranks leave together: the ranks wait for
// the post, or a first score on the board would find no rank.
class RankAfterPostTest : public DesktopScoreServiceTest {
 protected:
  // The level's post is slow: the box is hidden before its ranks could be asked.
  void hiddenWhileItsPostIsOnItsWay(const std::string& leaderboardId, int score) {
    service.failNext(Fault::SLOW, 1, "/scores/bulk/json");
    postScore(leaderboardId, score);
    withBox.afterLevel(leaderboardId, 2, score);
    withBox.hideRankbox();
    ASSERT_TRUE(runUntil([&] { return queue->size() == 0; }));
    // Extra rounds in which a request for ranks, if one were made, would show up at the service.
    runUntil([] { return false; }, 3);
  }

  game::RankBox box{app};
  // Holds the client and queue that the base constructor made, and the address of box, which is
  // declared first and so outlives it. A test of this class must not call restart(), which
  // destroys that client and queue.
  game::DesktopScoreService withBox{*client, *queue, app.runtime(), [](const std::string&) { return true; }, &box};
};

TEST_F(RankAfterPostTest, aFirstScoreOnALevelShowsItsRankOnceThePostLanded) {
  service.failNext(Fault::SLOW, 1, "/scores/bulk/json");
  postScore("global.1.8", 800);
  EXPECT_EQ(withBox.afterLevel("global.1.8", 2, 800), 0);
  ASSERT_TRUE(runUntil([&] { return box.isShown(); }));
  EXPECT_EQ(box.shownRank(), (game::BestRank{1, "worldwide"}));
  EXPECT_EQ(queue->size(), 0u);

  // Hidden while the post is on its way: the ranks are never asked. The count is taken before
  // the post, which the service may note before this thread looks.
  withBox.hideRankbox();
  const auto asked = service.requestLines().size();
  hiddenWhileItsPostIsOnItsWay("global.1.8", 900);
  EXPECT_FALSE(box.isShown());
  EXPECT_EQ(service.requestLines().size(), asked + 1) << "the post alone";
}

TEST_F(RankAfterPostTest, aPostThatCannotBeDeliveredLetsTheRanksGoAnyway) {
  bool posted = false;
  // Gives the board a score of 700 to rank, as the 950 posted next fails and stays in the queue.
  client->submitScore("global.1.9", "700", {}, [&](const auto&) { posted = true; });
  ASSERT_TRUE(runUntil([&] { return posted; }));
  service.failNext(Fault::SERVER_ERROR, 1, "/scores/bulk/json");
  postScore("global.1.9", 950);
  withBox.afterLevel("global.1.9", 2, 950);
  ASSERT_TRUE(runUntil([&] { return box.isShown(); }));
  EXPECT_EQ(box.shownRank(), (game::BestRank{1, "worldwide"}));
  EXPECT_EQ(queue->size(), 1u) << "the post waits for its retry";
}

}  // namespace

namespace {

// A rank box hidden for the share screen comes back as it was when the screen is left.
using RankBoxAgainTest = RankAfterPostTest;

TEST_F(RankBoxAgainTest, aHiddenBoxComesBackWithTheAnswerItHadWithoutAskingAgain) {
  bool posted = false;
  client->submitScore("global.1.5", "900", {}, [&](const auto&) { posted = true; });
  ASSERT_TRUE(runUntil([&] { return posted; }));
  withBox.afterLevel("global.1.5", 2, 900);
  ASSERT_TRUE(runUntil([&] { return box.isShown(); }));
  const auto shown = box.shownRank();
  withBox.hideRankbox();
  const auto asked = service.requestLines().size();

  // The box is back right after the call, without a round in between: the answer was kept when it
  // was hidden.
  EXPECT_EQ(withBox.showRankboxAgain(), 0);
  EXPECT_TRUE(box.isShown());
  EXPECT_EQ(box.shownRank(), shown);
  runUntil([] { return false; }, 3);
  EXPECT_EQ(service.requestLines().size(), asked);
}

TEST_F(RankBoxAgainTest, aBoxHiddenBeforeItsAnswerShowsOnceTheAnswerComes) {
  hiddenWhileItsPostIsOnItsWay("global.1.8", 800);
  ASSERT_FALSE(box.isShown());

  // The ranks were not asked while the box was hidden, so this call has to bring about the
  // request.
  withBox.showRankboxAgain();
  ASSERT_TRUE(runUntil([&] { return box.isShown(); }));
  EXPECT_EQ(box.shownRank(), (game::BestRank{1, "worldwide"}));
}

TEST_F(RankBoxAgainTest, nothingComesBackBeforeAnyBoxAfterACloseOrWhenTheBoardHadNoRank) {
  bool posted = false;
  client->submitScore("global.1.5", "900", {}, [&](const auto&) { posted = true; });
  ASSERT_TRUE(runUntil([&] { return posted; }));
  struct Case {
    const char* what;
    std::function<void()> before;
  };
  // The cases share one box and run in this order. Hiding keeps what is needed for a return while
  // closing forgets it, even when the answer is still to come. In the last case the box is hidden
  // and not closed, but there was no rank to keep.
  const Case cases[] = {
      {"no box yet", [] {}},
      {"closed once shown",
       [&] {
         withBox.afterLevel("global.1.5", 2, 900);
         ASSERT_TRUE(runUntil([&] { return box.isShown(); }));
         withBox.closeRankbox();
       }},
      {"closed before its answer",
       [&] {
         withBox.afterLevel("global.1.5", 2, 900);
         withBox.closeRankbox();
       }},
      {"no place on the board",
       [&] {
         testing_support::LogCapture log;
         withBox.afterLevel("global.1.6", 2, 900);
         ASSERT_TRUE(runUntil([&] { return log.countContaining("no rank on this board yet") > 0; }));
         withBox.hideRankbox();
       }},
  };
  for (const auto& c : cases) {
    c.before();
    runUntil([] { return false; }, 3);  // what the case sent has landed
    const auto asked = service.requestLines().size();
    // 0 says that the plug-in has a rank box to work with, not that a box was brought back.
    EXPECT_EQ(withBox.showRankboxAgain(), 0) << c.what;
    runUntil([] { return false; }, 3);
    EXPECT_FALSE(box.isShown()) << c.what;
    EXPECT_EQ(service.requestLines().size(), asked) << c.what;
  }
  EXPECT_EQ(plugin->showRankboxAgain(), game::PLUGIN_ABSENT) << "without a rank box";
}

}  // namespace
