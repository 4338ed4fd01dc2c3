/*
 * Makes labelled thumbnails and flows them onto PNG pages; writeContactPages first collects
 * positions, then writePage draws a page once its used height is known.
 */
#include "contact.hpp"

#include "paint.hpp"

#include <algorithm>

namespace artgen {

namespace {

// Points into the caller's tile list, which must stay unchanged until the page is written.
struct Placed {
  const Surface* tile;
  int x, y;
};

void writePage(const std::vector<Placed>& placed, int width, int height, const std::filesystem::path& file) {
  Surface page(width, std::max(1, height));
  cairo_set_source_rgb(page.cr(), 0.1, 0.1, 0.12);
  cairo_paint(page.cr());
  for (const auto& p : placed) {
    cairo_set_source_surface(page.cr(), p.tile->get(), p.x, p.y);
    cairo_paint(page.cr());
  }
  page.writePng(file);
}

}  // namespace

Surface labelledTile(cairo_surface_t* picture, const std::string& label, int box) {
  Surface tile(box, box + 14);
  cairo_t* cr = tile.cr();
  // a checker shows transparency
  for (int y = 0; y < box; y += 8) {
    for (int x = 0; x < box; x += 8) {
      // Neighbouring squares differ by 8 in x + y, so the parity alternates along both axes.
      const double v = ((x + y) / 8) % 2 ? 0.32 : 0.38;
      cairo_set_source_rgb(cr, v, v, v + 0.03);
      cairo_rectangle(cr, x, y, 8, 8);
      cairo_fill(cr);
    }
  }
  drawFitted(cr, picture, 1, 1, box - 2, box - 2);
  cairo_set_source_rgb(cr, 0.16, 0.16, 0.2);
  cairo_rectangle(cr, 0, box, box, 14);
  cairo_fill(cr);
  cairo_save(cr);
  // The clip cuts a long label at the tile edge.
  cairo_rectangle(cr, 0, box, box, 14);
  cairo_clip(cr);
  plainText(cr, label, 2, box + 11, 9, Color::hex(0xffffff));
  cairo_restore(cr);
  return tile;
}

void writeContactPages(const std::vector<Surface>& tiles, const std::filesystem::path& prefix, int pageWidth,
                       int pageHeight) {
  std::vector<Placed> placed;
  int x = 0, y = 0, row = 0, page = 1, used = 0;
  const auto flush = [&] {
    // Without tiles no page is written and no number is used up.
    if (placed.empty()) return;
    writePage(placed, pageWidth, used, prefix.string() + "-" + std::to_string(page++) + ".png");
    placed.clear();
    x = y = row = used = 0;
  };
  for (const auto& tile : tiles) {
    // With 96-wide tiles on a 1000-wide page, the tenth starts at 900 and ends at 996, so ten fit
    // in a row.
    if (x > 0 && x + tile.width() > pageWidth) {
      x = 0;
      y += row + 4;
      row = 0;
    }
    // Because y must be above 0, a tile in the first row is placed whatever its height.
    if (y > 0 && y + tile.height() > pageHeight) flush();
    placed.push_back({&tile, x, y});
    x += tile.width() + 4;
    row = std::max(row, tile.height());
    used = std::max(used, y + tile.height());
  }
  flush();
}

}  // namespace artgen
