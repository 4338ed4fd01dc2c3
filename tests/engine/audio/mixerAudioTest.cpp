/*
 * Plays a generated WAV through the SDL mixer backend on a dummy driver, and checks what is left
 * when the driver cannot be opened. The driver is chosen by an environment variable, so each
 * device test sets it before creating the App and opening the audio. Stopping a channel shows at
 * once in isPlaying, but the PlayEnded reports arrive with the next app.advance.
 */
#include "engine/app/app.hpp"
#include "engine/audio/mixerAudio.hpp"
#include "engine/audio/openAudio.hpp"
#include "support/logCapture.hpp"
#include "support/tempResources.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// A second of 8-bit mono silence at 8 kHz.
std::string silentWav() {
  // At one byte per sample this is also the byte count of the data chunk.
  const std::uint32_t samples = 8000;
  // WAV fields are little-endian, so the low byte goes first: 8000 is 0x1F40 and becomes 40 1F 00
  // 00.
  auto u32 = [](std::uint32_t v) {
    return std::string{char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char(v >> 24)};
  };
  auto u16 = [](std::uint16_t v) { return std::string{char(v & 0xff), char(v >> 8)}; };
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for the
  // data header make 36, plus the samples. Unsigned 8-bit audio rests at 0x80, not at 0.
  return "RIFF" + u32(36 + samples) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(8000) +
         u32(8000) + u16(1) + u16(8) + "data" + u32(samples) + std::string(samples, char(0x80));
}

TEST(mixerAudio, playsStopsAndReportsOnTheDummyDevice) {
  const testing_support::ScopedEnv dummy("SDL_AUDIODRIVER", "dummy");
  engine::App app;
  const testing_support::TempResources resources;
  resources.write("sounds/tick.wav", silentWav());
  auto audio = engine::MixerAudio::open(app);
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->backendName(), "mixer");

  const auto effect = audio->loadSound("sounds/tick.wav");
  const auto music = audio->loadStream("sounds/tick.wav");
  ASSERT_TRUE(effect && music);
  audio->reserveChannels(1);
  std::vector<engine::PlayEnded> ended;
  const auto record = [&](const engine::PlayEnded& e) { ended.push_back(e); };

  // With channel 1 reserved, a play that names no channel gets 2, while the music below may take 1
  // because it asks for it.
  const int channel = audio->play(*effect, {.loops = engine::LOOP_FOREVER, .onComplete = record});
  EXPECT_EQ(channel, 2);
  EXPECT_EQ(audio->play(*music, {.channel = 1, .loops = -1, .fadeInMs = 100, .onComplete = record}), 1);
  EXPECT_TRUE(audio->isPlaying(1));
  EXPECT_TRUE(audio->isPlaying(2));
  audio->setVolume(1, 0.5f);
  EXPECT_EQ(audio->volume(1), 0.5f);

  audio->stop(channel);
  audio->stop(1);
  EXPECT_FALSE(audio->isPlaying(channel));
  EXPECT_FALSE(audio->isPlaying(1));
  app.advance();
  ASSERT_EQ(ended.size(), 2u);  // each once, though the mixer reported the halts too
  EXPECT_FALSE(ended[0].completed);
  EXPECT_FALSE(ended[1].completed);
  // A second tick would bring out a duplicate report that arrived late.
  app.advance();
  EXPECT_EQ(ended.size(), 2u);
}

TEST(mixerAudio, undecodableFileIsNotLoaded) {
  const testing_support::ScopedEnv dummy("SDL_AUDIODRIVER", "dummy");
  engine::App app;
  const testing_support::TempResources resources;
  // The file exists but has no audio header, so this covers a failed decode, while absent.mp3
  // below covers a missing file.
  resources.write("sounds/noise.wav", "not a sound");
  auto audio = engine::MixerAudio::open(app);
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->loadSound("sounds/noise.wav"), std::nullopt);
  EXPECT_EQ(audio->loadStream("sounds/absent.mp3"), std::nullopt);
}

TEST(openAudio, withoutASoundDeviceTheGameGoesOnSilently) {
  const testing_support::ScopedEnv none("SDL_AUDIODRIVER", "no-such-driver");
  engine::App app;
  const testing_support::TempResources resources;
  resources.write("sounds/tick.wav", silentWav());
  const testing_support::LogCapture captured;
  auto audio = engine::openDeviceAudio(app);
  EXPECT_EQ(audio->backendName(), "silent");
  // Falling back to silence costs one log line, and the calls below still answer with usable
  // values, so a caller needs no special case.
  EXPECT_EQ(captured.captured().size(), 1u);
  const auto effect = audio->loadSound("sounds/tick.wav");
  ASSERT_TRUE(effect);
  EXPECT_EQ(audio->play(*effect), 1);
  app.advance();
}

}  // namespace
