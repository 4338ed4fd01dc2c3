/*
 * Runs the real startup on a temporary save folder with scripted score and advertising plug-ins,
 * and checks what it leaves behind: saved rows, volumes, the first scene, the order of plug-in
 * calls, alerts, and the reactions to deep links, remote answers and suspension. Most fixture
 * tests call start(), which runs the boot and one tick. From there they act through runtime
 * events, stored plug-in callbacks and time moved by hand; the results gather in calls, heard and
 * alerts. The first-scene test builds its own app for each case.
 */
#include "app/sceneCatalogue.hpp"
#include "app/startup.hpp"
#include "core/context.hpp"
#include "engine/audio/recordingAudio.hpp"
#include "play/levelScene.hpp"
#include "screens/levelSelectionScene.hpp"
#include "screens/mainScene.hpp"
#include "screens/worldSelectionScene.hpp"

#include "plugins/nativeLibraries.hpp"
#include "screens/soundHandler.hpp"
#include "support/heldLock.hpp"
#include "support/logCapture.hpp"
#include "support/tempFolder.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Stands in for the score service's plug-in: records the calls and keeps the callbacks, so a
// test can answer them.
struct ScriptedScoreService : game::ScoreServicePlugin {
  explicit ScriptedScoreService(std::vector<std::string>& calls) : calls(calls) {}
  int initialize(std::string_view, std::string_view) override { return record("initialize"); }
  int registerForPushNotification() override { return record("registerForPushNotification"); }
  int checkNotification() override { return record("checkNotification"); }
  int api(std::string_view method, std::string_view path, const json&, engine::OwnerId,
          game::PluginCallback callback) override {
    // Kept unanswered until answer() calls it; a callback stays in the list and can be answered
    // more than once.
    callbacks.push_back(std::move(callback));
    return record(std::string(method) + " " + std::string(path));
  }
  int record(std::string call) {
    calls.push_back(std::move(call));
    return 0;
  }
  std::vector<std::string>& calls;
  std::vector<game::PluginCallback> callbacks;
};

struct ScriptedAds : game::AdPlugin {
  explicit ScriptedAds(std::vector<std::string>& calls) : calls(calls) {}
  int startChartboostSession(std::string_view, std::string_view, std::string_view location) override {
    calls.push_back("startChartboostSession " + std::string(location));
    return 0;
  }
  std::vector<std::string>& calls;
};

class Stub : public engine::Scene {};

class startup : public ::testing::Test {
 protected:
  void SetUp() override {
    auto service = std::make_unique<ScriptedScoreService>(calls);
    // The context takes the ownership; this pointer stays usable as long as the plug-in is left in
    // place.
    scoreService = service.get();
    context.nativeLibraries.scoreflex = std::move(service);
    context.nativeLibraries.adutils = std::make_unique<ScriptedAds>(calls);
    context.gameConfiguration.settings.gameId = "abcdefgh12345678";
    for (const char* name : {"onMustClear", "changingLevel"}) {
      app.runtime().addListener(name, {}, [this](const engine::Event& e) {
        // Level and world are added when present, giving lines such as "changingLevel 1-7 1".
        heard.push_back(e.name + (e.has("level") ? " " + e.getText("level") + " " + e.getText("world") : ""));
        return false;
      });
    }
    context.alerts.setResponder([this](const engine::system::Alert& alert) {
      alerts.push_back(alert.title + ": " + alert.message);
      return 1;
    });
  }

  void start() {
    ASSERT_TRUE(boot.run({.documentsFolder = folder.path()}));
    // The scenes that the deep links open, until their real ones are registered.
    for (const char* name : {game::LevelScene::NAME, game::LevelSelectionScene::NAME, game::WorldSelectionScene::NAME}) {
      // A scene that is already registered is left alone; only missing names get the empty stub.
      if (!app.scenes().hasScene(name)) app.scenes().registerScene(name, [] { return std::make_unique<Stub>(); });
    }
    app.advance(1);
  }

