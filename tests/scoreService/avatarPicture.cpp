/*
 * Draws a small head-and-shoulders picture from a seed and wraps it as a PNG. avatarPng() fills
 * raw pixel rows, zlibStored() packs them into a zlib stream without compressing, and chunk()
 * frames each part with its length and checksum. Only the seed and the size shape the result; no
 * state is kept.
 */
#include "scoreService/avatarPicture.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace testing_support {
namespace {

std::uint32_t crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const unsigned char b : bytes) {
    crc ^= b;
    // Subtracting the low bit from zero gives all ones or all zeros, so the polynomial is applied
    // just when that bit is set, without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void putBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void chunk(std::string& png, const char* type, const std::string& data) {
  putBigEndian(png, static_cast<std::uint32_t>(data.size()));
  // The checksum covers the type and the data but not the length, hence the joined string.
  const std::string typed = type + data;
  png += typed;
  putBigEndian(png, crc32(typed));
}

// A zlib stream of stored blocks.
std::string zlibStored(const std::string& raw) {
  std::string out = "\x78\x01";
  constexpr std::size_t BLOCK = 65535;
  // A stored block's length field has 16 bits, so longer data is split: 256x256 pixels make 196864
  // bytes and four blocks, of which the last carries the final flag. The test for zero lets empty
  // data still get one block.
  for (std::size_t at = 0; at < raw.size() || at == 0; at += BLOCK) {
    const std::size_t length = std::min(BLOCK, raw.size() - at);
    out += static_cast<char>(at + length >= raw.size() ? 1 : 0);
    out += static_cast<char>(length & 0xFF);
    out += static_cast<char>(length >> 8);
    out += static_cast<char>(~length & 0xFF);
    out += static_cast<char>((~length >> 8) & 0xFF);
    out.append(raw, at, length);
    if (raw.empty()) break;
  }
  // Adler-32 runs over the raw bytes, not the block headers, and is written big-endian, unlike the
  // block lengths.
  std::uint32_t a = 1, b = 0;
  for (const unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  putBigEndian(out, (b << 16) | a);
  return out;
}

}  // namespace

std::string avatarPng(std::string_view seed, int width, int height) {
  const std::size_t hash = std::hash<std::string_view>{}(seed);
  // Each channel lands between 60 and 209, so the figure's 235 stays lighter than the background.
  const std::array<unsigned char, 3> back = {static_cast<unsigned char>(60 + hash % 150),
                                             static_cast<unsigned char>(60 + (hash >> 8) % 150),
                                             static_cast<unsigned char>(60 + (hash >> 16) % 150)};
  // A head and shoulders in a light tone over the player's colour.
  std::string raw;
  for (int y = 0; y < height; ++y) {
    // Each PNG row starts with a filter byte; zero means the pixels are stored unfiltered.
    raw += '\0';
    for (int x = 0; x < width; ++x) {
      const double u = (x + 0.5) / width - 0.5, v = (y + 0.5) / height;
      const bool head = u * u + (v - 0.38) * (v - 0.38) < 0.04;
      const bool shoulders = v > 0.68 && u * u + (v - 1.05) * (v - 1.05) < 0.16;
      for (const unsigned char c : back) raw += static_cast<char>(head || shoulders ? 235 : c);
    }
  }
  std::string header;
  putBigEndian(header, static_cast<std::uint32_t>(width));
  putBigEndian(header, static_cast<std::uint32_t>(height));
  // The explicit length keeps the zero bytes, at which a plain literal would end.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB
  std::string png = "\x89PNG\r\n\x1A\n";
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", zlibStored(raw));
  chunk(png, "IEND", "");
  return png;
}

}  // namespace testing_support
