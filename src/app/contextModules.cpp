// The composition root of the context (core/context.hpp): builds the modules above core in the
// order they depend on each other and binds the context's names to them.
#include "core/context.hpp"

#include "blocks/blockIndex.hpp"
#include "blocks/kindRegistry.hpp"
#include "blocks/playPorts.hpp"
#include "engine/audio/openAudio.hpp"
#include "engine/core/log.hpp"
#include "engine/files/folders.hpp"
#include "online/cloudScoreSynchroniser.hpp"
#include "online/googleAPIHelper.hpp"
#include "online/nativeHelper.hpp"
#include "online/onlineServices.hpp"
#include "play/draggableHandler.hpp"
#include "play/levelLoader.hpp"
#include "play/pathWriter.hpp"
#include "play/playBindings.hpp"
#include "play/scoreController.hpp"
#include "plugins/nativeLibraries.hpp"
#include "screens/maxScores.hpp"
#include "screens/modalDialogs.hpp"
#include "screens/soundHandler.hpp"
#include "triggerables/triggerableKinds.hpp"

#include <ctime>

namespace game {

// Members are built in the order they are declared here, whatever the order of the initialiser
// list, and destroyed in reverse. A module must therefore stand below those it is given:
// nativeHelper takes nativeLibraries and googleAPIHelper, and play takes five of the members above
// it.
struct Context::Modules {
  explicit Modules(Context& context)
      : modalDialogs(context.tools),
        soundHandler(context.app, *context.audio, context.databaseHelper),
        googleAPIHelper(context.gameConfiguration, nativeLibraries),
        nativeHelper(nativeLibraries, googleAPIHelper, context.gameConfiguration.settings),
        draggableHandler(context),
        levelLoader(context),
        scoreController(context),
        pathWriter(context),
        cloudScoreSynchroniser(context.databaseHelper, context.keyValueStorage, nativeLibraries, context.app.runtime(),
                               [this](const std::string& levelId) { return levelMaxScoreOf(kinds, levelId); }),
        play(context, {levelLoader, draggableHandler, scoreController, pathWriter, playPorts}) {}

  BlockIndex blockIndex;
  // Still empty while the modules are built, since Context's constructor registers the kinds at
  // its end. The lambda given to cloudScoreSynchroniser captures this and looks in kinds when
  // called, so it finds what was registered later.
  KindRegistry kinds;
  ModalDialogs modalDialogs;
  SoundHandler soundHandler;
  NativeLibraries nativeLibraries;
  GoogleAPIHelper googleAPIHelper;
  NativeHelper nativeHelper;
  DraggableHandler draggableHandler;
  LevelLoader levelLoader;
  ScoreController scoreController;
  PathWriter pathWriter;
  LoaderQueries loaderQueries{levelLoader};
  // Points at loaderQueries just above, which has to be built first and outlive it. The controller
  // port starts out null.
  PlayPorts playPorts{.controller = nullptr, .level = &loaderQueries};
  CloudScoreSynchroniser cloudScoreSynchroniser;
  Play play;  // last: the game controller on the modules above
};

// The modules receive this context half built: tools, audio and the database are ready, but the
// references from blockIndex to play are bound only once Modules is complete. A module's
// constructor must not go through those references, nor count on the settings, which are read in
// the body below.
Context::Context(engine::App& app)
    : app(app),
      clock(PreciseClock([] { return static_cast<std::int64_t>(std::time(nullptr)); },
                         [&app] { return app.now(); })),
      physics(app),
      postponnedEvent(app.runtime()),
      spriteLoader(app.runtime()),
      keyValueStorage(app.runtime()),
      databaseHelper(keyValueStorage, app.runtime(), clock),
      tools(app, physics, spriteLoader, postponnedEvent),
      alerts(app),
      ratingPrompt(databaseHelper, alerts),
      audio(engine::openAudio(app)),
      modules(std::make_unique<Modules>(*this)),
      blockIndex(modules->blockIndex),
      kinds(modules->kinds),
      modalDialogs(modules->modalDialogs),
      soundHandler(modules->soundHandler),
      nativeLibraries(modules->nativeLibraries),
      googleAPIHelper(modules->googleAPIHelper),
      nativeHelper(modules->nativeHelper),
      draggableHandler(modules->draggableHandler),
      levelLoader(modules->levelLoader),
      scoreController(modules->scoreController),
      pathWriter(modules->pathWriter),
      loaderQueries(modules->loaderQueries),
      playPorts(modules->playPorts),
      cloudScoreSynchroniser(modules->cloudScoreSynchroniser),
      play(modules->play) {
  gameConfiguration.settings = BuildSettings::read();
  // Waits for the constructor's body because it needs both the settings just read and the device
  // id from nativeHelper, one of the modules.
  online = connectScoreService(app, gameConfiguration.settings, keyValueStorage, nativeLibraries,
                               nativeHelper.getDeviceId(),
                               [this] { return static_cast<double>(clock.getPreciseTimeStamp()); });
  registerBlockKinds(kinds);
  registerTriggerableKinds(kinds);
}

bool Context::openStorage(const std::filesystem::path& documentsFolder) {
  return databaseHelper.open(documentsFolder);
}

// False has two causes: no documents folder, which is logged here, or a database that did not open
// in the overload above.
bool Context::openStorage() {
  const auto folder = engine::files::documentsFolder();
  if (!folder) {
    engine::log::error("storage: {}", folder.error());
    return false;
  }
  return openStorage(*folder);
}

// The scenes first, then the modules above core while the services they use still stand.
Context::~Context() {
  app.scenes().removeAll();
  // From here on the references such as levelLoader name destroyed objects, so no member destroyed
  // after this may use them.
  modules.reset();
}

}  // namespace game
