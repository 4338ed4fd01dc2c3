/*
 * Answers bus events by playing sounds from a table that loadGameMode() fills; until it has run,
 * playSound() finds no name and plays nothing. Requests take one of three paths, which all end in
 * playSound(): music, effects, and repeated sounds that restart from their own completion. Music
 * plays one title at a time and may pass through a fade-out, a wait and a delayed start, with
 * mustWait telling requestMusic() that a start has to be put off. mute() cancels that pending
 * start but keeps the title, so that activate() can ask for it again.
 */
#include "screens/soundHandler.hpp"

#include "core/databaseHelper.hpp"
#include "core/gameConfiguration.hpp"
#include "engine/app/app.hpp"
#include "screens/soundCatalogue.hpp"

namespace game {
namespace {

using Config = GameConfiguration;

}  // namespace

SoundHandler::SoundHandler(engine::App& app, engine::Audio& audio, DatabaseHelper& database)
    : app(app), audio(audio), database(database) {
  auto& bus = app.runtime();
  bus.addListener("playSound", ownerId(), [this](const engine::Event& e) {
    onPlaySound(e);
    return false;
  });
  bus.addListener("playLoopSound", ownerId(), [this](const engine::Event& e) {
    playLoopSound(e.getText("sound"));
    return false;
  });
  bus.addListener("stopBackgroundMusic", ownerId(), [this](const engine::Event&) {
    stopBackgroundMusic();
    return false;
  });
  bus.addListener("volumeChanged", ownerId(), [this](const engine::Event& e) {
    onVolumeChanged(e);
    return false;
  });
  bus.addListener("soundMuteChanged", ownerId(), [this](const engine::Event& e) {
    // An unmute that finds the handler not muted is ignored, or activate() would ask again for the
    // music remembered from an earlier mute.
    if (e.getBool("isMuted")) {
      mute();
    } else if (muted) {
      activate();
    }
    return false;
  });
}

void SoundHandler::loadGameMode() {
  for (const SoundEntry& entry : soundCatalogue()) {
    const std::string file = "sounds/" + std::string(entry.file);
    const auto sound = entry.isMusic ? audio.loadStream(file) : audio.loadSound(file);
    // A file that fails to load leaves its name out of the table, so playSound() later answers
    // nothing for it.
    if (sound) sounds.insert_or_assign(std::string(entry.name), *sound);
  }
  audio.reserveChannels(MUSIC_CHANNEL);
  effectVolume = static_cast<float>(database.getSoundVolume() / 10);
  musicLevel = static_cast<float>(database.getMusicVolume() / 10);
  audio.setVolume(MUSIC_CHANNEL, musicLevel);
}

std::optional<int> SoundHandler::playSound(std::string_view name, engine::PlayOptions options) {
  const auto sound = sounds.find(name);
  if (sound == sounds.end()) return std::nullopt;
  const int channel = audio.play(sound->second, std::move(options));
  if (channel == 0) return std::nullopt;
  return channel;
}

void SoundHandler::onPlaySound(const engine::Event& request) {
  const std::string name = request.getText("sound");
  const bool isMusic = request.getBool("isBackground");
  if (isMusic) {
    const int loops = request.has("loop") ? static_cast<int>(request.getNumber("loop")) : engine::LOOP_FOREVER;
    requestMusic(name, loops, request.getBool("noFading"));
  } else if (!muted) {
    playEffect(name, static_cast<int>(request.getNumber("loop", 0)));
  }
}

void SoundHandler::requestMusic(const std::string& name, int loops, bool noFading) {
  if (muted) {
    mutedBackgroundMusic = name;
    return;
  }
  if (bgMusic != 0) {
    // bgMusicName already holds the title that waits to start, so repeating that request during a
    // cross-fade does not begin the fade again.
    if (name == bgMusicName) return;
    fadeMusicOut(VOLUME_RESTORE_MS);
  }
  bgMusicName = name;
  if (mustWait) {
    // Only the latest request starts: an older one still waiting would play for a moment.
    app.timers().cancel(pendingMusicStart);
    // In a cross-fade the volume restore fires at 501 ms and this start at 503, so the channel has
    // its volume back before the next title begins. noFading counts only for a start without a
    // wait.
    pendingMusicStart = app.timers().performWithDelay(ownerId(), MUSIC_START_MS, [this, name, loops] {
      pendingMusicStart = {};
      mustWait = false;
      startMusic(name, loops, Config::MUSIC_FADIN);
    });
  } else {
    startMusic(name, loops, noFading ? 0 : Config::MUSIC_FADIN);
  }
}

void SoundHandler::startMusic(const std::string& name, int loops, double fadeInMs) {
  // A failed start leaves 0 here, which lets the next request for the same title past the repeat
  // check in requestMusic().
  bgMusic = playSound(name, {.channel = MUSIC_CHANNEL, .loops = loops, .fadeInMs = fadeInMs}).value_or(0);
}

// The music's channel goes back to the music volume once the fade-out is over, so whatever
// starts on it next plays at the player's volume.
void SoundHandler::fadeMusicOut(double restoreAfterMs) {
  const int channel = bgMusic;
  audio.fadeOut(channel, Config::MUSIC_FADOUT);
  // musicLevel is read when the timer fires, not now, so a volume change during the fade is
  // respected.
  app.timers().performWithDelay(ownerId(), restoreAfterMs,
                                [this, channel] { audio.setVolume(channel, musicLevel); });
  mustWait = true;
}

void SoundHandler::stopBackgroundMusic() {
  if (bgMusic != 0) {
    fadeMusicOut(Config::MUSIC_FADOUT);
  } else {
    mustWait = true;
  }
}

void SoundHandler::playEffect(std::string_view name, int loops) {
  // The volume can only be set after the play has begun, because the channel is not known before.
  if (const auto channel = playSound(name, {.loops = loops})) audio.setVolume(*channel, effectVolume);
}

void SoundHandler::mute() {
  muted = true;
  // Must be read before the cancel below, or a title still waiting to start would be forgotten.
  const bool startPending = app.timers().isPending(pendingMusicStart);
  // A second mute in a row finds neither, and so keeps the title that the first one remembered.
  if (bgMusic != 0 || startPending) {
    mutedBackgroundMusic = bgMusicName;
    if (bgMusic != 0) audio.stop(bgMusic);
  }
  app.timers().cancel(pendingMusicStart);
  pendingMusicStart = {};
  bgMusicName.clear();
  bgMusic = 0;
  mustWait = false;
}

void SoundHandler::activate() {
  muted = false;
  if (mutedBackgroundMusic) requestMusic(*mutedBackgroundMusic, engine::LOOP_FOREVER, true);
}

// Three requests during silence give two plays: the first starts, the second waits, the third is
// dropped. When the first play ends the waiting one starts, and when that ends with nothing
// waiting the entry is reset.
void SoundHandler::playLoopSound(const std::string& name) {
  if (muted) return;
  LoopingSound& entry = loopingSounds[name];
  if (entry.playing) {
    entry.waiting = true;  // a request beyond the one waiting is dropped
    return;
  }
  // Set before the start, because startLoopPlay() resets the entry on failure; set afterwards, it
  // would stay true with no completion to clear it.
  entry.playing = true;
  startLoopPlay(name);
}

void SoundHandler::startLoopPlay(const std::string& name) {
  const auto channel = playSound(name, {.owner = ownerId(), .onComplete = [this, name](const engine::PlayEnded&) {
                                          loopPlayEnded(name);
                                        }});
  // No play, no completion: the sound must not count as playing for good.
  if (!channel) loopingSounds[name] = {};
}

void SoundHandler::loopPlayEnded(const std::string& name) {
  LoopingSound& entry = loopingSounds[name];
  // A play that ends while muted drops the waiting request too, so nothing starts behind the mute.
  if (!muted && entry.waiting) {
    entry.waiting = false;
    startLoopPlay(name);
    return;
  }
  entry = {};
}

void SoundHandler::onVolumeChanged(const engine::Event& change) {
  // A setting of 7 becomes 0.7. Effects already playing keep their volume; the new one applies
  // from the next playEffect().
  if (change.has("soundVolume")) effectVolume = static_cast<float>(change.getNumber("soundVolume") / 10);
  if (change.has("musicVolume")) {
    musicLevel = static_cast<float>(change.getNumber("musicVolume") / 10);
    audio.setVolume(MUSIC_CHANNEL, musicLevel);
    if (bgMusic != 0 && bgMusic != MUSIC_CHANNEL) audio.setVolume(bgMusic, musicLevel);
  }
}

}  // namespace game
