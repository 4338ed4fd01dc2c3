/*
 * Wires the game's modules together, then reads the build settings, connects the score service and
 * registers the kinds. Storage stays closed until openStorage is called.
 */
#include "core/context.hpp"

#include "engine/audio/openAudio.hpp"
#include "engine/core/log.hpp"
#include "engine/files/folders.hpp"
#include "triggerables/triggerableKinds.hpp"

#include <ctime>

namespace game {

// Several members receive *this while those declared after them do not exist yet, so their
// constructors must not use later members. The clock is given wall time in whole seconds and the
// app's own running time.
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
      modalDialogs(tools),
      audio(engine::openAudio(app)),
      soundHandler(app, *audio, databaseHelper),
      googleAPIHelper(gameConfiguration, nativeLibraries),
      nativeHelper(nativeLibraries, googleAPIHelper, gameConfiguration.settings),
      draggableHandler(*this),
      levelLoader(*this),
      scoreController(*this),
      pathWriter(*this),
      play(*this) {
  // Must come before the connection below, which is given these settings.
  gameConfiguration.settings = BuildSettings::read();
  // Assigned here rather than in the initializer list because it needs the device id from
  // nativeHelper, which is declared after it.
  online = connectScoreService(app, gameConfiguration.settings, keyValueStorage, nativeLibraries,
                               nativeHelper.getDeviceId(),
                               [this] { return static_cast<double>(clock.getPreciseTimeStamp()); });
  registerBlockKinds(kinds);
  registerTriggerableKinds(kinds);
}

bool Context::openStorage(const std::filesystem::path& documentsFolder) {
  return databaseHelper.open(documentsFolder);
}

bool Context::openStorage() {
  const auto folder = engine::files::documentsFolder();
  // With no documents folder nothing is opened; the reason is logged.
  if (!folder) {
    engine::log::error("storage: {}", folder.error());
    return false;
  }
  return openStorage(*folder);
}

Context::~Context() { app.scenes().removeAll(); }

}  // namespace game
