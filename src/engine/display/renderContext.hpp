// Drawing primitives over SDL_Renderer in content coordinates (the renderer's logical size
// maps them to the window). Used only while a frame is drawn; headless apps have none.
#pragma once

#include "engine/display/geometry.hpp"
#include "engine/display/maskPicture.hpp"
#include "engine/display/texture.hpp"

#include <array>
#include <span>
#include <vector>

namespace engine {

struct SourceRect {
  int x = 0, y = 0, w = 0, h = 0;
};

class RenderContext {
 public:
  explicit RenderContext(SDL_Renderer* renderer);

  SDL_Renderer* renderer() const { return sdl; }
  TextureCache& textures() { return cache; }
  MaskPixels& maskPixels() { return masks; }
  // Window pixels per content point, for rendering texts sharply.
  float pixelScale() const;

  // Corners in order: top-left, top-right, bottom-right, bottom-left.
  void drawTexture(const Texture& texture, SourceRect source, const std::array<Point, 4>& corners,
                   Color tint);
  void fillConvex(std::span<const Point> polygon, Color color);
  void strokePolyline(std::span<const Point> points, float width, Color color, bool closed);

  class ClipScope {
   public:
    ClipScope() = default;
    explicit ClipScope(RenderContext* context) : owner(context) {}
    ClipScope(ClipScope&& other) noexcept : owner(other.owner) { other.owner = nullptr; }
    ClipScope& operator=(ClipScope&&) = delete;
    ~ClipScope();

   private:
    RenderContext* owner = nullptr;
  };
  // Clips what is drawn while the scope lives to a rectangle in content coordinates.
  [[nodiscard]] ClipScope pushClip(Bounds contentRect);
  bool isClippedAway() const { return !clips.empty() && clips.back().isEmpty(); }
  // Sets the innermost clip again, after a change of render target.
  void applyClip();

 private:
  SDL_Renderer* sdl;
  TextureCache cache;
  MaskPixels masks;
  std::vector<Bounds> clips;
};

}  // namespace engine
