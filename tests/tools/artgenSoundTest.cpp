// The generated sounds decode with the game's audio library: every catalogue file loads and
// holds some sound; looping themes are long enough to loop without a hiccup.
#include "support/tempFolder.hpp"
#include "buildPaths.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The driver member is built before SetUp and destroyed after TearDown, so SDL sees the dummy
// driver for the whole time audio is open and no sound device is needed.
class GeneratedSounds : public ::testing::Test {
protected:
  const testing_support::ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};

  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    // The format decides the sizes checked below: mono with 16-bit samples at 44100 Hz is 88200
    // bytes a second, so 20 ms are 1764 bytes.
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    Mix_Init(MIX_INIT_MP3);
  }
  void TearDown() override {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
};

TEST_F(GeneratedSounds, everyCatalogueSoundDecodes) {
  std::ifstream list(fs::path(QUORZEL_TEST_DATA_DIR) / "artgen" / "assetNames.txt");
  ASSERT_TRUE(list);
  std::string path;
  while (std::getline(list, path)) {
    // The list names pictures too; those lines are skipped.
    if (!path.starts_with("sounds/")) continue;
    SCOPED_TRACE(path);
    Mix_Chunk* chunk = Mix_LoadWAV((fs::path(QUORZEL_RESOURCE_DIR) / path).c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    // at least 20 ms of sound, and not all silence
    EXPECT_GT(chunk->alen, 44100u * 2 / 50);
    bool audible = false;
    // Mix_LoadWAV converts to the opened format, so the buffer can be read as native 16-bit
    // samples. alen counts bytes, hence the division by two.
    const auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
    // Stops at the first sample louder than 1000 in either direction, about 3 percent of full
    // scale, so faint noise does not count as sound.
    for (Uint32 i = 0; i < chunk->alen / 2 && !audible; ++i) audible = std::abs(samples[i]) > 1000;
    EXPECT_TRUE(audible);
    Mix_FreeChunk(chunk);
  }
}

TEST_F(GeneratedSounds, themesAreStreamsOfSomeLength) {
  for (const char* name : {"mainTheme.mp3", "ambientLevel1.mp3", "ambientLevel2.mp3", "ambientLevel3.mp3",
                           "ambientLevel4.mp3", "tutorial.mp3", "intro.mp3", "endGame.mp3", "credits.mp3"}) {
    SCOPED_TRACE(name);
    // Each theme is opened twice: as a music stream, then decoded whole, because the chunk gives
    // its length in bytes.
    Mix_Music* music = Mix_LoadMUS((fs::path(QUORZEL_RESOURCE_DIR) / "sounds" / name).c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    Mix_FreeMusic(music);
    Mix_Chunk* chunk = Mix_LoadWAV((fs::path(QUORZEL_RESOURCE_DIR) / "sounds" / name).c_str());
    ASSERT_NE(chunk, nullptr);
    // The limit is 882000 bytes in the opened format.
    EXPECT_GT(chunk->alen, 44100u * 2 * 10);  // over ten seconds
    Mix_FreeChunk(chunk);
  }
}

}  // namespace
