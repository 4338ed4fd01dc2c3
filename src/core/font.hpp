// Bitmap fonts: short texts (mostly numbers) drawn with glyphs cut from one picture, left,
// centre or right aligned at a point. The cache gives requests of the same configuration one
// shared font, which stays usable until its last holder lets it go.
#pragma once

#include "engine/display/group.hpp"
#include "engine/display/image.hpp"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace game {

struct FontConfiguration {
  std::string fontName;  // the picture
  float fontWidth = 0;   // one glyph cell, in content points
  float fontHeight = 0;
  float width = 0;  // the whole picture, in content points
  float height = 0;
  std::string charOrder;  // one character per cell, in cell order
  float fontSpace = 0;    // between the centres of neighbouring glyph places
  std::optional<bool> centerAlign;
  std::optional<bool> rightAlign;  // wins over centerAlign
  // Right-aligned text only: at least this many places, filled on the left.
  std::optional<int> padding;
  char paddingChar = '0';
  float paddingAlpha = 1;

  auto key() const {
    return std::tie(fontName, fontWidth, fontHeight, width, height, charOrder, fontSpace,
                    centerAlign, rightAlign, padding, paddingChar, paddingAlpha);
  }
};

class BitmapFont {
 public:
  explicit BitmapFont(FontConfiguration configuration);

  const FontConfiguration& config() const { return configuration; }
  // One glyph centred at (x, y); nothing for a character outside the font.
  std::unique_ptr<engine::Image> writeChar(char c, float x, float y) const;
  // A new group of glyphs inserted into `parent`; removing the group removes the text.
  engine::Group& write(engine::Group& parent, std::string_view text, float x, float y) const;
  engine::Group& write(engine::Group& parent, long long number, float x, float y) const {
    return write(parent, std::to_string(number), x, y);
  }

 private:
  void place(engine::Group& group, char c, float x, float y, float alpha) const;

  FontConfiguration configuration;
  engine::ImageSheet sheet;
  struct Glyph {
    int cell = 0;  // 1-based
    std::optional<engine::SourceRect> rect;  // none when the picture has no such cell
  };
  std::map<char, Glyph> glyphs;  // a repeated character keeps its last cell
};

class FontCache {
 public:
  std::shared_ptr<BitmapFont> newFont(const FontConfiguration& configuration);

 private:
  struct Compare {
    bool operator()(const FontConfiguration& a, const FontConfiguration& b) const { return a.key() < b.key(); }
  };
  std::map<FontConfiguration, std::weak_ptr<BitmapFont>, Compare> fonts;
};

}  // namespace game
