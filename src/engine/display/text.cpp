/*
 * Measures a text at its nominal size for layout and renders it separately at the window's pixel
 * scale for drawing. The measured size changes only with the text, while the texture is made again
 * when the text or the pixel scale does.
 */
#include "engine/display/text.hpp"

#include "engine/display/fonts.hpp"
#include "engine/display/image.hpp"
#include "engine/display/renderContext.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>

namespace engine {
namespace {

// The caller must free the surface; null means rendering failed. A space stands in for empty text,
// which SDL_ttf may refuse as having no width.
SDL_Surface* renderText(TTF_Font* font, const std::string& text, float wrapPx) {
  const SDL_Color white{255, 255, 255, 255};
  const char* chars = text.empty() ? " " : text.c_str();
  if (wrapPx > 0) {
    return TTF_RenderUTF8_Blended_Wrapped(font, chars, white, static_cast<Uint32>(wrapPx));
  }
  return TTF_RenderUTF8_Blended(font, chars, white);
}

}  // namespace

Text::Text(std::string text, std::string fontName, float fontSize, float wrapWidth)
    : content(std::move(text)), font(std::move(fontName)), size(fontSize), wrap(wrapWidth) {
  measure();
}

void Text::setText(std::string value) {
  if (value == content) return;
  content = std::move(value);
  // The pixel scale has not changed, so without this reset draw would go on showing the old text.
  rendered.reset();
  measure();
}

void Text::fitWidth(float room) {
  // Works from the unscaled width, so repeated calls do not compound: 200 wide in a room of 150
  // gives 0.75.
  const float scale = w > room && w > 0 ? room / w : 1;
  setScale(scale, scale);
}

// The glyphs are rendered white and tinted when drawn, so a new colour needs no new texture.
void Text::setColor(Color value) { tint = value; }

void Text::measure() {
  TTF_Font* f = fonts::open(font, static_cast<int>(std::lround(size)));
  if (!f) {
    // Without a font the width is estimated per byte: 5 bytes at size 20 give 60 by 20.
    w = size * 0.6f * static_cast<float>(content.size());
    h = size;
    return;
  }
  SDL_Surface* surface = renderText(f, content, wrap);
  if (!surface) return;
  w = static_cast<float>(surface->w);
  h = static_cast<float>(surface->h);
  SDL_FreeSurface(surface);
  if (content.empty()) w = 0;
}

Bounds Text::localBounds() const { return Bounds::ofRect(-anchorX() * w, -anchorY() * h, w, h); }

void Text::draw(RenderContext& context, const Transform& parentTransform, float parentAlpha) const {
  if (!isVisible() || content.empty()) return;
  const float a = parentAlpha * alpha();
  if (a <= 0) return;
  const float scale = context.pixelScale();
  if (!rendered || renderedScale != scale) {
    rendered.reset();
    TTF_Font* f = fonts::open(font, static_cast<int>(std::lround(size * scale)));
    if (!f) return;
    SDL_Surface* surface = renderText(f, content, wrap * scale);
    if (!surface) return;
    rendered = makeTexture(context.renderer(), surface);
    SDL_FreeSurface(surface);
    renderedScale = scale;
    if (!rendered) return;
  }
  const SourceRect whole{0, 0, rendered->width(), rendered->height()};
  drawTextureIn(context, *rendered, whole, parentTransform * localTransform(), localBounds(),
                {tint.r, tint.g, tint.b, tint.a * a});
}

}  // namespace engine
