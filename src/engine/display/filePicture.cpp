/*
 * Reads a PNG or JPEG file into a surface and draws it as a display object. The checks run from
 * cheap to costly (file size, first bytes, header size, pixels), and the first to fail ends the
 * read with a reason worded to follow the picture's name in the log line. Loading needs no
 * renderer; the texture waits for the first draw that shows something.
 */
#include "engine/display/filePicture.hpp"

#include "engine/core/log.hpp"
#include "engine/display/image.hpp"
#include "engine/display/pictureHeader.hpp"
#include "engine/display/renderContext.hpp"
#include "engine/display/texture.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace engine {
namespace {

constexpr std::array<unsigned char, 8> PNG_MAGIC = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::array<unsigned char, 3> JPEG_MAGIC = {0xFF, 0xD8, 0xFF};

template <std::size_t N>
bool startsWith(const std::vector<char>& bytes, const std::array<unsigned char, N>& magic) {
  // The length test comes first, so memcmp never reads past the end of a short or empty file.
  return bytes.size() >= N && std::memcmp(bytes.data(), magic.data(), N) == 0;
}

// The decoder is chosen by the file's first bytes, never guessed: a text or a page that some
// lenient format would take is refused.
const char* formatOf(const std::vector<char>& bytes) {
  if (startsWith(bytes, PNG_MAGIC)) return "PNG";
  if (startsWith(bytes, JPEG_MAGIC)) return "JPG";
  return nullptr;
}

}  // namespace

Result<std::shared_ptr<SDL_Surface>> FilePicture::decode(const std::filesystem::path& file, const PictureLimits& limits) {
  std::error_code failed;
  // With an error code, a missing file becomes a refusal instead of an exception.
  const auto bytes = std::filesystem::file_size(file, failed);
  if (failed) return Error{"cannot be read"};
  if (bytes > limits.maxBytes) return Error{"is larger than " + std::to_string(limits.maxBytes) + " bytes"};
  std::ifstream in(file, std::ios::binary);
  std::vector<char> content{std::istreambuf_iterator<char>(in), {}};
  const char* format = formatOf(content);
  if (!format) return Error{"is no PNG or JPEG picture"};
  // Both formats say their size before any pixel: a small file may claim a huge picture.
  const auto size = std::strcmp(format, "PNG") == 0 ? pngHeaderSize(file) : jpegHeaderSize(file);
  if (!size) return Error{"is damaged"};
  const std::string tooWide = "is larger than " + std::to_string(limits.maxSide) + " pixels a side";
  // The limit itself is allowed: with maxSide 100, 100x100 passes and 101x1 is refused.
  if (size->width > limits.maxSide || size->height > limits.maxSide) return Error{tooWide};
  // The stream reads content in place without copying it, so content must outlive the decoding.
  SDL_RWops* stream = SDL_RWFromConstMem(content.data(), static_cast<int>(content.size()));
  // The 1 hands the stream to the loader, which closes it even when decoding fails.
  SDL_Surface* surface = stream ? IMG_LoadTyped_RW(stream, 1, format) : nullptr;
  if (!surface) return Error{"is damaged"};
  // Owned before the last check, so a refusal there frees the surface too.
  std::shared_ptr<SDL_Surface> owned(surface, SDL_FreeSurface);
  if (surface->w > limits.maxSide || surface->h > limits.maxSide) return Error{tooWide};
  return owned;
}

std::unique_ptr<FilePicture> FilePicture::load(const std::filesystem::path& file, const PictureLimits& limits,
                                               float widthPt, float heightPt) {
  auto pixels = decode(file, limits);
  if (!pixels) {
    log::warn("picture '{}' {}; not read", file.filename().string(), pixels.error());
    return nullptr;
  }
  return std::make_unique<FilePicture>(std::move(*pixels), widthPt, heightPt);
}

FilePicture::FilePicture(std::shared_ptr<SDL_Surface> pixels, float widthPt, float heightPt)
    : pixels(std::move(pixels)), w(widthPt), h(heightPt) {}

int FilePicture::pixelWidth() const { return pixels->w; }
int FilePicture::pixelHeight() const { return pixels->h; }

// At anchor (0.5, 0.5), a 40 by 20 picture spans (-20, -10) to (20, 10).
Bounds FilePicture::localBounds() const { return Bounds::ofRect(-anchorX() * w, -anchorY() * h, w, h); }

void FilePicture::draw(RenderContext& context, const Transform& parentTransform, float parentAlpha) const {
  if (!isVisible()) return;
  const float a = parentAlpha * alpha();
  if (a <= 0) return;
  // When no texture can be made, the pointer stays null and the next draw tries again.
  if (!texture) texture = makeTexture(context.renderer(), pixels.get());
  if (!texture) return;
  // The whole texture is stretched over the local bounds, so a new width or height needs no new
  // texture; the white tint changes only the opacity.
  drawTextureIn(context, *texture, {0, 0, texture->width(), texture->height()}, parentTransform * localTransform(),
                localBounds(), {1, 1, 1, a});
}

}  // namespace engine
