/*
 * Gathers the music and effect catalogues and turns one Sound at a time into an audio file.
 * Rendering is deferred until writeSound, which calls render, converts the floats to 16-bit mono
 * samples and passes them to the WAV or MP3 writer. Both writers assume SAMPLE_RATE and report
 * failure by throwing with the file name.
 */
#include "sounds.hpp"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace artgen {

namespace {

// Clamping comes before the cast so that an overshoot flattens instead of wrapping to the opposite
// sign. Full scale is 32000, a little under the 16-bit limit; a sample of 0.8 becomes 25600.
std::vector<int16_t> toPcm(const std::vector<float>& samples) {
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    pcm[i] = int16_t(std::lround(std::clamp(double(samples[i]), -1.0, 1.0) * 32000));
  }
  return pcm;
}

// Bytes go out lowest first, as WAV headers require, whatever the host's byte order.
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
  // The RIFF size leaves out its own first 8 bytes: 36 remaining header bytes plus the data. 100
  // samples give 200 data bytes and a size of 236.
  put32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, SAMPLE_RATE);
  // Bytes per second, then bytes per sample frame, then bits per sample; all three follow from
  // mono 16-bit and must change together.
  put32(out, SAMPLE_RATE * 2);
  put16(out, 2);
  put16(out, 16);
  out.write("data", 4);
  put32(out, bytes);
  out.write(reinterpret_cast<const char*>(pcm.data()), std::streamsize(bytes));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

void writeMp3(const std::vector<int16_t>& pcm, const std::filesystem::path& file) {
  // The deleter closes the encoder on each exit, including the throws below.
  std::unique_ptr<lame_global_flags, int (*)(lame_global_flags*)> lame(lame_init(), &lame_close);
  if (!lame) throw std::runtime_error("cannot start the MP3 encoder for " + file.string());
  lame_set_num_channels(lame.get(), 1);
  lame_set_in_samplerate(lame.get(), SAMPLE_RATE);
  lame_set_out_samplerate(lame.get(), SAMPLE_RATE);
  lame_set_mode(lame.get(), MONO);
  lame_set_brate(lame.get(), 96);
  lame_set_quality(lame.get(), 5);
  if (lame_init_params(lame.get()) < 0) throw std::runtime_error("bad MP3 settings for " + file.string());
  // LAME's worst case for encoding is 1.25 bytes per sample plus 7200; the extra 8192 leaves room
  // for the flush.
  std::vector<unsigned char> mp3(pcm.size() * 5 / 4 + 7200 + 8192);
  std::vector<int16_t> samples = pcm;  // the encoder takes non-const buffers
  int size = lame_encode_buffer(lame.get(), samples.data(), samples.data(), int(samples.size()), mp3.data(), int(mp3.size()));
  if (size < 0) throw std::runtime_error("cannot encode " + file.string());
  const int tail = lame_encode_flush(lame.get(), mp3.data() + size, int(mp3.size()) - size);
  if (tail < 0) throw std::runtime_error("cannot encode " + file.string());
  size += tail;
  // the stream starts with a placeholder frame for the tag that tells decoders the exact length
  const size_t tagSize = lame_get_lametag_frame(lame.get(), mp3.data(), size_t(size));
  // LAME returns the size it needs, copying nothing, when the buffer is too small. This must
  // follow the flush, once the totals are known.
  if (tagSize > size_t(size)) throw std::runtime_error("cannot tag " + file.string());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(mp3.data()), size);
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

std::vector<Sound> allSounds() {
  std::vector<Sound> sounds = musicSounds();
  for (auto& s : effectSounds()) sounds.push_back(std::move(s));
  return sounds;
}

void writeSound(const Sound& sound, const std::filesystem::path& file) {
  const std::vector<int16_t> pcm = toPcm(sound.render());
  if (file.extension() == ".wav") {
    writeWav(pcm, file);
  } else if (file.extension() == ".mp3") {
    writeMp3(pcm, file);
  } else {
    throw std::runtime_error("no encoder for " + file.string());
  }
}

}  // namespace artgen
