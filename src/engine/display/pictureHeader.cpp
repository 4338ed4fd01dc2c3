/*
 * Finds a picture's width and height, reading just the first 24 bytes when the file is a PNG. If
 * that header does not yield a size, the file is decoded whole through SDL_image and measured.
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

// Each byte is widened before its shift, so a high first byte cannot overflow a signed int. The
// bytes 00 00 01 2C give 300.
std::uint32_t bigEndian(const unsigned char* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
         std::uint32_t{bytes[3]};
}

}  // namespace

std::optional<PictureSize> pngHeaderSize(const std::filesystem::path& file) {
  std::array<unsigned char, HEADER_BYTES> header{};
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened and one shorter than the header both fail here.
  if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return std::nullopt;
  if (!std::equal(PNG_SIGNATURE.begin(), PNG_SIGNATURE.end(), header.begin())) return std::nullopt;
  // The chunk name sits at offset 12, after the 8 signature bytes and the 4 length bytes.
  if (std::memcmp(header.data() + 12, "IHDR", 4) != 0) return std::nullopt;
  const std::uint32_t width = bigEndian(header.data() + 16);
  const std::uint32_t height = bigEndian(header.data() + 20);
  // The format allows up to 2^31 - 1; anything else is a damaged file.
  if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) return std::nullopt;
  return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<PictureSize> pictureFileSize(const std::filesystem::path& file) {
  if (const auto size = pngHeaderSize(file)) return size;
  SDL_Surface* surface = IMG_Load(file.c_str());
  if (!surface) return std::nullopt;
  // The size is copied out before the surface is freed.
  const PictureSize size{surface->w, surface->h};
  SDL_FreeSurface(surface);
  return size;
}

}  // namespace engine
