/*
 * Cuts one picture into a table of glyphs when a font is built, then turns each text into a group
 * of small images. Both alignment paths of `write` end in `place`, which gets its image from
 * `writeChar` and hands it to the group. Fonts are not changed after construction, so holders can
 * share one through the cache, which keeps only weak references.
 */
#include "core/font.hpp"

#include "engine/core/log.hpp"
#include "engine/display/texture.hpp"

#include <cmath>

namespace game {

BitmapFont::BitmapFont(FontConfiguration config) : configuration(std::move(config)) {
  // The picture may hold more pixels than its size in points (dense screens).
  const engine::PictureSize pixels = engine::pictureSize(configuration.fontName);
  // A picture 200 pixels wide declared as 100 points gives 2, so a 10-point cell is cut as 20
  // pixels but still drawn 10 points wide. If either width is unknown, points count as pixels.
  const float scale = pixels.width > 0 && configuration.width > 0
                          ? static_cast<float>(pixels.width) / configuration.width
                          : 1.0f;
  sheet.picture = configuration.fontName;
  sheet.frameWidth = static_cast<int>(std::lround(configuration.fontWidth * scale));
  sheet.frameHeight = static_cast<int>(std::lround(configuration.fontHeight * scale));
  sheet.numFrames = static_cast<int>(configuration.charOrder.size());
  // Cut once: a text is written again whenever its value changes.
  for (std::size_t i = 0; i < configuration.charOrder.size(); ++i) {
    const int cell = static_cast<int>(i) + 1;
    glyphs[configuration.charOrder[i]] = {cell, sheet.frame(cell)};
  }
}

std::unique_ptr<engine::Image> BitmapFont::writeChar(char c, float x, float y) const {
  const auto found = glyphs.find(c);
  if (found == glyphs.end()) {
    engine::log::warn("font {}: no glyph for '{}'", configuration.fontName, c);
    return nullptr;
  }
  const Glyph& cut = found->second;
  auto glyph = cut.rect ? std::make_unique<engine::Image>(configuration.fontName, *cut.rect, configuration.fontWidth,
                                                          configuration.fontHeight)
                        : std::make_unique<engine::Image>(sheet, cut.cell, configuration.fontWidth,
                                                          configuration.fontHeight);
  glyph->setPosition(x, y);
  return glyph;
}

void BitmapFont::place(engine::Group& group, char c, float x, float y, float alpha) const {
  if (c == ' ') return;  // a space keeps its place and draws nothing
  if (auto glyph = writeChar(c, x, y)) {
    glyph->setAlpha(alpha);
    group.add(std::move(glyph));
  }
}

engine::Group& BitmapFont::write(engine::Group& parent, std::string_view text, float x, float y) const {
  auto& group = parent.emplace<engine::Group>();
  const int length = static_cast<int>(text.size());
  const float space = configuration.fontSpace;
  if (configuration.rightAlign.value_or(false)) {
    const int filling = std::max(0, configuration.padding.value_or(0) - length);
    // Places are counted from the right edge. With "42", padding 4, space 10 and x = 100, the
    // fillers land at 70 and 80, the 4 at 90 and the 2 at 100. A text longer than the padding is
    // not cut.
    for (int i = length + filling; i >= 1; --i) {
      if (i <= length) {
        place(group, text[i - 1], x - static_cast<float>(length - i) * space, y, 1);
      } else {
        place(group, configuration.paddingChar, x - static_cast<float>(i - 1) * space, y,
              configuration.paddingAlpha);
      }
    }
  } else {
    const bool centred = configuration.centerAlign.value_or(false);
    // Half the span between the first and last glyph centres lies left of x: three glyphs 10 apart
    // at x = 100 start at 90.
    const float first = centred ? x - static_cast<float>(length - 1) * space / 2 : x;
    for (int i = 0; i < length; ++i) place(group, text[i], first + static_cast<float>(i) * space, y, 1);
  }
  return group;
}

std::shared_ptr<BitmapFont> FontCache::newFont(const FontConfiguration& configuration) {
  // Entries whose font is gone are swept here, so the map does not grow with dead configurations.
  std::erase_if(fonts, [](const auto& entry) { return entry.second.expired(); });
  auto& cached = fonts[configuration];
  if (auto font = cached.lock()) return font;
  auto font = std::make_shared<BitmapFont>(configuration);
  cached = font;
  return font;
}

}  // namespace game
