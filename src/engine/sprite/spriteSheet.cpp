/*
 * Converts between animation frames and clock ticks, and makes the atlas texture on first use.
 * framesAfter() rounds down and firstTickAfter() rounds up, so they agree on the tick where a
 * frame first appears.
 */
#include "engine/sprite/spriteSheet.hpp"

#include "engine/core/log.hpp"
#include "engine/display/renderContext.hpp"
#include "engine/files/folders.hpp"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {
namespace {

constexpr std::int64_t TICKS_PER_SECOND = 60;

}  // namespace

double SpriteSet::durationMs() const {
  return static_cast<double>(frameCount) / frameRate * timeScale;
}

// A frame lasts timeScale / frameRate ms and a tick 1000 / 60 ms; integer maths keeps the
// boundaries exact.
std::int64_t SpriteSet::framesAfter(std::int64_t ticks) const {
  // At frameRate 24 and timeScale 1000 a frame lasts 2.5 ticks: 2 ticks give 48000 / 60000 = 0
  // frames, 3 ticks give 1.
  return ticks * 1000 * frameRate / (TICKS_PER_SECOND * timeScale);
}

std::int64_t SpriteSet::firstTickAfter(std::int64_t frames) const {
  const std::int64_t numerator = frames * TICKS_PER_SECOND * timeScale;
  const std::int64_t denominator = std::int64_t{1000} * frameRate;
  // Rounds up: at 24 and 1000, one frame gives 83999 / 24000 = 3 ticks.
  return (numerator + denominator - 1) / denominator;
}

const SpriteSet* SpriteSheet::findSet(std::string_view name) const {
  for (const auto& set : sets) {
    if (set.name == name) return &set;
  }
  return nullptr;
}

std::shared_ptr<Texture> SpriteSheet::texture(RenderContext& context) const {
  // A failed attempt is remembered, so the atlas is not read and logged again on each draw.
  if (atlasTexture || textureFailed) return atlasTexture;
  const auto path = files::resourcePath(atlas);
  SDL_Surface* surface = path ? IMG_Load(path->c_str()) : nullptr;
  if (surface) {
    atlasTexture = makeTexture(context.renderer(), surface);
    SDL_FreeSurface(surface);
  }
  if (!atlasTexture) {
    textureFailed = true;
    log::warn("sprite sheet '{}': atlas '{}' cannot be drawn", module, atlas);
  }
  return atlasTexture;
}

}  // namespace engine