  // Moves the wall clock and the app together. The app only knows whole ticks, so its share is
  // rounded up and may run a fraction of a tick ahead of wallMs.
  void advanceMs(double ms) {
    wallMs += ms;
    app.advance(static_cast<int>(std::ceil(ms / engine::TICK_MS)));
  }
  std::size_t fetches() const {
    std::size_t n = 0;
    for (const auto& call : calls) n += call == "get /storage/abcdefgh12345678/config";
    return n;
  }
  void link(const char* leaderboardId) {
    app.runtime().dispatch(engine::Event("scoreflexPlayLevel").set("leaderboardId", leaderboardId));
  }
  void answer(const json& remote) {
    ASSERT_FALSE(scoreService->callbacks.empty());
    scoreService->callbacks.back()(remote);
  }

  // The startup refers to the context, and that to the app, so they are declared in this order and
  // destroyed in the opposite one; the folder goes last.
  testing_support::TempFolder folder;
  engine::App app;
  game::Context context{app};
  double wallMs = 0;  // runs on while suspended, as a wall clock does
  game::Startup boot{context, [this] { return wallMs; }};
  ScriptedScoreService* scoreService = nullptr;
  std::vector<std::string> calls;
  std::vector<std::string> heard;
  std::vector<std::string> alerts;
};

TEST_F(startup, aFirstLaunchSeedsTheSaveFileAndRunsAtHalfVolume) {
  std::vector<double> musicVolumes, soundVolumes;
  // Listens before start(), since both announcements are made during it: first 8 for music and 4
  // for sound, then 5 for each, which the sound handler reports as 0.5.
  app.runtime().addListener("volumeChanged", {}, [&](const engine::Event& e) {
    if (e.has("musicVolume")) musicVolumes.push_back(e.getNumber("musicVolume"));
    if (e.has("soundVolume")) soundVolumes.push_back(e.getNumber("soundVolume"));
    return false;
  });
  start();

  std::map<std::string, std::string> rows;
  for (const auto& row : context.keyValueStorage.getDatas("%")) rows[row.key] = row.value;
  const std::map<std::string, std::string> firstLaunch = {
      {"world-islocked-1", "false"}, {"level-isLocked-1-1", "false"}, {"db-version", "1"},
      {"music-volume", "5"},         {"sound-volume", "5"}};
  // The whole map is compared, so an extra row fails the test too.
  EXPECT_EQ(rows, firstLaunch);
  EXPECT_EQ(musicVolumes, (std::vector<double>{8, 5}));
  EXPECT_EQ(soundVolumes, (std::vector<double>{4, 5}));
  EXPECT_FLOAT_EQ(context.soundHandler.musicVolume(), 0.5f);
  EXPECT_FLOAT_EQ(context.soundHandler.soundVolume(), 0.5f);
  EXPECT_FLOAT_EQ(context.audio->volume(game::SoundHandler::MUSIC_CHANNEL), 0.5f);

  EXPECT_EQ(app.scenes().currentSceneName(), "introScene");
  // The plug-ins in their order; the first fetch comes with the application-start event.
  EXPECT_EQ(calls, (std::vector<std::string>{"startChartboostSession default", "initialize",
                                             "registerForPushNotification", "checkNotification",
                                             "get /storage/abcdefgh12345678/config"}));
  EXPECT_TRUE(boot.isPollArmed());
}

// One App at a time: each case builds its own, outside the fixture.
TEST(startupFirstScene, theIntroductionUntilSeenAndTheDeveloperSwitchPicksTheTestScene) {
  struct Case {
    bool introSeen;
    int debug;
    const char* scene;
  };
  // The switch outranks the introduction: with debug 2 the test scene opens although the intro has
  // not been seen.
  constexpr Case CASES[] = {{false, 0, "introScene"}, {true, 0, "mainScene"}, {false, 2, "testScene"}};
  for (const Case& c : CASES) {
    testing_support::TempFolder save;
    engine::App fresh;
    game::Context game{fresh};
    game::Startup run{game};
    game.gameConfiguration.settings.debug = c.debug;
    if (c.introSeen) {
      // The storage is opened ahead of run() so that the intro can be marked as played; run() must
      // cope with a storage that is already open.
      ASSERT_TRUE(game.openStorage(save.path()));
      game.databaseHelper.setTutorialPlayed("intro");
    }
    ASSERT_TRUE(run.run({.documentsFolder = save.path()}));
    fresh.advance(1);
    EXPECT_EQ(fresh.scenes().currentSceneName(), c.scene) << c.debug << " " << c.introSeen;
  }
}

