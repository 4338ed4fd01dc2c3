/*
 * Brings the game up in one pass, then stays alive to answer what arrives during the run. run()
 * registers the scenes and opens the save file before anything reads the database, and stops there
 * if that fails; plug-ins, listeners, sound settings and the first scene follow. From then on
 * system events drive the remote-configuration poll, which shares configCheckTimer, lastFetchMs
 * and suspended, while a deep link is turned into a selected world or level and a scene change.
 * Timers and listeners are registered under ownerId(), which ties them to this object.
 */
#include "app/startup.hpp"

#include "app/sceneCatalogue.hpp"
#include "core/context.hpp"
#include "core/deepLink.hpp"
#include "core/levelIds.hpp"
#include "engine/core/log.hpp"
#include "engine/files/folders.hpp"
#include "engine/system/statusBar.hpp"
#include "online/cloudScoreStorage.hpp"
#include "online/nativeHelper.hpp"
#include "online/onlineServices.hpp"
#include "online/player.hpp"
#include "play/levelScene.hpp"
#include "plugins/nativeLibraries.hpp"
#include "screens/levelSelectionScene.hpp"
#include "screens/soundHandler.hpp"
#include "screens/testScene.hpp"
#include "screens/worldSelectionScene.hpp"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>

namespace game {
namespace {

constexpr double ALERT_DELAY_MS = 1000;
constexpr double WEB_VIEW_HIDE_DELAY_MS = 1;
constexpr double DEEP_LINK_FADE_MS = 400;
constexpr double WORLD_SELECTION_CROSS_FADE_MS = 120;
constexpr int START_VOLUME = 5;
constexpr std::size_t WORLD_BOARD_ID_LENGTH = 8;  // "global." and one digit
// Writes the save file could not take are tried again this often, between frames.
constexpr double SAVE_RETRY_MS = 2000;

// One switch of the answer: absent or null reads as nothing; a value that is no flag spoils it.
bool readSwitch(const nlohmann::json& answer, const char* field, std::optional<bool>& into) {
  // The result tells whether the answer is still usable, not whether the switch was there: a
  // missing field returns true and leaves `into` empty, while a number or a text returns false.
  const auto it = answer.find(field);
  if (it == answer.end() || it->is_null()) return true;
  if (!it->is_boolean()) return false;
  into = it->get<bool>();
  return true;
}

// Null is no answer; a malformed one changes nothing either.
std::optional<RemoteConfiguration> readRemoteConfiguration(const nlohmann::json& answer) {
  if (answer.is_null()) return std::nullopt;
  RemoteConfiguration remote;
  // One bad switch drops the whole answer. The values are gathered in a local first, so
  // {"showBanner": false, "showInterstitial": 1} does not turn the banner off either.
  if (!answer.is_object() || !readSwitch(answer, "showBanner", remote.showBanner) ||
      !readSwitch(answer, "showInterstitial", remote.showInterstitial) ||
      !readSwitch(answer, "scoreflexEnabled", remote.scoreflexEnabled)) {
    engine::log::warn("remote configuration: malformed answer ignored");
    return std::nullopt;
  }
  return remote;
}

}  // namespace

Startup::Startup(Context& context, std::function<double()> wallClock)
    : context(context), wallClockMs(std::move(wallClock)) {
  // An empty function counts as no clock given. The default has an arbitrary starting point, so
  // its readings are good for differences, not for dates.
  if (!wallClockMs) {
    wallClockMs = [] {
      return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
  }
}

// The storage outlives the start-up and may not tell the player through it any more.
Startup::~Startup() { context.keyValueStorage.onUnsaved({}); }

bool Startup::run(const StartOptions& options) {
  auto& app = context.app;
  auto& plugins = context.nativeLibraries;
  auto& database = context.databaseHelper;
  const auto& settings = context.gameConfiguration.settings;

  registerScenes(app.scenes(), context);
  // The handler captures this object, which is why the destructor puts an empty one in its place.
  context.keyValueStorage.onUnsaved([this] {
    context.alerts.show({"Progress not saved",
                         "Your progress could not be saved yet. The game keeps it and saves it as soon as it can.",
                         {"Ok"}},
                        ownerId(), {});
  });
  // The configuration, the sound handler's listeners, the touch mirror, the plug-in table and
  // its wrappers came up with the context; the save file opens and migrates here, before any read.
  const bool opened = options.documentsFolder ? context.openStorage(*options.documentsFolder)
                                              : context.openStorage();
  if (!opened) {
    engine::log::error("start-up: the save file cannot be opened");
    return false;
  }
  // Armed after the storage has opened, so a failed start leaves no retry running.
  app.timers().performWithDelay(ownerId(), SAVE_RETRY_MS, [this] { context.keyValueStorage.retryUnsaved(); },
                                engine::REPEAT_FOREVER);
  if (context.online) startOnlinePlayer(options);
  plugins.adutils->startChartboostSession(settings.chartboostAppId, settings.chartboostSignature, "default");
  // Listening begins before the plug-in is initialised and asked for notifications, so that a link
  // announced from there on finds its handler.
  app.runtime().addListener("scoreflexPlayLevel", ownerId(), [this](const engine::Event& e) {
    onScoreflexPlayLevel(e);
    return false;
  });
  plugins.scoreflex->initialize(settings.clientId, settings.clientSecret);
  plugins.scoreflex->registerForPushNotification();
  plugins.scoreflex->checkNotification();
  // Before the engine reports the start, so that the first pull comes with that report.
  if (context.online && context.gameConfiguration.enableScoreflex) context.online->cloudStorage().start();
  if (database.isSoundMuted()) context.soundHandler.mute();
  configCheckTimer = {};
  // Unbuffered output appears at once and is not lost in a buffer if the program ends abruptly.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  app.runtime().addListener("system", ownerId(), [this](const engine::Event& e) {
    onSystemEvent(e);
    return false;
  });
  engine::system::setStatusBar(engine::system::StatusBarMode::HIDDEN);
  context.soundHandler.loadGameMode();
  database.setMusicVolume(START_VOLUME);
  database.setSoundVolume(START_VOLUME);
  // Comes last because the choice of scene reads the database, and a scene may rely on the
  // plug-ins and volumes set up above.
  openFirstScene(options.debugLevel);
  return true;
}

