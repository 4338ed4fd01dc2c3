#include "sounds.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace artgen {

namespace {

constexpr int RATE = 44100;

std::vector<int16_t> render(const Sound& sound) {
  const size_t n = size_t(sound.seconds * RATE);
  std::vector<int16_t> pcm(n);
  for (size_t i = 0; i < n; ++i) {
    const double v = std::clamp(sound.sample(double(i) / RATE), -1.0, 1.0);
    pcm[i] = int16_t(std::lround(v * 32000));
  }
  return pcm;
}

void put32(std::ofstream& out, uint32_t v) {
  const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  out.write(b, 4);
}
void put16(std::ofstream& out, uint16_t v) {
  const char b[2] = {char(v), char(v >> 8)};
  out.write(b, 2);
}

void writeWav(const std::vector<int16_t>& pcm, const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary);
  const uint32_t bytes = uint32_t(pcm.size() * 2);
  out.write("RIFF", 4);
  put32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, RATE);
  put32(out, RATE * 2);
  put16(out, 2);
  put16(out, 16);
  out.write("data", 4);
  put32(out, bytes);
  out.write(reinterpret_cast<const char*>(pcm.data()), std::streamsize(bytes));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

std::vector<Sound> allSounds() { return {}; }

void writeSound(const Sound& sound, const std::filesystem::path& file) { writeWav(render(sound), file); }

}  // namespace artgen
