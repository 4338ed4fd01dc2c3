// Drawing primitives over SDL_Renderer in content coordinates (the renderer's logical size
// maps them to the window). Used only while a frame is drawn; headless apps have none.
#pragma once

#include "engine/display/geometry.hpp"
#include "engine/display/maskPicture.hpp"
#include "engine/display/texture.hpp"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

struct SourceRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// What one drawing call would change: where, and a digest of everything that decides its
// pixels (texture, part, corners, tint, clip).
struct Drawn {
  std::uint64_t signature = 0;
  Bounds bounds;
  // Every pixel of the bounds is overwritten, whatever was there: an upright opaque picture at
  // full opacity, neither clipped nor drawn into a layer.
  bool covers = false;
};

// FNV-1a over the bytes of plain values.
class Signature {
 public:
  template <typename T>
    requires std::is_trivially_copyable_v<T>
  Signature& add(const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    return addBytes(bytes, sizeof(T));
  }
  Signature& add(std::string_view text) { return addBytes(text.data(), text.size()); }
  std::uint64_t value() const { return hash; }

 private:
  Signature& addBytes(const void* data, std::size_t size);
  std::uint64_t hash = 14695981039346656037ull;
};

class RenderContext {
 public:
  explicit RenderContext(SDL_Renderer* renderer);

  SDL_Renderer* renderer() const { return sdl; }
  TextureCache& textures() { return cache; }
  MaskPixels& maskPixels() { return masks; }
  // Window pixels per content point, for rendering texts sharply.
  float pixelScale() const;
  // The size in pixels of the content area on the current target (the window's, letterbox
  // bars left out).
  std::pair<int, int> contentPixels() const;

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

  // While noting, drawing calls reach nothing but the list of what they would draw: a frame is
  // walked once so, to find what changed since the last, then drawn clipped to that.
  void startNoting();
  std::vector<Drawn> stopNoting();
  bool isNoting() const { return noting; }
  // Notes a call's bounds (content coordinates) as far as the clips let it show.
  void note(const Signature& signature, Bounds bounds, bool covers = false);

  // Calls are left out until the one with this signature: it covers what is drawn, so nothing
  // drawn before it would show.
  void drawFrom(std::uint64_t coveringSignature) { awaited = coveringSignature; }
  bool isAwaitingCover() const { return awaited.has_value(); }

  class LayerScope {
   public:
    explicit LayerScope(RenderContext& context) : owner(context) { ++owner.layers; }
    ~LayerScope() { --owner.layers; }
    LayerScope(const LayerScope&) = delete;
    LayerScope& operator=(const LayerScope&) = delete;

   private:
    RenderContext& owner;
  };
  // What is drawn while the scope lives goes into a layer composed afterwards, not straight
  // onto the picture: it covers nothing there.
  [[nodiscard]] LayerScope enterLayer() { return LayerScope(*this); }

 private:
  SDL_Renderer* sdl;
  TextureCache cache;
  MaskPixels masks;
  std::vector<Bounds> clips;
  bool noting = false;
  std::vector<Drawn> noted;
  std::optional<std::uint64_t> awaited;
  int layers = 0;

  // True when the call may be left out: noted instead, hidden by a later call, or wholly outside
  // the clip.
  bool skipDrawing(const Signature& signature, Bounds bounds, bool covers = false);
};

}  // namespace engine
