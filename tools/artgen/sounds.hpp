// The game's sound catalogue as synthesized PCM: short effects and looping themes, written under
// the exact file names the game loads (MP3 through LAME, WAV as 16-bit PCM).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace artgen {

struct Sound {
  std::string file;  // "bump.mp3", "scoreIncrement.wav"
  double seconds = 0.2;
  std::function<double(double t)> sample;  // mono signal in -1..1 at time t
};

std::vector<Sound> allSounds();
void writeSound(const Sound& sound, const std::filesystem::path& file);

}  // namespace artgen
