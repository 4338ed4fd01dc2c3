// The game's sound catalogue as synthesized PCM: short effects and looping themes, written under
// the exact file names the game loads (".mp3" through LAME, ".wav" as 16-bit PCM).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace artgen {

inline constexpr int SAMPLE_RATE = 44100;

struct Sound {
  std::string file;  // "bump.mp3", "scoreIncrement.wav"
  std::function<std::vector<float>()> render;  // mono samples in -1..1 at SAMPLE_RATE
};

std::vector<Sound> effectSounds();
std::vector<Sound> musicSounds();
std::vector<Sound> allSounds();

// Writes by the file's extension; throws naming the file on failure.
void writeSound(const Sound& sound, const std::filesystem::path& file);

}  // namespace artgen
