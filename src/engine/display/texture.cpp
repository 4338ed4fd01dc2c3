#include "engine/display/texture.hpp"

#include "engine/core/log.hpp"
#include "engine/files/folders.hpp"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {
namespace {

// One line per missing picture, however often it is asked for.
void reportMissing(const std::string& name) {
  static std::unordered_set<std::string> reported;
  if (reported.insert(name).second) log::warn("picture '{}' not found", name);
}

SDL_Surface* loadSurface(const std::string& name) {
  const auto path = files::resourcePath(name);
  SDL_Surface* surface = path ? IMG_Load(path->c_str()) : nullptr;
  if (!surface) reportMissing(name);
  return surface;
}

// Whether no pixel of the surface lets anything behind it show through.
bool isOpaque(SDL_Surface* surface) {
  Uint32 key = 0;
  if (SDL_GetColorKey(surface, &key) == 0) return false;
  // A palette may hold translucent colours: those are looked at pixel by pixel too.
  const Uint32 format = surface->format->format;
  if (!SDL_ISPIXELFORMAT_ALPHA(format) && !SDL_ISPIXELFORMAT_INDEXED(format)) return true;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return false;
  bool opaque = true;
  for (int y = 0; y < rgba->h && opaque; ++y) {
    const auto* row = static_cast<const Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      if (row[x * 4 + 3] != 255) {
        opaque = false;
        break;
      }
    }
  }
  SDL_FreeSurface(rgba);
  return opaque;
}

}  // namespace

void TextureDeleter::operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }

Texture::Texture(SDL_Texture* t, int widthPx, int heightPx, bool opaque)
    : texture(t), w(widthPx), h(heightPx), opaque(opaque) {
  static std::uint64_t made = 0;
  number = ++made;
}
Texture::~Texture() {
  if (texture) SDL_DestroyTexture(texture);
}

std::shared_ptr<Texture> makeTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  if (!texture) {
    log::warn("texture: {}", SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return std::make_shared<Texture>(texture, surface->w, surface->h, isOpaque(surface));
}

std::shared_ptr<Texture> TextureCache::get(const std::string& name) {
  if (auto it = textures.find(name); it != textures.end()) return it->second;
  if (missing.contains(name)) return nullptr;
  SDL_Surface* surface = loadSurface(name);
  if (!surface) {
    missing.insert(name);
    return nullptr;
  }
  auto texture = makeTexture(renderer, surface);
  SDL_FreeSurface(surface);
  if (!texture) return nullptr;
  textures.emplace(name, texture);
  return texture;
}

// Kept by name for the resource folder in use, found before the name is resolved to a path; a
// change of resource folder starts afresh, so another folder never reads stale sizes.
PictureSize pictureSize(const std::string& name) {
  static std::string folder;
  static std::unordered_map<std::string, PictureSize> sizes;
  if (files::resourceFolder().native() != folder) {
    folder = files::resourceFolder().native();
    sizes.clear();
  }
  if (auto it = sizes.find(name); it != sizes.end()) return it->second;
  const auto path = files::resourcePath(name);
  const auto size = path ? pictureFileSize(*path) : std::nullopt;
  if (!size) reportMissing(name);
  sizes.emplace(name, size.value_or(PictureSize{}));
  return size.value_or(PictureSize{});
}

}  // namespace engine