void Startup::startOnlinePlayer(const StartOptions& options) {
  AvatarFolders folders;
  if (options.documentsFolder) {
    folders.documents = *options.documentsFolder;
  } else if (const auto documents = engine::files::documentsFolder()) {
    // Without a documents folder the path stays empty and the start goes on; the same holds for
    // the temporary folder below, which also leaves a warning.
    folders.documents = *documents;
  }
  if (const auto temporary = engine::files::temporaryFolder()) {
    folders.temporary = *temporary;
  } else {
    engine::log::warn("start-up: no temporary folder ({}); other players' avatars are not shown", temporary.error());
  }
  context.online->player().start(std::move(folders));
}

void Startup::openFirstScene(std::optional<std::string> debugLevel) {
  auto& scenes = context.app.scenes();
  const int debug = context.gameConfiguration.settings.debug;
  // Setting 2 wins over a level asked for in the start options.
  if (debug == 2) {
    scenes.gotoScene(TestScene::NAME);
    return;
  }
  // Setting 1 supplies its level as a fallback, so a level given in the options keeps priority.
  // The parameter is taken by value to be filled in here.
  if (debug == 1 && !debugLevel) debugLevel = std::string(GameConfiguration::DEBUG_LEVEL);
  if (debugLevel) {
    const auto world = getWorldNumber(*debugLevel);
    // Both tests are needed: the world number is stored below, and an id can have a readable form
    // without being in the catalogue. A rejected id falls through to the normal first scene.
    if (!world || !isCatalogueLevelId(*debugLevel)) {
      engine::log::warn("start-up: '{}' is no level of the game", *debugLevel);
    } else if (!scenes.hasScene(LevelScene::NAME)) {
      engine::log::warn("start-up: the level scene is not available yet; opening the first scene");
    } else {
      auto& runtime = context.gameConfiguration.runtimeConfiguration;
      // World and level are stored before the scene change, so that the level scene finds them
      // when it is opened.
      runtime.setSelectedWorld(*world);
      runtime.currentLevel = *debugLevel;
      scenes.gotoScene(LevelScene::NAME);
      return;
    }
  }
  scenes.gotoScene(firstSceneName(context.databaseHelper));
}

void Startup::checkConfigurationValue() {
  const std::string path = "/storage/" + context.gameConfiguration.settings.gameId + "/config";
  context.nativeLibraries.scoreflex->api("get", path, nlohmann::json::object(), ownerId(),
                                         [this](const nlohmann::json& answer) { onRemoteConfiguration(answer); });
  // The time is that of the request, not of the answer. A fetch that fails or stays unanswered
  // therefore also waits the full interval before the next one.
  lastFetchMs = wallClockMs();
  armConfigurationPoll(GameConfiguration::CONFIG_CHECK_INTERVAL);
}

void Startup::armConfigurationPoll(double delayMs) {
  // Only one poll runs, however the fetches and resumes come.
  auto& timers = context.app.timers();
  // The old timer has to go before its id is overwritten; otherwise it would still fire and start
  // a second chain of fetches.
  timers.cancel(configCheckTimer);
  configCheckTimer = timers.performWithDelay(ownerId(), delayMs, [this] { checkConfigurationValue(); });
}

bool Startup::isPollArmed() const { return context.app.timers().isPending(configCheckTimer); }

