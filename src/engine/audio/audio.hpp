// The sound service: effects loaded whole, music streamed, on channels numbered from 1. The base
// keeps the channel book (plays, volumes, reserved channels, callbacks); backends start, stop and
// fade. Callbacks run on the main thread while their owner lives; fades leave volumes alone.
#pragma once

#include "engine/core/owner.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class App;

struct Sound {
  std::uint32_t id = 0;
  friend bool operator==(Sound, Sound) = default;
};

struct PlayEnded {
  int channel = 0;
  Sound sound;
  bool completed = false;  // false when stopped, faded out or replaced by another play
};

inline constexpr int LOOP_FOREVER = -1;

struct PlayOptions {
  int channel = 0;  // 0: the first free channel that is not reserved
  int loops = 0;    // plays after the first; LOOP_FOREVER repeats until stopped
  double fadeInMs = 0;
  OwnerId owner;  // the callback ends with it
  std::function<void(const PlayEnded&)> onComplete;
};

class Audio {
 public:
  static constexpr int CHANNELS = 32;

  // Lives no longer than its App, which delivers the callbacks.
  explicit Audio(App& app);
  virtual ~Audio() = default;
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  virtual std::string_view backendName() const = 0;

  // Resource names such as "sounds/blast.mp3". The same name answers the same sound; nullopt
  // (one log line) when the file cannot be loaded.
  std::optional<Sound> loadSound(std::string_view name);
  std::optional<Sound> loadStream(std::string_view name);
  std::string_view nameOf(Sound sound) const;

  // Replaces whatever plays on the channel. Answers the channel, or 0 (one log line) when no
  // channel is free or the request is bad.
  int play(Sound sound, PlayOptions options = {});
  void stop(int channel);
  // Fades to silence over timeMs, then stops; the play ends as not completed.
  void fadeOut(int channel, double timeMs);

  void setVolume(int channel, float volume);  // 0 to 1
  float volume(int channel) const;
  // Channels 1 to count are left out of the first-free choice; playing on them by number works.
  void reserveChannels(int count);
  int reservedChannels() const { return reserved; }
  int findFreeChannel() const;
  bool isPlaying(int channel) const;

 protected:
  struct Loaded {
    std::string name;
    bool isStream = false;
  };

  // False, after one log line naming the sound, when the file cannot be used.
  virtual bool loadData(Sound sound, const Loaded& what, const std::filesystem::path& file) = 0;
  virtual bool startPlay(int channel, Sound sound, const PlayOptions& options,
                         std::uint64_t playId) = 0;
  virtual void haltPlay(int channel) = 0;
  virtual void startFadeOut(int channel, double timeMs) = 0;
  virtual void applyVolume(int channel, float volume) = 0;

  // A backend reports that a play ended by itself (on the main thread); the callback runs now.
  void playEnded(int channel, std::uint64_t playId);
  bool isStream(Sound sound) const { return sounds[sound.id - 1].isStream; }
  bool isValidChannel(int channel) const { return channel >= 1 && channel <= CHANNELS; }

  App& app;
  Owner lifetime;  // ends posted work and frame services when the backend goes

 private:
  struct Channel {
    bool busy = false;
    bool fadingOut = false;
    std::uint64_t playId = 0;
    Sound sound;
    OwnerId owner;
    std::function<void(const PlayEnded&)> onComplete;
    float volume = 1;
  };

  std::optional<Sound> load(std::string_view name, bool stream);
  bool checkChannel(int channel, std::string_view what) const;
  // Ends the channel's play; the callback is posted to the next tick unless `now`.
  void finish(int channel, bool completed, bool now);

  std::vector<Loaded> sounds;  // Sound id - 1
  std::array<Channel, CHANNELS> channels;
  int reserved = 0;
  std::uint64_t lastPlayId = 0;
};

}  // namespace engine
