/*
 * Turns a PNG or JPEG file into a drawable picture. Both load() and whyRefused() run decode(),
 * which goes from cheap checks to costly ones: file size, first bytes, PNG header, full decode,
 * decoded size. A refusal comes back in `why` as a phrase that fits after the file's name; load()
 * logs it and whyRefused() returns it. The decoded surface stays with the picture, and the first
 * draw that shows it makes the texture.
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
  return bytes.size() >= N && std::memcmp(bytes.data(), magic.data(), N) == 0;
}

// The decoder is chosen by the file's first bytes, never guessed: a text or a page that some
// lenient format would take is refused.
const char* formatOf(const std::vector<char>& bytes) {
  if (startsWith(bytes, PNG_MAGIC)) return "PNG";
  if (startsWith(bytes, JPEG_MAGIC)) return "JPG";
  return nullptr;
}

// Nothing, with the reason in `why`, when the file is refused.
std::shared_ptr<SDL_Surface> decode(const std::filesystem::path& file, const PictureLimits& limits, std::string& why) {
  std::error_code failed;
  const auto bytes = std::filesystem::file_size(file, failed);
  if (failed) {
    why = "cannot be read";
    return nullptr;
  }
  // Checked before the read, so a file found over the limit isn't pulled into memory. One of
  // exactly maxBytes passes.
  if (bytes > limits.maxBytes) {
    why = "is larger than " + std::to_string(limits.maxBytes) + " bytes";
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<char> content{std::istreambuf_iterator<char>(in), {}};
  const char* format = formatOf(content);
  const std::string tooWide = "is larger than " + std::to_string(limits.maxSide) + " pixels a side";
  if (!format) {
    why = "is no PNG or JPEG picture";
    return nullptr;
  }
  // A PNG says its size before any pixel is decoded.
  if (const auto size = pngHeaderSize(file);
      size && (size->width > limits.maxSide || size->height > limits.maxSide)) {
    why = tooWide;
    return nullptr;
  }
  SDL_RWops* stream = SDL_RWFromConstMem(content.data(), static_cast<int>(content.size()));
  // The stream reads straight from `content`, which has to live until the decode is done. The 1
  // makes SDL_image close the stream, on failure too.
  SDL_Surface* surface = stream ? IMG_LoadTyped_RW(stream, 1, format) : nullptr;
  if (!surface) {
    why = "is damaged";
    return nullptr;
  }
  std::shared_ptr<SDL_Surface> owned(surface, SDL_FreeSurface);
  // A JPEG is measured only here. With a maxSide of 512, 512x512 passes and 512x513 is refused,
  // and `owned` frees the surface on return.
  if (surface->w > limits.maxSide || surface->h > limits.maxSide) {
    why = tooWide;
    return nullptr;
  }
  return owned;
}

}  // namespace

std::unique_ptr<FilePicture> FilePicture::load(const std::filesystem::path& file, const PictureLimits& limits,
                                               float widthPt, float heightPt) {
  std::string why;
  auto pixels = decode(file, limits, why);
  if (!pixels) {
    log::warn("picture '{}' {}; not read", file.filename().string(), why);
    return nullptr;
  }
  return std::make_unique<FilePicture>(std::move(pixels), widthPt, heightPt);
}

std::optional<std::string> FilePicture::whyRefused(const std::filesystem::path& file, const PictureLimits& limits) {
  std::string why;
  // Does the full decode and drops the pixels, so asking costs about as much as loading.
  if (decode(file, limits, why)) return std::nullopt;
  return why;
}

FilePicture::FilePicture(std::shared_ptr<SDL_Surface> pixels, float widthPt, float heightPt)
    : pixels(std::move(pixels)), w(widthPt), h(heightPt) {}

int FilePicture::pixelWidth() const { return pixels->w; }
int FilePicture::pixelHeight() const { return pixels->h; }

// The anchor is the origin: at (0.5, 0.5) a 100 by 40 picture spans -50 to 50 across and -20 to 20
// down.
Bounds FilePicture::localBounds() const { return Bounds::ofRect(-anchorX() * w, -anchorY() * h, w, h); }

void FilePicture::draw(RenderContext& context, const Transform& parentTransform, float parentAlpha) const {
  if (!isVisible()) return;
  const float a = parentAlpha * alpha();
  if (a <= 0) return;
  // Making the texture needs the context's renderer, hence a mutable member filled in a const
  // method. If it fails, nothing is drawn and the next draw tries again.
  if (!texture) texture = makeTexture(context.renderer(), pixels.get());
  if (!texture) return;
  drawTextureIn(context, *texture, {0, 0, texture->width(), texture->height()}, parentTransform * localTransform(),
                localBounds(), {1, 1, 1, a});
}

}  // namespace engine
