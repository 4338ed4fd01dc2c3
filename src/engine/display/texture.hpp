// Pixels on the GPU side, shared by every object that draws them: releasing a cache entry never
// frees a texture still on screen.
#pragma once

#include "engine/display/pictureHeader.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

// A texture this code made and destroys (render targets, layers).
struct TextureDeleter {
  void operator()(SDL_Texture* texture) const;
};
using OwnedTexture = std::unique_ptr<SDL_Texture, TextureDeleter>;

class Texture {
 public:
  // `opaque`: every pixel is fully opaque, so the texture may be drawn without blending.
  Texture(SDL_Texture* texture, int widthPx, int heightPx, bool opaque = false);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  SDL_Texture* handle() const { return texture; }
  int width() const { return w; }
  int height() const { return h; }
  bool isOpaque() const { return opaque; }
  // Unique among all textures of the process, also after one is freed and its address reused:
  // what tells a frame's picture from the last one's.
  std::uint64_t serial() const { return number; }

 private:
  SDL_Texture* texture;
  int w, h;
  bool opaque;
  std::uint64_t number;
};

std::shared_ptr<Texture> makeTexture(SDL_Renderer* renderer, SDL_Surface* surface);

// Textures by resource name. A missing picture logs one line and draws nothing.
class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer) : renderer(renderer) {}
  std::shared_ptr<Texture> get(const std::string& name);
  void release(const std::string& name) { textures.erase(name); }
  void clear() { textures.clear(); }

 private:
  SDL_Renderer* renderer;
  std::unordered_map<std::string, std::shared_ptr<Texture>> textures;
  std::unordered_set<std::string> missing;
};

// Size of a picture in pixels, read without a renderer (headless layout needs it too); 0 by 0
// for a missing picture.
PictureSize pictureSize(const std::string& name);

}  // namespace engine
