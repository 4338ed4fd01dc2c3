// The game's singletons, created with the App and reached through it: one Context per App, so
// a test that builds a fresh App and Context inherits no state or listener from the last one.
// Members are built in declaration order and end in reverse.
#pragma once

#include "blocks/blockIndex.hpp"
#include "blocks/kindRegistry.hpp"
#include "blocks/playPorts.hpp"
#include "core/databaseHelper.hpp"
#include "core/draggableHandler.hpp"
#include "core/font.hpp"
#include "core/gameConfiguration.hpp"
#include "core/keyValueStorage.hpp"
#include "core/levelLoader.hpp"
#include "core/pathWriter.hpp"
#include "core/playBindings.hpp"
#include "core/postponnedEvent.hpp"
#include "core/preciseClock.hpp"
#include "core/ratingPrompt.hpp"
#include "core/scoreController.hpp"
#include "core/spriteLoader.hpp"
#include "core/tools.hpp"
#include "engine/app/app.hpp"
#include "engine/audio/audio.hpp"
#include "engine/physics/physics.hpp"
#include "engine/system/alerts.hpp"
#include "online/googleAPIHelper.hpp"
#include "online/nativeHelper.hpp"
#include "online/cloudScoreSynchroniser.hpp"
#include "online/onlineServices.hpp"
#include "plugins/nativeLibraries.hpp"
#include "screens/maxScores.hpp"
#include "screens/modalDialogs.hpp"
#include "screens/soundHandler.hpp"

#include <filesystem>
#include <memory>

namespace game {

class Context {
 public:
  explicit Context(engine::App& app);
  // Ends the scenes first: they use the singletons below.
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // Opens the save file in the documents folder and brings it to the current version.
  bool openStorage(const std::filesystem::path& documentsFolder);
  // The same in the user's documents folder (or the one --data-dir gave).
  bool openStorage();

  engine::App& app;
  GameConfiguration gameConfiguration;
  PreciseClock clock;
  engine::Physics physics;
  PostponnedEvent postponnedEvent;
  SpriteLoader spriteLoader;
  FontCache fonts;
  KeyValueStorage keyValueStorage;
  DatabaseHelper databaseHelper;
  Tools tools;
  BlockIndex blockIndex;
  KindRegistry kinds;
  engine::system::Alerts alerts;
  RatingPrompt ratingPrompt;
  ModalDialogs modalDialogs;
  std::unique_ptr<engine::Audio> audio;  // recording when headless
  SoundHandler soundHandler;
  std::unique_ptr<OnlineServices> online;  // with a score service configured; outlives the plug-ins
  NativeLibraries nativeLibraries;
  GoogleAPIHelper googleAPIHelper;
  NativeHelper nativeHelper;
  DraggableHandler draggableHandler;
  LevelLoader levelLoader;
  ScoreController scoreController;
  PathWriter pathWriter;
  LoaderQueries loaderQueries{levelLoader};
  PlayPorts playPorts{.controller = nullptr, .level = &loaderQueries};
  CloudScoreSynchroniser cloudScoreSynchroniser{databaseHelper, keyValueStorage, nativeLibraries, app.runtime(),
                                                [this](const std::string& levelId) { return levelMaxScoreOf(kinds, levelId); }};
  Play play;  // last: the game controller on the modules above
};

}  // namespace game
