// The game's singletons, created with the App and reached through it: one Context per App, so
// a test that builds a fresh App and Context inherits no state or listener from the last one.
// The services of this folder and the engine are members; the modules above them (object kinds,
// screens, online, plug-ins, the play) are built by the composition root in app/ and named here
// only by declaration, so that every kind may include this header without the layers above it.
// Members are built in declaration order and end in reverse.
#pragma once

#include "core/databaseHelper.hpp"
#include "core/font.hpp"
#include "core/gameConfiguration.hpp"
#include "core/keyValueStorage.hpp"
#include "core/postponnedEvent.hpp"
#include "core/preciseClock.hpp"
#include "core/ratingPrompt.hpp"
#include "core/spriteLoader.hpp"
#include "core/tools.hpp"
#include "engine/app/app.hpp"
#include "engine/audio/audio.hpp"
#include "engine/physics/physics.hpp"
#include "engine/system/alerts.hpp"

#include <filesystem>
#include <memory>

namespace game {

class BlockIndex;
class CloudScoreSynchroniser;
class DraggableHandler;
class GoogleAPIHelper;
class KindRegistry;
class LevelLoader;
class LoaderQueries;
class ModalDialogs;
class NativeHelper;
class OnlineServices;
class PathWriter;
class Play;
class ScoreController;
class SoundHandler;
struct NativeLibraries;
struct PlayPorts;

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
  engine::system::Alerts alerts;
  RatingPrompt ratingPrompt;
  std::unique_ptr<engine::Audio> audio;  // recording when headless
  std::unique_ptr<OnlineServices> online;  // with a score service configured; outlives the plug-ins

 private:
  struct Modules;
  std::unique_ptr<Modules> modules;

 public:
  BlockIndex& blockIndex;
  KindRegistry& kinds;
  ModalDialogs& modalDialogs;
  SoundHandler& soundHandler;
  NativeLibraries& nativeLibraries;
  GoogleAPIHelper& googleAPIHelper;
  NativeHelper& nativeHelper;
  DraggableHandler& draggableHandler;
  LevelLoader& levelLoader;
  ScoreController& scoreController;
  PathWriter& pathWriter;
  LoaderQueries& loaderQueries;
  PlayPorts& playPorts;
  CloudScoreSynchroniser& cloudScoreSynchroniser;
  Play& play;  // the game controller on the modules above
};

}  // namespace game
