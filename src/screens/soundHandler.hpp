// All of the game's audio, asked for on the bus ("playSound", "playLoopSound", "stopBackgroundMusic";
// the save file sends "volumeChanged", "soundMuteChanged"). Channel 1 is the music's; while muted
// nothing plays. A repeated sound ends one play after its requests stop: "stopLoopSound" needs nothing.
#pragma once

#include "engine/audio/audio.hpp"
#include "engine/core/owner.hpp"
#include "engine/events/event.hpp"
#include "engine/timer/timers.hpp"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class App;
}

namespace game {

class DatabaseHelper;

class SoundHandler : public engine::Owner {
 public:
  static constexpr int MUSIC_CHANNEL = 1;
  static constexpr double VOLUME_RESTORE_MS = 501;  // after a cross-fade's fade-out
  static constexpr double MUSIC_START_MS = 503;     // the next music, once the fade-out is over

  SoundHandler(engine::App& app, engine::Audio& audio, DatabaseHelper& database);

  // Loads the catalogue, keeps channel 1 for music and takes the stored volumes.
  void loadGameMode();
  // Plays a catalogue entry; answers its channel, or nothing for a name outside the catalogue.
  std::optional<int> playSound(std::string_view name, engine::PlayOptions options = {});
  void mute();
  void activate();

  bool isMuted() const { return muted; }
  const std::string& currentMusicName() const { return bgMusicName; }
  float soundVolume() const { return effectVolume; }
  float musicVolume() const { return musicLevel; }

 private:
  struct LoopingSound {
    bool playing = false;
    bool waiting = false;  // one request queued behind the play in progress
  };

  void onPlaySound(const engine::Event& request);
  void requestMusic(const std::string& name, int loops, bool noFading);
  void startMusic(const std::string& name, int loops, double fadeInMs);
  void playEffect(std::string_view name, int loops);
  void playLoopSound(const std::string& name);
  void startLoopPlay(const std::string& name);
  void loopPlayEnded(const std::string& name);
  void stopBackgroundMusic();
  void fadeMusicOut(double restoreAfterMs);
  void onVolumeChanged(const engine::Event& change);

  engine::App& app;
  engine::Audio& audio;
  DatabaseHelper& database;
  std::map<std::string, engine::Sound, std::less<>> sounds;
  int bgMusic = 0;  // the channel the current music started on; 0 for none
  std::string bgMusicName;
  bool mustWait = false;
  engine::TimerId pendingMusicStart;
  bool muted = false;
  std::optional<std::string> mutedBackgroundMusic;
  float effectVolume = 1;
  float musicLevel = 1;
  std::map<std::string, LoopingSound, std::less<>> loopingSounds;
};

}  // namespace game
