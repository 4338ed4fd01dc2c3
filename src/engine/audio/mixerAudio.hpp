// The sound device through SDL_mixer. Effects are chunks on mixer channel n - 1; music is the
// mixer's one stream, bound to the channel it was played on, so a second stream stops the
// first. Mixer callbacks come from the audio thread and are posted to the main thread.
#pragma once

#include "engine/audio/audio.hpp"

#include <atomic>
#include <memory>
#include <unordered_map>

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class MixerAudio : public Audio {
 public:
  // Null (one log line) when no sound device can be opened. One at a time.
  static std::unique_ptr<MixerAudio> open(App& app);
  ~MixerAudio() override;

  std::string_view backendName() const override { return "mixer"; }

 protected:
  bool loadData(Sound sound, const Loaded& what, const std::filesystem::path& file) override;
  bool startPlay(int channel, Sound sound, const PlayOptions& options,
                 std::uint64_t playId) override;
  void haltPlay(int channel) override;
  void startFadeOut(int channel, double timeMs) override;
  void applyVolume(int channel, float volume) override;

 private:
  explicit MixerAudio(App& app);
  static void channelDone(int mixerChannel);
  static void musicDone();
  void postEnd(int channel, std::uint64_t playId);

  std::unordered_map<std::uint32_t, Mix_Chunk*> chunks;
  std::unordered_map<std::uint32_t, _Mix_Music*> streams;
  // Read by the audio thread: which play each channel and the music stream belong to.
  std::array<std::atomic<std::uint64_t>, CHANNELS> playIds{};
  std::atomic<int> musicChannel = 0;
  std::atomic<std::uint64_t> musicPlayId = 0;
};

}  // namespace engine
