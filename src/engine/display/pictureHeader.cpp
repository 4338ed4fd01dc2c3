/*
 * Learns a picture's pixel size from as few bytes as it can. The last function tries the PNG
 * reader, then the JPEG reader, each opening the file afresh and answering nothing on a mismatch,
 * and decodes the picture only when neither finds a size.
 */
#include "engine/display/pictureHeader.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

constexpr std::array<unsigned char, 8> PNG_SIGNATURE = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Signature, chunk length, "IHDR", width, height.
constexpr std::size_t HEADER_BYTES = 8 + 4 + 4 + 4 + 4;

// Widens each byte before shifting, since a plain byte would become a signed int and overflow when
// shifted by 24. Bytes 00 00 01 40 give 320.
std::uint32_t bigEndian(const unsigned char* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
         std::uint32_t{bytes[3]};
}

}  // namespace

std::optional<PictureSize> pngHeaderSize(const std::filesystem::path& file) {
  std::array<unsigned char, HEADER_BYTES> header{};
  std::ifstream in(file, std::ios::binary);
  // A file shorter than the 24 header bytes ends here, so the fixed offsets below hold bytes
  // really read.
  if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return std::nullopt;
  if (!std::equal(PNG_SIGNATURE.begin(), PNG_SIGNATURE.end(), header.begin())) return std::nullopt;
  if (std::memcmp(header.data() + 12, "IHDR", 4) != 0) return std::nullopt;
  const std::uint32_t width = bigEndian(header.data() + 16);
  const std::uint32_t height = bigEndian(header.data() + 20);
  // The format allows up to 2^31 - 1; anything else is a damaged file.
  if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) return std::nullopt;
  return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<PictureSize> jpegHeaderSize(const std::filesystem::path& file) {
  constexpr int MARKER = 0xFF;
  std::ifstream in(file, std::ios::binary);
  if (in.get() != MARKER || in.get() != 0xD8) return std::nullopt;
  // Each pass handles one segment and must begin exactly at its 0xFF byte.
  for (;;) {
    if (in.get() != MARKER) return std::nullopt;
    int marker = in.get();
    while (marker == MARKER) marker = in.get();  // fill bytes
    if (marker == std::char_traits<char>::eof()) return std::nullopt;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length follows
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // end or scan before any frame
    std::array<unsigned char, 2> length{};
    if (!in.read(reinterpret_cast<char*>(length.data()), 2)) return std::nullopt;
    // The length counts its own two bytes, so 2 means an empty segment and 16 leaves 14 bytes to
    // skip.
    const int bytes = (length[0] << 8) | length[1];
    if (bytes < 2) return std::nullopt;
    // SOF0 to SOF15 but for DHT (C4), JPG (C8) and DAC (CC).
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      std::array<unsigned char, 5> frame{};  // precision, height, width
      if (bytes < 7 || !in.read(reinterpret_cast<char*>(frame.data()), frame.size())) return std::nullopt;
      // Height comes before width: after the precision byte, 01 E0 01 40 means 480 high and 320
      // wide.
      const int height = (frame[1] << 8) | frame[2];
      const int width = (frame[3] << 8) | frame[4];
      if (width == 0 || height == 0) return std::nullopt;
      return PictureSize{width, height};
    }
    // A seek beyond the end may succeed; the next read then fails the marker test, so a truncated
    // file still ends the loop.
    if (!in.seekg(bytes - 2, std::ios::cur)) return std::nullopt;
  }
}

std::optional<PictureSize> pictureFileSize(const std::filesystem::path& file) {
  if (const auto size = pngHeaderSize(file)) return size;
  if (const auto size = jpegHeaderSize(file)) return size;
  SDL_Surface* surface = IMG_Load(file.c_str());
  if (!surface) return std::nullopt;
  const PictureSize size{surface->w, surface->h};
  SDL_FreeSurface(surface);
  return size;
}

}  // namespace engine
