// Bitmap font pictures: glyph cells of the given size, filled left to right and row by row in the
// font's character order, over a picture of the given size.
#include "palette.hpp"
#include "pictures.hpp"

#include <string>

namespace artgen {

namespace {

struct FontDef {
  const char* path;
  int cell;
  int width, height;
  const char* chars;  // one byte per cell
  Color fill;
  double glyphWidth;  // the widest a glyph may be, so a cut on a slightly different grid still holds it
};

void glyphGrid(cairo_t* cr, const FontDef& f) {
  const int columns = f.width / f.cell;
  const std::string chars = f.chars;
  for (size_t i = 0; i < chars.size(); ++i) {
    const double x = double(i % size_t(columns)) * f.cell + f.cell / 2.0;
    const double y = double(i / size_t(columns)) * f.cell + f.cell / 2.0;
    outlinedText(cr, std::string(1, chars[i]), x, y, f.cell * 0.78, f.fill, colors::DARK, f.glyphWidth,
                 std::max(1.2, f.cell / 14.0));
  }
}

}  // namespace

void addFontPictures(std::vector<Picture>& out) {
  const FontDef FONTS[] = {
      {"gfx/score_numbers.png", 20, 100, 60, "0123456789x", colors::WHITE, 16},
      {"gfx/number_loading.png", 25, 125, 50, "0123456789", colors::GOLD, 20},
      {"gfx/font_your_score.png", 35, 175, 70, "0123456789", colors::GOLD, 28},
      {"gfx/font_score_addition.png", 18, 108, 36, "+0123456789:", colors::CYAN, 15},
      // cut at 26 points by the selection screens and at 25 by a locked world's page
      {"worlds/common/font_level_selection.png", 26, 156, 52, "0123456789/", colors::WHITE, 15},
      {"gfx/sorted_orbs.png", 25, 125, 50, "0123456789", colors::DARK.lighter(0.9), 18},
  };
  for (const auto& f : FONTS) {
    out.push_back({f.path, f.width, f.height, [f](cairo_t* cr, double, double) { glyphGrid(cr, f); }});
  }
}

}  // namespace artgen
