#include "engine/display/maskPicture.hpp"

#include "engine/core/log.hpp"
#include "engine/display/renderContext.hpp"
#include "engine/display/stage.hpp"
#include "engine/files/folders.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

Bounds centredOn0(int width, int height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  return Bounds::ofRect(-w / 2, -h / 2, w, h);
}

// RGBA32 keeps the bytes in the order r, g, b, a.
int brightnessAt(const SDL_Surface& mask, Point local) {
  const int x = static_cast<int>(std::floor(local.x + static_cast<float>(mask.w) / 2));
  const int y = static_cast<int>(std::floor(local.y + static_cast<float>(mask.h) / 2));
  if (x < 0 || y < 0 || x >= mask.w || y >= mask.h) return 0;
  const auto* p = static_cast<const Uint8*>(mask.pixels) + y * mask.pitch + x * 4;
  return (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000;
}

// The layer holds colours already multiplied by their opacity (blended over transparent black);
// they go back to plain colours for drawing, with the opacity weighted by the mask.
void weightByMask(std::vector<Uint8>& pixels, const SDL_Rect& rect, Point pixelsPerPoint,
                  const SDL_Surface& mask, const Transform& toGroup) {
  for (int y = 0; y < rect.h; ++y) {
    for (int x = 0; x < rect.w; ++x) {
      Uint8* p = &pixels[static_cast<std::size_t>((y * rect.w + x) * 4)];
      const Point content{(static_cast<float>(rect.x + x) + 0.5f) / pixelsPerPoint.x,
                          (static_cast<float>(rect.y + y) + 0.5f) / pixelsPerPoint.y};
      const int weight = brightnessAt(mask, toGroup.apply(content));
      const int alpha = p[3];
      if (alpha == 0 || weight == 0) {
        std::fill(p, p + 4, Uint8{0});
        continue;
      }
      for (int c = 0; c < 3; ++c) p[c] = static_cast<Uint8>(std::min(255, p[c] * 255 / alpha));
      p[3] = static_cast<Uint8>(alpha * weight / 255);
    }
  }
}

}  // namespace

Bounds maskPictureBounds(const std::string& picture) {
  const PictureSize size = pictureSize(picture);
  if (size.width <= 0 || size.height <= 0) return {};
  return centredOn0(size.width, size.height);
}

const SDL_Surface* MaskPixels::get(const std::string& picture) {
  if (auto it = surfaces.find(picture); it != surfaces.end()) return it->second.get();
  const auto path = files::resourcePath(picture);
  SDL_Surface* loaded = path ? IMG_Load(path->c_str()) : nullptr;
  SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (loaded) SDL_FreeSurface(loaded);
  if (!rgba) log::warn("mask picture '{}' cannot be read", picture);
  surfaces.emplace(picture, std::shared_ptr<SDL_Surface>(rgba, [](SDL_Surface* s) {
                     if (s) SDL_FreeSurface(s);
                   }));
  return rgba;
}

void drawMasked(RenderContext& context, const std::string& picture,
                const Transform& groupTransform, const std::function<void()>& drawContent) {
  const SDL_Surface* mask = context.maskPixels().get(picture);
  if (!mask || !groupTransform.isInvertible()) return;
  const auto inLayer = context.enterLayer();
  if (context.isNoting()) {
    // The content's own calls are noted too: a change in them marks where the result changes.
    context.note(Signature().add('M').add(picture).add(groupTransform), groupTransform.mapBounds(centredOn0(mask->w, mask->h)));
    drawContent();
    return;
  }
  if (context.isAwaitingCover()) return;
  SDL_Renderer* renderer = context.renderer();
  const auto [width, height] = context.contentPixels();
  const Point pixelsPerPoint{static_cast<float>(width) / CONTENT_WIDTH,
                             static_cast<float>(height) / CONTENT_HEIGHT};
  const Bounds region = groupTransform.mapBounds(centredOn0(mask->w, mask->h))
                            .intersect(Bounds::ofRect(0, 0, CONTENT_WIDTH, CONTENT_HEIGHT));
  if (width <= 0 || height <= 0 || region.isEmpty()) return;
  SDL_Rect rect;
  rect.x = static_cast<int>(std::floor(region.xMin * pixelsPerPoint.x));
  rect.y = static_cast<int>(std::floor(region.yMin * pixelsPerPoint.y));
  rect.w = std::min(width, static_cast<int>(std::ceil(region.xMax * pixelsPerPoint.x))) - rect.x;
  rect.h = std::min(height, static_cast<int>(std::ceil(region.yMax * pixelsPerPoint.y))) - rect.y;
  if (rect.w <= 0 || rect.h <= 0) return;

  // The content is drawn into a layer of the content area's size, with the same clips.
  const OwnedTexture layer(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_TARGET, width, height));
  if (!layer) {
    log::warn("mask picture '{}': {}", picture, SDL_GetError());
    return;
  }
  SDL_Texture* previous = SDL_GetRenderTarget(renderer);
  SDL_SetRenderTarget(renderer, layer.get());
  SDL_RenderSetLogicalSize(renderer, static_cast<int>(CONTENT_WIDTH), static_cast<int>(CONTENT_HEIGHT));
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  SDL_RenderClear(renderer);
  context.applyClip();
  drawContent();
  std::vector<Uint8> pixels(static_cast<std::size_t>(rect.w * rect.h * 4));
  const bool read = SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                                         rect.w * 4) == 0;
  SDL_SetRenderTarget(renderer, previous);
  // Each layer gets the content's logical size; the window keeps its own.
  if (previous) {
    SDL_RenderSetLogicalSize(renderer, static_cast<int>(CONTENT_WIDTH), static_cast<int>(CONTENT_HEIGHT));
  }
  // SDL sends no clip equal to the last one it sent, and OpenGL places a clip by the target it
  // was sent for: the layer's, upside down on the window. Cleared first, it is sent again.
  SDL_RenderSetClipRect(renderer, nullptr);
  context.applyClip();
  if (!read) {
    log::warn("mask picture '{}': {}", picture, SDL_GetError());
    return;
  }

  weightByMask(pixels, rect, pixelsPerPoint, *mask, groupTransform.inverse());
  const OwnedTexture masked(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                              SDL_TEXTUREACCESS_STATIC, rect.w, rect.h));
  if (!masked) return;
  SDL_UpdateTexture(masked.get(), nullptr, pixels.data(), rect.w * 4);
  SDL_SetTextureBlendMode(masked.get(), SDL_BLENDMODE_BLEND);
  const SDL_FRect target{static_cast<float>(rect.x) / pixelsPerPoint.x,
                         static_cast<float>(rect.y) / pixelsPerPoint.y,
                         static_cast<float>(rect.w) / pixelsPerPoint.x,
                         static_cast<float>(rect.h) / pixelsPerPoint.y};
  SDL_RenderCopyF(renderer, masked.get(), nullptr, &target);
}

}  // namespace engine