TEST_F(startup, aMutedPlayerHearsNoTitleMusic) {
  {
    // A save file from an earlier run, written by a separate storage. The braces end that storage
    // before start() opens the same folder.
    engine::EventDispatcher bus;
    game::KeyValueStorage storage(bus);
    ASSERT_TRUE(storage.initDb(folder.path()));
    storage.addOrUpdateData("db-version", 1);
    storage.addOrUpdateData("settings-soundMuted", true);
  }
  start();
  EXPECT_TRUE(context.soundHandler.isMuted());
  app.runtime().dispatch(engine::Event("playSound").set("sound", "mainTheme").set("isBackground", true));
  // The cast to a reference throws if another audio backend is in place, so the loop cannot pass
  // on the wrong object.
  const auto& audio = dynamic_cast<engine::RecordingAudio&>(*context.audio);
  for (const auto& request : audio.requests()) EXPECT_NE(request.action, "play");
}

TEST_F(startup, aSaveFileThatCannotOpenStopsTheStart) {
  const auto blocked = folder.write("notAFolder", "x");
  testing_support::LogCapture log;
  EXPECT_FALSE(boot.run({.documentsFolder = blocked}));
  // The plug-ins must not be started before the storage is open, so a failure here leaves no calls
  // and no scene.
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(app.scenes().currentSceneName(), "");
}

// Another program holding the save: the game starts, tells the player once, and writes the
// progress between frames once the file is free.
TEST_F(startup, aSaveHeldByAnotherProgramStartsAndIsWrittenOnceFree) {
  {
    // Creates the save file first, as the lock below reads its storage table.
    engine::EventDispatcher runtime;
    game::KeyValueStorage first{runtime};
    ASSERT_TRUE(first.initDb(folder.path()));
  }
  // An open transaction that has read the table: the game can still read the file, but its writes
  // are held up.
  testing_support::HeldLock holder(folder.path() / "data.db", "BEGIN; SELECT count(*) FROM storage");
  ASSERT_TRUE(holder.holding());
  start();
  EXPECT_EQ(app.scenes().currentSceneName(), "introScene");
  context.databaseHelper.unlockLevel("1-2");
  advanceMs(5000);
  EXPECT_TRUE(context.databaseHelper.isLevelUnlocked("1-2"));
  // Five seconds with the file held bring one alert, not several.
  EXPECT_EQ(alerts, (std::vector<std::string>{"Progress not saved: Your progress could not be saved yet. The game "
                                              "keeps it and saves it as soon as it can."}));
  EXPECT_TRUE(context.keyValueStorage.hasUnsaved());
  holder.release();
  advanceMs(2100);
  EXPECT_FALSE(context.keyValueStorage.hasUnsaved());
  engine::EventDispatcher runtime;
  // A second, read-only storage looks at the file itself; the game's own storage could also answer
  // from what it keeps in memory.
  game::KeyValueStorage reader{runtime};
  ASSERT_TRUE(reader.openReadOnly(folder.path()));
  EXPECT_EQ(reader.getData("level-isLocked-1-2"), "false");
  EXPECT_EQ(reader.getData("music-volume"), "5");
}

TEST_F(startup, theDebugStartOpensTheLevelScene) {
  ASSERT_TRUE(boot.run({.documentsFolder = folder.path(), .debugLevel = "2-7"}));
  EXPECT_EQ(app.scenes().currentSceneName(), "levelScene");
  EXPECT_EQ(context.gameConfiguration.runtimeConfiguration.currentLevel, "2-7");
  EXPECT_EQ(context.gameConfiguration.runtimeConfiguration.selectedWorld, 2);
}

// One row: a link, the state it meets, and what must follow. An empty optional means that the
// field must stay unset.
struct LinkCase {
  const char* id;
  bool unlocked;       // the world or level of the link is open
  bool fromLevelScene;
  std::vector<std::string> heard;
  const char* scene;   // where the link leads; "" for no change
  const char* alert;   // "" for none
  std::optional<int> selectedWorld;
  std::optional<std::string> currentLevel;
};

