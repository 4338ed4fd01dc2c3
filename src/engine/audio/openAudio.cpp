/*
 * Creates the backend for an App; when MixerAudio::open answers null, as it also does while
 * another device backend is open, the silent one takes its place.
 */
#include "engine/audio/openAudio.hpp"

#include "engine/app/app.hpp"
#include "engine/audio/mixerAudio.hpp"
#include "engine/audio/recordingAudio.hpp"

namespace engine {

std::unique_ptr<Audio> openAudio(App& app) {
  if (app.isHeadless()) return std::make_unique<RecordingAudio>(app);
  return openDeviceAudio(app);
}

std::unique_ptr<Audio> openDeviceAudio(App& app) {
  if (auto device = MixerAudio::open(app)) return device;
  return std::make_unique<RecordingAudio>(app, RecordingAudio::Mode::SILENT);
}

}  // namespace engine
