/*
 * Turns textured quads, convex polygons and lines into SDL calls, or merely records them. Each
 * textured quad or polygon first builds a signature and bounds and hands them to skipDrawing(),
 * which notes the call, discards it while a covering call is awaited, or drops it when it lies
 * outside the clip. Lines are split into polygons and so take the same path. Clips form a stack
 * whose top is already the intersection of those below, and SDL's clip is set again at each push
 * and pop.
 */
#include "engine/display/renderContext.hpp"

#include <SDL.h>

#include <cmath>

namespace engine {
namespace {

SDL_Color toSdl(Color c) {
  // Clamping comes before the cast, which would otherwise wrap values outside 0 to 255. An input
  // of 0.5 gives 127.5, rounded to 128.
  auto channel = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

SDL_Vertex vertex(Point p, SDL_Color color, float u = 0, float v = 0) {
  return {{p.x, p.y}, color, {u, v}};
}

// Blending only where something behind may show through: opaque pictures drawn at full opacity
// are simply copied, and sampled to the nearest pixel when each of their pixels covers whole
// window pixels (filtering would change nothing there but the cost).
void chooseDrawing(const Texture& texture, bool blend, bool nearest) {
  SDL_Texture* handle = texture.handle();
  const SDL_BlendMode blending = blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
  SDL_BlendMode current = SDL_BLENDMODE_BLEND;
  // The mode is set only when it differs or cannot be read, and the same goes for the sampling
  // below.
  if (SDL_GetTextureBlendMode(handle, &current) != 0 || current != blending) SDL_SetTextureBlendMode(handle, blending);
  const SDL_ScaleMode sampling = nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
  SDL_ScaleMode sampled = SDL_ScaleModeLinear;
  if (SDL_GetTextureScaleMode(handle, &sampled) != 0 || sampled != sampling) SDL_SetTextureScaleMode(handle, sampling);
}

bool isWhole(float value) { return std::abs(value - std::round(value)) < 1e-3f; }

// Each texture pixel covers whole window pixels: a whole scale, from a whole window pixel on.
bool coversWholePixels(float windowStart, float windowPixels, int texturePixels) {
  if (texturePixels <= 0) return false;
  const float scale = windowPixels / static_cast<float>(texturePixels);
  // The lower limit shuts out a scale of 0, which would pass as whole, yet leaves room for
  // rounding just under 1. From window pixel 10, 64 texture pixels over 128 give 2 and pass; over
  // 96 they give 1.5 and fail.
  return scale >= 0.999f && isWhole(scale) && isWhole(windowStart);
}

}  // namespace

// Bytes are mixed in one after another, so their order matters, and all the memory passed in
// counts, including any padding.
Signature& Signature::addBytes(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 1099511628211ull;
  }
  return *this;
}

RenderContext::RenderContext(SDL_Renderer* renderer) : sdl(renderer), cache(renderer) {}

// SDL reports the viewport in scaled units, so it is multiplied back to pixels: 480 by 320 at a
// scale of 2 gives 960 by 640.
std::pair<int, int> RenderContext::contentPixels() const {
  SDL_Rect viewport;
  SDL_RenderGetViewport(sdl, &viewport);
  float sx = 1, sy = 1;
  SDL_RenderGetScale(sdl, &sx, &sy);
  return {static_cast<int>(std::lround(static_cast<float>(viewport.w) * sx)),
          static_cast<int>(std::lround(static_cast<float>(viewport.h) * sy))};
}

void RenderContext::startNoting() {
  noting = true;
  // The last list was moved out, which leaves the vector in an unspecified state, so it is cleared
  // before reuse.
  noted.clear();
  awaited.reset();
}

std::vector<Drawn> RenderContext::stopNoting() {
  noting = false;
  return std::move(noted);
}

// The clip becomes part of the signature, so the same call under another clip counts as a change.
// A call with no visible area is not noted. Only a call outside all clips and layers may be noted
// as covering, since a clip could cut it and a mask could thin it.
void RenderContext::note(const Signature& signature, Bounds bounds, bool covers) {
  Signature clipped = signature;
  if (!clips.empty()) {
    clipped.add(clips.back());
    bounds = bounds.intersect(clips.back());
  }
  if (!bounds.isEmpty()) noted.push_back({clipped.value(), bounds, covers && clips.empty() && layers == 0});
}

bool RenderContext::skipDrawing(const Signature& signature, Bounds bounds, bool covers) {
  if (noting) {
    note(signature, bounds, covers);
    return true;
  }
  if (awaited) {
    // The awaited value is compared with the signature before any clip is added. That matches
    // because covering calls are noted only without clips, so a clip set for the redraw does not
    // disturb it. The matching call ends the wait and is itself drawn if the clip lets it through.
    if (layers > 0 || signature.value() != *awaited) return true;
    awaited.reset();
  }
  return !clips.empty() && bounds.intersect(clips.back()).isEmpty();
}

// The smaller of the two scales, but at least 1: scales of 3 and 2.5 give 2.5, while 0.5 gives 1.
float RenderContext::pixelScale() const {
  float sx = 1, sy = 1;
  SDL_RenderGetScale(sdl, &sx, &sy);
  return std::max(1.f, std::min(sx, sy));
}

void RenderContext::drawTexture(const Texture& texture, SourceRect source,
                                const std::array<Point, 4>& corners, Color tint) {
  const float tw = static_cast<float>(texture.width());
  const float th = static_cast<float>(texture.height());
  // Texture coordinates are fractions of the whole texture: a source from 32 to 64 in a width of
  // 128 runs from 0.25 to 0.5. Only the turned path below uses them.
  const float u0 = source.x / tw, v0 = source.y / th;
  const float u1 = (source.x + source.w) / tw, v1 = (source.y + source.h) / th;
  const SDL_Color color = toSdl(tint);
  Bounds bounds;
  for (const Point corner : corners) bounds.add(corner);
  // Axis-aligned pictures (most of a level) take the blitter, much faster in software.
  const bool axisAligned = corners[0].y == corners[1].y && corners[1].x == corners[2].x &&
                           corners[2].y == corners[3].y && corners[3].x == corners[0].x;
  const bool opaque = texture.isOpaque() && color.a == 255;
  // A turned quad does not fill its bounds and a translucent one lets the background through, so
  // only an upright opaque picture is passed as covering.
  if (skipDrawing(Signature().add('T').add(texture.serial()).add(source).add(corners).add(color), bounds,
                  axisAligned && opaque)) {
    return;
  }
  if (axisAligned) {
    const SDL_Rect src{source.x, source.y, source.w, source.h};
    // A mirrored picture has its first corner on the far side. The rectangle is given a positive
    // size and the mirroring goes into the flip flags: corner x values of 50 and 10 give left 10,
    // width 40 and a horizontal flip.
    const float left = std::min(corners[0].x, corners[1].x);
    const float top = std::min(corners[0].y, corners[3].y);
    const SDL_FRect dst{left, top, std::abs(corners[1].x - corners[0].x),
                        std::abs(corners[3].y - corners[0].y)};
    const int flip = (corners[1].x < corners[0].x ? SDL_FLIP_HORIZONTAL : 0) |
                     (corners[3].y < corners[0].y ? SDL_FLIP_VERTICAL : 0);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(sdl, &sx, &sy);
    chooseDrawing(texture, !opaque,
                  coversWholePixels(dst.x * sx, dst.w * sx, source.w) &&
                      coversWholePixels(dst.y * sy, dst.h * sy, source.h));
    // The tint is state on the texture, which several objects may share, so it is set before each
    // copy.
    SDL_SetTextureColorMod(texture.handle(), color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture.handle(), color.a);
    SDL_RenderCopyExF(sdl, texture.handle(), &src, &dst, 0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
    return;
  }
  // Turned pictures keep their filtered, blended edges.
  chooseDrawing(texture, true, false);
  // The vertices carry the tint here, so the texture's own modulation is put back to neutral
  // instead of staying at an earlier draw's values.
  SDL_SetTextureColorMod(texture.handle(), 255, 255, 255);
  SDL_SetTextureAlphaMod(texture.handle(), 255);
  const SDL_Vertex vertices[4] = {vertex(corners[0], color, u0, v0), vertex(corners[1], color, u1, v0),
                                  vertex(corners[2], color, u1, v1), vertex(corners[3], color, u0, v1)};
  static constexpr int INDICES[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(sdl, texture.handle(), vertices, 4, INDICES, 6);
}

void RenderContext::fillConvex(std::span<const Point> polygon, Color color) {
  // This also keeps the unsigned size() - 2 below from wrapping round.
  if (polygon.size() < 3) return;
  const SDL_Color c = toSdl(color);
  Signature signature;
  signature.add('P').add(c);
  Bounds bounds;
  for (const Point p : polygon) {
    signature.add(p);
    bounds.add(p);
  }
  if (skipDrawing(signature, bounds)) return;
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(polygon.size());
  for (const Point p : polygon) vertices.push_back(vertex(p, c));
  std::vector<int> indices;
  indices.reserve((polygon.size() - 2) * 3);
  // A fan from point 0, correct only for convex outlines: five points give (0,1,2), (0,2,3) and
  // (0,3,4), the 9 indices reserved above.
  for (int i = 1; i + 1 < static_cast<int>(polygon.size()); ++i) {
    indices.insert(indices.end(), {0, i, i + 1});
  }
  SDL_RenderGeometry(sdl, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                     indices.data(), static_cast<int>(indices.size()));
}

void RenderContext::strokePolyline(std::span<const Point> points, float width, Color color,
                                   bool closed) {
  const std::size_t n = points.size();
  if (n < 2 || width <= 0) return;
  const std::size_t segments = closed ? n : n - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    const Point a = points[i];
    // The modulo matters only for a closed line, whose last segment returns to point 0.
    const Point b = points[(i + 1) % n];
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length = std::hypot(dx, dy);
    // Repeated points have no direction, and dividing by their length would give NaN.
    if (length <= 0) continue;
    // The normal is half the width long. From (0, 0) to (10, 0) at width 4 it is (0, 2) and the
    // extension is (2, 0), so the quad spans x from -2 to 12 and y from -2 to 2.
    const float nx = -dy / length * width / 2, ny = dx / length * width / 2;
    // Extend each segment by half the width so that joints have no gaps.
    const float ex = dx / length * width / 2, ey = dy / length * width / 2;
    const Point quad[4] = {{a.x - ex + nx, a.y - ey + ny}, {b.x + ex + nx, b.y + ey + ny},
                           {b.x + ex - nx, b.y + ey - ny}, {a.x - ex - nx, a.y - ey - ny}};
    fillConvex(quad, color);
  }
}

// Intersecting with the enclosing clip means a nested one can never widen it. The caller must hold
// the returned scope for as long as the clip should last, and scopes must end in reverse order,
// because each one simply pops the top.
RenderContext::ClipScope RenderContext::pushClip(Bounds contentRect) {
  clips.push_back(clips.empty() ? contentRect : clips.back().intersect(contentRect));
  applyClip();
  return ClipScope(this);
}

RenderContext::ClipScope::~ClipScope() {
  if (!owner) return;
  owner->clips.pop_back();
  owner->applyClip();
}

void RenderContext::applyClip() {
  if (clips.empty()) {
    SDL_RenderSetClipRect(sdl, nullptr);
    return;
  }
  const Bounds& b = clips.back();
  if (b.isEmpty()) return;  // nothing is drawn then: see isClippedAway()
  const SDL_Rect rect{static_cast<int>(std::floor(b.xMin)), static_cast<int>(std::floor(b.yMin)),
                      static_cast<int>(std::ceil(b.width())), static_cast<int>(std::ceil(b.height()))};
  SDL_RenderSetClipRect(sdl, &rect);
}

}  // namespace engine