void Startup::onRemoteConfiguration(const nlohmann::json& answer) {
  if (const auto remote = readRemoteConfiguration(answer)) {
    context.gameConfiguration.applyRemoteConfiguration(*remote);
  }
}

void Startup::onSystemEvent(const engine::Event& event) {
  const std::string type = event.getText("type");
  if (type == "applicationStart") {
    checkConfigurationValue();
  } else if (type == "applicationResume") {
    // The desktop resumes at every focus gain, the first one at start: only the end of a
    // suspension counts, and then only once the hour since the last fetch is over.
    if (!std::exchange(suspended, false)) return;
    // With an interval of 60 minutes, a return 50 minutes after the last fetch arms a timer for
    // the remaining 10, and a return after 70 fetches at once. Without an earlier fetch the full
    // interval is assumed, which also fetches at once.
    const double since = lastFetchMs ? wallClockMs() - *lastFetchMs : GameConfiguration::CONFIG_CHECK_INTERVAL;
    if (since >= GameConfiguration::CONFIG_CHECK_INTERVAL) {
      checkConfigurationValue();
    } else {
      armConfigurationPoll(GameConfiguration::CONFIG_CHECK_INTERVAL - since);
    }
  } else if (type == "applicationSuspend" || type == "applicationExit") {
    // Leaving cancels the poll; the flag is what lets the next resume arm it again. lastFetchMs is
    // kept, so the time away counts towards the interval.
    suspended = true;
    context.app.timers().cancel(configCheckTimer);
  }
}

void Startup::onScoreflexPlayLevel(const engine::Event& event) {
  if (!event.has("leaderboardId")) return;
  const std::string leaderboardId = event.getText("leaderboardId");
  const auto link = readLeaderboardLink(leaderboardId);
  if (!link) {
    // No board of the game is ever unlocked: eight characters read as a world, the rest as a level.
    engine::log::warn("deep link: a leaderboard id that is no board of the game");
    // The length decides the wording alone: "global.3" has 7 + 1 = 8 characters and is told about
    // a world, an id of any other length about a level.
    alertLocked(leaderboardId.size() == WORLD_BOARD_ID_LENGTH ? "You need to unlock this world first"
                                                               : "You need to unlock this level first");
    return;
  }
  auto& database = context.databaseHelper;
  auto& runtime = context.gameConfiguration.runtimeConfiguration;
  auto& scenes = context.app.scenes();
  switch (link->kind) {
    case LeaderboardLink::Kind::WORLD:
      // The lock is tested before anything is touched, so a refused link leaves the web view, the
      // selection and the scene as they were.
      if (!database.isWorldUnlocked(link->world)) {
        alertLocked("You need to unlock this world first");
        return;
      }
      hideWebViewSoon();
      context.app.runtime().dispatch(engine::Event("onMustClear"));
      runtime.setSelectedWorld(link->world);
      scenes.gotoScene(LevelSelectionScene::NAME, {engine::SceneEffect::FADE, DEEP_LINK_FADE_MS, {}});
      return;
    case LeaderboardLink::Kind::ALL_WORLDS:
      hideWebViewSoon();
      context.app.runtime().dispatch(engine::Event("onMustClear"));
      scenes.gotoScene(WorldSelectionScene::NAME,
                       {engine::SceneEffect::CROSS_FADE, WORLD_SELECTION_CROSS_FADE_MS, {}});
      return;
    case LeaderboardLink::Kind::LEVEL:
      if (!database.isLevelUnlocked(link->levelId)) {
        alertLocked("You need to unlock this level first");
        return;
      }
      runtime.currentLevel = link->levelId;
      runtime.setSelectedWorld(link->world);
      // When the level scene is already showing, it is told of the change by an event instead of
      // being opened again. The selection above is stored first, so a listener that reads it
      // during the dispatch sees the new level.
      if (scenes.currentSceneName() == LevelScene::NAME) {
        engine::Event changing("changingLevel");
        changing.set("level", link->levelId).set("world", std::to_string(link->world));
        context.app.runtime().dispatch(changing);
        hideWebViewSoon();
      } else {
        hideWebViewSoon();
        scenes.gotoScene(LevelScene::NAME, {engine::SceneEffect::FADE, DEEP_LINK_FADE_MS, {}});
      }
      return;
  }
}

void Startup::alertLocked(std::string message) {
  // The text is moved into the callback because it must outlive this call by the length of the
  // delay.
  context.app.timers().performWithDelay(ownerId(), ALERT_DELAY_MS, [this, message = std::move(message)] {
    context.alerts.show({"Level locked", message, {"Ok"}}, ownerId(), {});
  });
}

void Startup::hideWebViewSoon() {
  context.app.timers().performWithDelay(ownerId(), WEB_VIEW_HIDE_DELAY_MS,
                                        [this] { context.nativeHelper.hideWebView(); });
}

}  // namespace game
