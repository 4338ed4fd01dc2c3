/*
 * Keeps the book of sounds and channels and leaves the actual playing to a backend's virtual
 * methods. play stops the channel's old play, books the new one under a fresh playId and calls
 * startPlay. A play ends through stop or when the backend calls playEnded with that id; both meet
 * in finish, which frees the channel and delivers the callback. Sound ids and channel numbers
 * start at 1, so their tables are indexed with one less.
 */
#include "engine/audio/audio.hpp"

#include "engine/app/app.hpp"
#include "engine/core/log.hpp"
#include "engine/files/folders.hpp"

#include <algorithm>

namespace engine {

Audio::Audio(App& app) : app(app) {}

std::optional<Sound> Audio::loadSound(std::string_view name) { return load(name, false); }
std::optional<Sound> Audio::loadStream(std::string_view name) { return load(name, true); }

std::optional<Sound> Audio::load(std::string_view name, bool stream) {
  // An effect and a stream of the same name are separate entries, so one file can be loaded both
  // ways.
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    if (sounds[i].name == name && sounds[i].isStream == stream)
      return Sound{static_cast<std::uint32_t>(i + 1)};
  }
  const auto file = files::resourcePath(name);
  // The id is the place the entry will take: with two sounds loaded it is 3. A failed load adds
  // nothing, so the next new sound tries that id again.
  const Sound sound{static_cast<std::uint32_t>(sounds.size() + 1)};
  const Loaded what{std::string(name), stream};
  if (!file) {
    log::warn("sound '{}': not a resource name", name);
    return std::nullopt;
  }
  if (!loadData(sound, what, *file)) return std::nullopt;
  sounds.push_back(what);
  return sound;
}

std::string_view Audio::nameOf(Sound sound) const {
  if (sound.id == 0 || sound.id > sounds.size()) return {};
  return sounds[sound.id - 1].name;
}

bool Audio::checkChannel(int channel, std::string_view what) const {
  if (isValidChannel(channel)) return true;
  log::warn("audio {}: no channel {}", what, channel);
  return false;
}

int Audio::play(Sound sound, PlayOptions options) {
  if (sound.id == 0 || sound.id > sounds.size()) {
    log::warn("audio play: unknown sound {}", sound.id);
    return 0;
  }
  const int channel = options.channel != 0 ? options.channel : findFreeChannel();
  if (channel == 0) {
    log::warn("audio play '{}': no free channel", nameOf(sound));
    return 0;
  }
  if (!checkChannel(channel, "play")) return 0;
  if (options.loops < LOOP_FOREVER) options.loops = 0;
  // Ends the old play before its entry is overwritten, so its callback is still posted, as not
  // completed.
  stop(channel);
  Channel& c = channels[channel - 1];
  c.busy = true;
  c.fadingOut = false;
  c.playId = ++lastPlayId;
  c.sound = sound;
  c.owner = options.owner;
  c.onComplete = options.onComplete;
  if (!startPlay(channel, sound, options, c.playId)) {
    // A failed start drops the callback uncalled and keeps the channel's volume.
    c = Channel{.volume = c.volume};
    log::warn("audio play '{}' on channel {} failed", nameOf(sound), channel);
    return 0;
  }
  return channel;
}

void Audio::stop(int channel) {
  if (!checkChannel(channel, "stop") || !channels[channel - 1].busy) return;
  // The book is cleared first, so an end the backend reports because of the halt no longer matches
  // a play.
  finish(channel, false, false);
  haltPlay(channel);
}

void Audio::fadeOut(int channel, double timeMs) {
  if (!checkChannel(channel, "fadeOut") || !channels[channel - 1].busy) return;
  if (timeMs <= 0) {
    stop(channel);
    return;
  }
  // The channel stays busy until the backend reports the end; the flag makes that end count as not
  // completed.
  channels[channel - 1].fadingOut = true;
  startFadeOut(channel, timeMs);
}

void Audio::setVolume(int channel, float value) {
  if (!checkChannel(channel, "setVolume")) return;
  channels[channel - 1].volume = std::clamp(value, 0.f, 1.f);
  applyVolume(channel, channels[channel - 1].volume);
}

float Audio::volume(int channel) const {
  return isValidChannel(channel) ? channels[channel - 1].volume : 0;
}

void Audio::reserveChannels(int count) { reserved = std::clamp(count, 0, CHANNELS); }

int Audio::findFreeChannel() const {
  // With 4 channels reserved the search starts at 5; with all 32 reserved it finds none and the
  // answer is 0.
  for (int channel = reserved + 1; channel <= CHANNELS; ++channel) {
    if (!channels[channel - 1].busy) return channel;
  }
  return 0;
}

bool Audio::isPlaying(int channel) const {
  return isValidChannel(channel) && channels[channel - 1].busy;
}

void Audio::playEnded(int channel, std::uint64_t playId) {
  if (!isValidChannel(channel)) return;
  const Channel& c = channels[channel - 1];
  // A report about a play that was stopped or replaced meanwhile is stale.
  if (!c.busy || c.playId != playId) return;
  finish(channel, !c.fadingOut, true);
}

void Audio::finish(int channel, bool completed, bool now) {
  Channel& c = channels[channel - 1];
  const PlayEnded ended{channel, c.sound, completed};
  // The callback is taken out and the channel freed before it runs, so a play it starts on this
  // same channel is not wiped afterwards.
  auto callback = std::move(c.onComplete);
  const OwnerId owner = c.owner;
  c = Channel{.volume = c.volume};
  if (!callback) return;
  if (!now) {
    // Never inside the caller's own request: a callback may well play again.
    app.post(owner, [callback = std::move(callback), ended] { callback(ended); });
  } else if (Owner::isAlive(owner)) {
    callback(ended);
  }
}

}  // namespace engine
