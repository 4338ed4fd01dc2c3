/*
 * Simulates playback on the App's clock instead of making sound. startPlay works out when a play
 * will end from the lengths given to setLength, fades are kept as ramps evaluated on demand, and
 * update, run as a frame service, reports the plays that are due through playEnded. Recording mode
 * also appends the requests to a list, stamped with the tick time; silent mode runs the same plays
 * without it.
 */
#include "engine/audio/recordingAudio.hpp"

#include "engine/app/app.hpp"
#include "engine/core/log.hpp"

#include <algorithm>

namespace engine {
namespace {

// A play due to end on a tick boundary ends on that tick despite rounding of the tick times.
constexpr double DUE_TOLERANCE_MS = 1e-6;

}  // namespace

RecordingAudio::RecordingAudio(App& app, Mode mode) : Audio(app), mode(mode) {
  app.addFrameService(FrameStep::INPUT, lifetime.ownerId(), [this] { update(); });
}

std::string_view RecordingAudio::backendName() const {
  return mode == Mode::RECORDING ? "recording" : "silent";
}

void RecordingAudio::setLength(std::string_view name, double ms) {
  // Read when a play starts, so a new length does not move the end of one already running.
  lengths.insert_or_assign(std::string(name), std::max(0.0, ms));
}

double RecordingAudio::now() const { return app.now(); }

void RecordingAudio::record(AudioRequest request) {
  if (mode != Mode::RECORDING) return;
  request.timeMs = now();
  log.push_back(std::move(request));
}

float RecordingAudio::Ramp::at(double nowMs) const {
  // A ramp without length, like the default one, is at its target at once; this also keeps the
  // division below from dividing by zero.
  if (lengthMs <= 0 || nowMs >= startMs + lengthMs) return to;
  // A fade from 0 to 1 over 1000 ms is at 0.25 after 250 ms.
  const double t = std::max(0.0, nowMs - startMs) / lengthMs;
  return static_cast<float>(from + (to - from) * t);
}

float RecordingAudio::heardVolume(int channel) const {
  if (!isPlaying(channel)) return 0;
  return volume(channel) * plays[channel - 1].fade.at(now());
}

bool RecordingAudio::loadData(Sound, const Loaded& what, const std::filesystem::path& file) {
  record({.action = what.isStream ? "loadStream" : "loadSound", .sound = what.name});
  std::error_code error;
  if (std::filesystem::is_regular_file(file, error)) return true;
  log::warn("sound '{}' not found", what.name);
  return false;
}

bool RecordingAudio::startPlay(int channel, Sound sound, const PlayOptions& options,
                               std::uint64_t playId) {
  const std::string_view name = nameOf(sound);
  record({.action = "play", .channel = channel, .sound = std::string(name), .loops = options.loops,
          .ms = options.fadeInMs});
  const auto length = lengths.find(name);
  const double once = length != lengths.end() ? length->second : 0;
  Play& p = plays[channel - 1];
  p.id = playId;
  // A 200 ms sound with loops 2 ends after 600 ms; an endless one does not come due unless a
  // fade-out sets an end.
  p.endMs = options.loops == LOOP_FOREVER ? std::numeric_limits<double>::infinity()
                                          : now() + once * (options.loops + 1);
  p.fade = options.fadeInMs > 0 ? Ramp{now(), options.fadeInMs, 0, 1} : Ramp{};
  return true;
}

void RecordingAudio::haltPlay(int channel) {
  record({.action = "stop", .channel = channel});
  plays[channel - 1] = Play{};
}

void RecordingAudio::startFadeOut(int channel, double timeMs) {
  record({.action = "fadeOut", .channel = channel, .ms = timeMs});
  Play& p = plays[channel - 1];
  // Starts from the level reached so far, so fading out during a fade-in makes no jump.
  p.fade = Ramp{now(), timeMs, p.fade.at(now()), 0};
  // A sound that would end before the fade does keeps its earlier end.
  p.endMs = std::min(p.endMs, now() + timeMs);
}

void RecordingAudio::applyVolume(int channel, float volume) {
  record({.action = "setVolume", .channel = channel, .volume = volume});
}

void RecordingAudio::update() {
  for (int channel = 1; channel <= CHANNELS; ++channel) {
    Play& p = plays[channel - 1];
    if (p.id == 0 || now() + DUE_TOLERANCE_MS < p.endMs) continue;
    const std::uint64_t id = p.id;
    // Cleared before the report, since the callback may start a new play on this very channel.
    p = Play{};
    playEnded(channel, id);
  }
}

}  // namespace engine
