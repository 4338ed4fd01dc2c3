// The headless backend: plays nothing, records every request with its tick time and runs plays
// on the App's clock (fades, loops, completions after each sound's length). Without a sound
// device it is the silent backend, which keeps no record.
#pragma once

#include "engine/audio/audio.hpp"

#include <limits>
#include <map>
#include <string>
#include <vector>

namespace engine {

struct AudioRequest {
  double timeMs = 0;
  std::string action;  // "loadSound", "loadStream", "play", "stop", "fadeOut", "setVolume"
  int channel = 0;
  std::string sound;
  int loops = 0;
  double ms = 0;  // fade-in of a play, length of a fade-out
  float volume = 0;
};

class RecordingAudio : public Audio {
 public:
  enum class Mode { RECORDING, SILENT };
  explicit RecordingAudio(App& app, Mode mode = Mode::RECORDING);

  std::string_view backendName() const override;

  // How long one play of a sound lasts; sounds without a length end on the next tick.
  void setLength(std::string_view name, double ms);
  const std::vector<AudioRequest>& requests() const { return log; }
  // The channel's volume times its fade, as heard now; 0 when nothing plays on it.
  float heardVolume(int channel) const;

 protected:
  bool loadData(Sound sound, const Loaded& what, const std::filesystem::path& file) override;
  bool startPlay(int channel, Sound sound, const PlayOptions& options,
                 std::uint64_t playId) override;
  void haltPlay(int channel) override;
  void startFadeOut(int channel, double timeMs) override;
  void applyVolume(int channel, float volume) override;

 private:
  struct Ramp {
    double startMs = 0, lengthMs = 0;
    float from = 1, to = 1;
    float at(double nowMs) const;
  };
  struct Play {
    std::uint64_t id = 0;  // 0: nothing plays
    double endMs = std::numeric_limits<double>::infinity();
    Ramp fade;
  };

  void update();
  void record(AudioRequest request);
  double now() const;

  Mode mode;
  std::map<std::string, double, std::less<>> lengths;
  std::array<Play, CHANNELS> plays;
  std::vector<AudioRequest> log;
};

}  // namespace engine