TEST_F(startup, deepLinksFollowTheirTable) {
  // Unlocks are for good, so the locked cases come first.
  const LinkCase cases[] = {
      {"global", false, false, {"onMustClear"}, game::WorldSelectionScene::NAME, "", {}, {}},
      {"global.3", false, false, {}, "", "Level locked: You need to unlock this world first", {}, {}},
      {"global.1.7", false, false, {}, "", "Level locked: You need to unlock this level first", {}, {}},
      {"global.3", true, false, {"onMustClear"}, game::LevelSelectionScene::NAME, "", 3, {}},
      {"global.1.7", true, false, {}, game::LevelScene::NAME, "", 1, "1-7"},
      {"global.1.7", true, true, {"changingLevel 1-7 1"}, "", "", 1, "1-7"},
  };
  start();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.id) + (c.unlocked ? " open" : " locked"));
    auto& runtime = context.gameConfiguration.runtimeConfiguration;
    // Cleared for each row, so a world or level chosen by an earlier link cannot satisfy a later
    // one.
    runtime = {};
    if (c.unlocked) {
      context.databaseHelper.unlockWorld(3);
      context.databaseHelper.unlockLevel("1-7");
    }
    // The level scene plays a level that has a file.
    if (c.fromLevelScene) runtime.currentLevel = "1-1";
    const std::string from = c.fromLevelScene ? game::LevelScene::NAME : game::MainScene::NAME;
    app.scenes().gotoScene(from);
    app.advance(1);
    ASSERT_EQ(app.scenes().currentSceneName(), from);
    heard.clear();
    alerts.clear();
    testing_support::LogCapture log;

    link(c.id);
    EXPECT_EQ(heard, c.heard);
    // A link that leads somewhere leaves this log line once, a tick after the event; a locked one,
    // which shows an alert, leaves none.
    const std::size_t hides = *c.alert ? 0 : 1;
    EXPECT_EQ(log.countContaining("no nativeTools returning"), 0u) << "never inside the handler";
    app.advance(1);
    EXPECT_EQ(log.countContaining("no nativeTools returning"), hides);
    // About 900 ms pass here and 200 more below, so the alert must fall between the two, around
    // the one-second mark.
    advanceMs(900);
    EXPECT_TRUE(alerts.empty()) << "the alert waits a second";
    advanceMs(200);
    EXPECT_EQ(alerts, *c.alert ? std::vector<std::string>{c.alert} : std::vector<std::string>{});
    EXPECT_EQ(app.scenes().currentSceneName(), *c.scene ? c.scene : from.c_str());
    EXPECT_EQ(runtime.selectedWorld, c.selectedWorld);
    EXPECT_EQ(runtime.currentLevel, c.currentLevel);
  }
}

TEST_F(startup, deepLinksThatNameNoBoardOfTheGameShowTheLockedAlert) {
  start();
  const std::pair<const char*, const char*> cases[] = {
      {"global.12", "Level locked: You need to unlock this level first"},
      {"global.7", "Level locked: You need to unlock this world first"},
      {"global.1.2/../../x", "Level locked: You need to unlock this level first"},
      {"", "Level locked: You need to unlock this level first"},
  };
  // The alert tells which kind of lock was assumed: global.7 is taken for a world, the others for
  // a level.
  for (const auto& [id, alert] : cases) {
    testing_support::LogCapture log;
    alerts.clear();
    link(id);
    advanceMs(1100);
    EXPECT_EQ(log.captured().size(), 1u) << id;
    EXPECT_TRUE(heard.empty()) << id;
    EXPECT_EQ(alerts, std::vector<std::string>{alert}) << id;
    EXPECT_EQ(app.scenes().currentSceneName(), game::firstSceneName(context.databaseHelper)) << id;
  }
  testing_support::LogCapture log;
  app.runtime().dispatch(engine::Event("scoreflexPlayLevel"));
  advanceMs(1100);
  EXPECT_TRUE(log.captured().empty()) << "an event without an id is ignored";
}

