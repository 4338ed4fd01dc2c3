#include "engine/display/frameCanvas.hpp"

#include "engine/core/log.hpp"
#include "engine/display/stage.hpp"

#include <SDL.h>

#include <cmath>

namespace engine {
namespace {

const Bounds CONTENT = Bounds::ofRect(0, 0, CONTENT_WIDTH, CONTENT_HEIGHT);
// Filtered edges reach a little past a picture's corners.
constexpr float MARGIN = 1;
// Past these, one pass over the whole picture costs less than many small ones.
constexpr std::size_t MOST_REGIONS = 8;
constexpr float MOST_CHANGED_SHARE = 0.6f;

Bounds grownToWholePoints(const Bounds& b) {
  return Bounds{std::floor(b.xMin - MARGIN), std::floor(b.yMin - MARGIN), std::ceil(b.xMax + MARGIN),
                std::ceil(b.yMax + MARGIN)}
      .intersect(CONTENT);
}

bool overlap(const Bounds& a, const Bounds& b) { return !a.intersect(b).isEmpty(); }

float area(const Bounds& b) { return b.width() * b.height(); }

// Merges overlapping regions until none overlap.
void mergeOverlapping(std::vector<Bounds>& regions) {
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < regions.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < regions.size(); ++j) {
        if (!overlap(regions[i], regions[j])) continue;
        regions[i].add(regions[j]);
        regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
        break;
      }
    }
  }
}

}  // namespace

std::vector<Bounds> changedRegions(const std::vector<Drawn>& before, const std::vector<Drawn>& now) {
  if (before.size() != now.size()) return {CONTENT};
  std::vector<Bounds> regions;
  for (std::size_t i = 0; i < now.size(); ++i) {
    const Drawn& was = before[i];
    const Drawn& is = now[i];
    if (was.signature == is.signature && was.bounds.xMin == is.bounds.xMin && was.bounds.yMin == is.bounds.yMin &&
        was.bounds.xMax == is.bounds.xMax && was.bounds.yMax == is.bounds.yMax) {
      continue;
    }
    for (const Bounds& b : {was.bounds, is.bounds}) {
      const Bounds region = grownToWholePoints(b);
      if (!region.isEmpty()) regions.push_back(region);
    }
  }
  mergeOverlapping(regions);
  float changed = 0;
  for (const Bounds& region : regions) changed += area(region);
  if (regions.size() > MOST_REGIONS || changed > MOST_CHANGED_SHARE * area(CONTENT)) return {CONTENT};
  return regions;
}

std::optional<std::uint64_t> coveringCall(const std::vector<Drawn>& calls, const Bounds& area) {
  // A point more all round: pixels whose clip was rounded outwards are covered too.
  const Bounds needed = Bounds{area.xMin - 1, area.yMin - 1, area.xMax + 1, area.yMax + 1}.intersect(CONTENT);
  for (auto call = calls.rbegin(); call != calls.rend(); ++call) {
    const Bounds& b = call->bounds;
    if (call->covers && b.xMin <= needed.xMin && b.yMin <= needed.yMin && b.xMax >= needed.xMax && b.yMax >= needed.yMax) {
      return call->signature;
    }
  }
  return std::nullopt;
}

bool FrameCanvas::keepTarget() {
  if (!keeping) return false;
  SDL_Renderer* sdl = context.renderer();
  // The software renderer crops a scaled picture differently when clipped: drawn in parts,
  // its edges would move by a pixel where the parts meet.
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(sdl, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE)) return false;
  const auto [w, h] = context.contentPixels();
  if (w == width && h == height) return target != nullptr;
  width = w;
  height = h;
  whole = true;
  target.reset(w > 0 && h > 0 ? SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h) : nullptr);
  if (!target) {
    if (w > 0 && h > 0) log::warn("frame canvas {}x{}: {}; drawing every frame whole", w, h, SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(target.get(), SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(target.get(), SDL_ScaleModeNearest);
  windowCopy.prepare(sdl, target.get());
  return true;
}

void FrameCanvas::compose(const Stage& stage) {
  SDL_Renderer* sdl = context.renderer();
  SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
  if (!keepTarget()) {
    SDL_RenderClear(sdl);
    stage.draw(context, Transform{}, 1);
    return;
  }
  context.startNoting();
  stage.draw(context, Transform{}, 1);
  std::vector<Drawn> now = context.stopNoting();
  const std::vector<Bounds> regions = whole ? std::vector<Bounds>{CONTENT} : changedRegions(last, now);
  whole = false;
  last = std::move(now);
  if (!regions.empty()) {
    SDL_SetRenderTarget(sdl, target.get());
    SDL_RenderSetLogicalSize(sdl, static_cast<int>(CONTENT_WIDTH), static_cast<int>(CONTENT_HEIGHT));
    // SDL rounds a clip's scaled place and size down, so its far edges can fall up to two pixels
    // short (at 1.5 pixels a point, a clip ending on the content's edge missed its last pixel):
    // the clip is grown by two pixels' worth, and the clear fills the clip itself, so what is
    // cleared is what is drawn again.
    float sx = 1, sy = 1;
    SDL_RenderGetScale(sdl, &sx, &sy);
    const float growX = std::ceil(2 / sx), growY = std::ceil(2 / sy);
    for (const Bounds& region : regions) {
      const Bounds clipped{region.xMin - growX, region.yMin - growY, region.xMax + growX, region.yMax + growY};
      const auto clip = context.pushClip(clipped);
      // Under a picture that covers the region, neither the clear nor anything before it shows.
      if (const auto cover = coveringCall(last, clipped)) {
        context.drawFrom(*cover);
      } else {
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(sdl, nullptr);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
      }
      stage.draw(context, Transform{}, 1);
    }
    SDL_SetRenderTarget(sdl, nullptr);
  }
  // The copy covers the window but for letterbox bars.
  int windowWidth = 0, windowHeight = 0;
  SDL_GetRendererOutputSize(sdl, &windowWidth, &windowHeight);
  if (windowWidth != width || windowHeight != height) SDL_RenderClear(sdl);
  if (windowCopy.isReady()) {
    SDL_Rect viewport;
    SDL_RenderGetViewport(sdl, &viewport);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(sdl, &sx, &sy);
    windowCopy.copy(static_cast<int>(std::lround(static_cast<float>(viewport.x) * sx)),
                    static_cast<int>(std::lround(static_cast<float>(viewport.y) * sy)), width, height, windowHeight);
    return;
  }
  const SDL_FRect content{0, 0, CONTENT_WIDTH, CONTENT_HEIGHT};
  SDL_RenderCopyF(sdl, target.get(), nullptr, &content);
}

}  // namespace engine
