/*
 * Plays sounds on the real device and brings their ends back to the main thread. open starts SDL
 * audio, publishes the object in active and sets two static hooks, which find it there because the
 * mixer passes them no object. When a chunk or the music ends, a hook reads the play id stored at
 * the start and postEnd posts it to the App, where playEnded drops it if that play is no longer
 * current. Ids are therefore stored before a play starts, and the hooks come off before sounds are
 * freed.
 */
#include "engine/audio/mixerAudio.hpp"

#include "engine/app/app.hpp"
#include "engine/core/log.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

namespace engine {
namespace {

std::atomic<MixerAudio*> active = nullptr;

// Scales 0 to 1 onto the mixer's 0 to 128, so 0.5 gives 64.
int mixerVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

// The mixer counts plays of music but repeats of chunks.
int musicPlays(int loops) { return loops == LOOP_FOREVER ? -1 : loops + 1; }

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::open(App& app) {
  if (active) {
    log::error("audio: the sound device is already open");
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::warn("audio: no sound device ({})", SDL_GetError());
    return nullptr;
  }
  // Not fatal: formats that need no MP3 decoder may still load.
  if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) log::warn("audio: no MP3 decoder ({})", Mix_GetError());
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log::warn("audio: the sound device cannot be opened ({})", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // The mixer opens with eight channels, fewer than the 32 the book hands out.
  Mix_AllocateChannels(CHANNELS);
  std::unique_ptr<MixerAudio> audio(new MixerAudio(app));
  active = audio.get();
  Mix_ChannelFinished(channelDone);
  Mix_HookMusicFinished(musicDone);
  return audio;
}

MixerAudio::MixerAudio(App& app) : Audio(app) {}

MixerAudio::~MixerAudio() {
  // Unhooked first, so the halts below post nothing; halted next, so that no sound is freed while
  // it plays.
  Mix_ChannelFinished(nullptr);
  Mix_HookMusicFinished(nullptr);
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  for (auto& [id, chunk] : chunks) Mix_FreeChunk(chunk);
  for (auto& [id, music] : streams) Mix_FreeMusic(music);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  active = nullptr;
}

bool MixerAudio::loadData(Sound sound, const Loaded& what, const std::filesystem::path& file) {
  if (what.isStream) {
    Mix_Music* music = Mix_LoadMUS(file.c_str());
    if (music) streams.emplace(sound.id, music);
    else log::warn("sound '{}' cannot be loaded: {}", what.name, Mix_GetError());
    return music != nullptr;
  }
  // The mixer leaks a file it was given to close when it cannot decode it; close it here.
  SDL_RWops* source = SDL_RWFromFile(file.c_str(), "rb");
  Mix_Chunk* chunk = source ? Mix_LoadWAV_RW(source, 0) : nullptr;
  if (source) SDL_RWclose(source);
  if (chunk) chunks.emplace(sound.id, chunk);
  else log::warn("sound '{}' cannot be loaded: {}", what.name, Mix_GetError());
  return chunk != nullptr;
}

bool MixerAudio::startPlay(int channel, Sound sound, const PlayOptions& options,
                           std::uint64_t playId) {
  const int fadeMs = static_cast<int>(std::lround(options.fadeInMs));
  if (isStream(sound)) {
    // Stopped through the book, so the other channel is freed and its callback hears of it.
    if (const int other = musicChannel; other != 0 && other != channel) stop(other);
    musicPlayId = playId;
    musicChannel = channel;
    Mix_VolumeMusic(mixerVolume(volume(channel)));
    Mix_Music* music = streams.at(sound.id);
    // With loops 2 a sound is heard three times: music is given 3, a chunk 2.
    const int plays = musicPlays(options.loops);
    const int result = fadeMs > 0 ? Mix_FadeInMusic(music, plays, fadeMs) : Mix_PlayMusic(music, plays);
    // Unbinds the channel, so later volume, fade and halt calls on it do not reach for the music.
    if (result != 0) musicChannel = 0;
    return result == 0;
  }
  const int mixerChannel = channel - 1;
  // Set before the start, since a very short sound may end on the audio thread right away.
  playIds[mixerChannel] = playId;
  Mix_Volume(mixerChannel, mixerVolume(volume(channel)));
  Mix_Chunk* chunk = chunks.at(sound.id);
  const int result = fadeMs > 0 ? Mix_FadeInChannel(mixerChannel, chunk, options.loops, fadeMs)
                                : Mix_PlayChannel(mixerChannel, chunk, options.loops);
  return result >= 0;
}

void MixerAudio::haltPlay(int channel) {
  if (musicChannel == channel) {
    musicChannel = 0;  // the music hook then knows the end is not news
    Mix_HaltMusic();
  } else {
    // The hook still posts this end, but with the halted play's id, which the book has already
    // dropped.
    Mix_HaltChannel(channel - 1);
  }
}

void MixerAudio::startFadeOut(int channel, double timeMs) {
  // A fade of 0.3 ms would round to 0, so at least 1 is passed.
  const int ms = std::max(1, static_cast<int>(std::lround(timeMs)));
  if (musicChannel == channel) Mix_FadeOutMusic(ms);
  else Mix_FadeOutChannel(channel - 1, ms);
}

void MixerAudio::applyVolume(int channel, float volume) {
  Mix_Volume(channel - 1, mixerVolume(volume));
  if (musicChannel == channel) Mix_VolumeMusic(mixerVolume(volume));
}

void MixerAudio::postEnd(int channel, std::uint64_t playId) {
  // Posted under the backend's own lifetime, so an end still waiting when the backend goes does
  // not run on a dead object.
  app.post(lifetime.ownerId(), [this, channel, playId] {
    // A newer stream may have taken over since the hook ran; its binding must stay.
    if (musicChannel == channel && musicPlayId == playId) musicChannel = 0;
    playEnded(channel, playId);
  });
}

void MixerAudio::channelDone(int mixerChannel) {
  MixerAudio* self = active;
  if (!self || mixerChannel < 0 || mixerChannel >= CHANNELS) return;
  self->postEnd(mixerChannel + 1, self->playIds[mixerChannel]);
}

void MixerAudio::musicDone() {
  MixerAudio* self = active;
  if (!self) return;
  if (const int channel = self->musicChannel; channel != 0) self->postEnd(channel, self->musicPlayId);
}

}  // namespace engine