TEST_F(startup, remoteAnswersSwitchAdsOffForTheRunAndTheScoreServiceEitherWay) {
  start();
  auto& configuration = context.gameConfiguration;
  // The three answers go to the same stored callback and the state carries over: the banner
  // refused by the first stays off although the second allows it, while the score service goes
  // off, on and off again.
  answer({{"showBanner", false}, {"showInterstitial", true}, {"scoreflexEnabled", false}});
  EXPECT_EQ(configuration.showAdBanner, false);
  EXPECT_EQ(configuration.showAdInterstitial, true);
  EXPECT_FALSE(configuration.enableScoreflex);
  answer({{"showBanner", true}, {"showInterstitial", true}, {"scoreflexEnabled", true}});
  EXPECT_EQ(configuration.showAdBanner, false) << "an ad switch never comes back on";
  EXPECT_TRUE(configuration.enableScoreflex);
  answer({{"showInterstitial", false}});
  EXPECT_EQ(configuration.showAdInterstitial, false);
  EXPECT_FALSE(configuration.enableScoreflex) << "a missing field counts as off";
}

TEST_F(startup, absentOrMalformedRemoteAnswersChangeNothing) {
  start();
  struct Case {
    json answer;
    std::size_t logLines;
  };
  // null means no answer and is silent; the other rows are logged once. One bad field rejects the
  // whole answer: in the last row showBanner is a proper false, yet the banner stays on because
  // scoreflexEnabled is a number.
  const Case cases[] = {{nullptr, 0},
                        {json::array({false}), 1},
                        {"showBanner", 1},
                        {{{"showBanner", "no"}, {"scoreflexEnabled", false}}, 1},
                        {{{"showBanner", false}, {"scoreflexEnabled", 0}}, 1}};
  for (const auto& c : cases) {
    testing_support::LogCapture log;
    answer(c.answer);
    EXPECT_EQ(log.captured().size(), c.logLines) << c.answer.dump();
    EXPECT_EQ(context.gameConfiguration.showAdBanner, true) << c.answer.dump();
    EXPECT_TRUE(context.gameConfiguration.enableScoreflex) << c.answer.dump();
  }
}

TEST_F(startup, thePollRunsHourlyAndRestsWhileSuspended) {
  constexpr double HOUR = game::GameConfiguration::CONFIG_CHECK_INTERVAL;
  start();
  // The window's first focus gain comes right after the start: no second fetch.
  app.systemEvent("applicationResume");
  EXPECT_EQ(fetches(), 1u);
  advanceMs(HOUR);
  EXPECT_EQ(fetches(), 2u);

  app.systemEvent("applicationSuspend");
  EXPECT_FALSE(boot.isPollArmed());
  // Suspended for two intervals: no fetch comes, and the resume below makes up for them with one,
  // not two.
  advanceMs(2 * HOUR);
  EXPECT_EQ(fetches(), 2u);
  app.systemEvent("applicationResume");
  EXPECT_EQ(fetches(), 3u);
  // A resume without a suspend before it must not leave two polls running.
  app.systemEvent("applicationResume");
  EXPECT_EQ(fetches(), 3u);
  // One interval gives one fetch; a second poll left running would have made it five.
  advanceMs(HOUR + 100);
  EXPECT_EQ(fetches(), 4u);

  // Focus lost and found within the hour: no fetch, and the poll comes when the hour is over.
  advanceMs(HOUR / 4);
  app.systemEvent("applicationSuspend");
  // Only the wall clock moves, as the app gets no ticks while away.
  wallMs += HOUR / 4;
  app.systemEvent("applicationResume");
  EXPECT_EQ(fetches(), 4u);
  EXPECT_TRUE(boot.isPollArmed());
  // A quarter before, a quarter away and this wait make an hour less 100 ms, and no fetch has
  // come; the 200 ms after it bring one. The time away must therefore count, although the app did
  // not tick.
  advanceMs(HOUR / 2 - 100);
  EXPECT_EQ(fetches(), 4u);
  advanceMs(200);
  EXPECT_EQ(fetches(), 5u);
}

}  // namespace
