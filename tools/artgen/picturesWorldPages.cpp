// Pictures that the world list and the world files name: each world's page (open and locked),
// its title while locked, its level tiles and the decoration shown above its open page.
#include "pictures.hpp"
#include "playObjects.hpp"
#include "ui.hpp"

#include <string>

namespace artgen {

namespace {

// Joins path parts with "/", so world 2 and "plumo.png" give "worlds/2/plumo.png".
std::string inWorld(int world, const char* name) { return "worlds/" + std::to_string(world) + "/" + name; }

// A round island of the world's colours floating in the sky; a locked one is greyed and chained.
void island(cairo_t* cr, double w, double h, int world, bool locked) {
  const WorldPalette& p = worldPalette(world);
  // Colours taken from the palette and the pieces go through this, so the open and locked islands
  // share one geometry and differ only in colour, halo strength and the final veil.
  const auto tone = [locked](const Color& c) { return locked ? c.mix(colors::STONE, 0.75).darker(0.15) : c; };
  glow(cr, w / 2, h / 2, w * 0.5, tone(p.light).withAlpha(locked ? 0.2 : 0.45));
  cairo_save(cr);
  cairo_arc(cr, w / 2, h / 2, w * 0.42, 0, 2 * PI);
  // Clipping consumes the circle and cuts the sky, ground and pieces to it; the ground's square
  // corners rely on that. The rim traces the circle again after the restore, since under the clip
  // the outer half of its stroke would be lost.
  cairo_clip(cr);
  verticalGradient(cr, h, tone(p.skyTop), tone(p.skyBottom));
  cairo_move_to(cr, 0, h * 0.62);
  cairo_curve_to(cr, w * 0.3, h * 0.5, w * 0.6, h * 0.72, w, h * 0.58);
  cairo_line_to(cr, w, h);
  cairo_line_to(cr, 0, h);
  cairo_close_path(cr);
  fillShaded(cr, tone(p.ground), 0);
  for (int i = 0; i < 3; ++i) {
    const double cx = w * (0.3 + 0.2 * i);
    // The three pieces stand at 0.3, 0.5 and 0.7 of the width; the middle one, a block between two
    // orbs, sits higher at 0.46 of the height.
    const double cy = h * (0.5 - 0.04 * (i % 2));
    if (i == 1) {
      drawSquareBlock(cr, cx, cy, w * 0.16, tone(colors::BLOCK));
    } else {
      drawOrb(cr, cx, cy, w * 0.06, tone(p.accent), 0.5);
    }
  }
  cairo_restore(cr);
  cairo_arc(cr, w / 2, h / 2, w * 0.42, 0, 2 * PI);
  cairo_set_line_width(cr, 5);
  setColor(cr, tone(p.accent).darker(0.35));
  cairo_stroke(cr);
  outlinedText(cr, std::to_string(world), w / 2, h * 0.25, w * 0.16, tone(colors::WHITE), colors::DARK, w, 3);
  // The veil comes after the rim and number so that it dims them too, and the padlock comes last
  // to stay bright.
  if (locked) {
    cairo_arc(cr, w / 2, h / 2, w * 0.42, 0, 2 * PI);
    cairo_set_source_rgba(cr, 0.1, 0.1, 0.15, 0.35);
    cairo_fill(cr);
    drawPadlock(cr, w / 2, h * 0.47, w * 0.22, w * 0.24);
  }
}

void levelTile(cairo_t* cr, double w, double h, int world, bool locked) {
  const WorldPalette& p = worldPalette(world);
  const Color base = locked ? colors::STONE.darker(0.2) : p.accent;
  shadedBox(cr, 3, 3, w - 6, h - 6, 10, base);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
  // The gloss covers the upper half inside the margins: on a 54 pixel tile it is (54 - 14) / 2 =
  // 20 high, from y 7 to 27.
  roundedRectPath(cr, 8, 7, w - 16, (h - 14) / 2, 6);
  cairo_fill(cr);
  if (locked) drawPadlock(cr, w / 2, h / 2 + 1, w * 0.36, h * 0.4);
}

// A small friend of the world's colours that waves from the corner of its page.
void decoration(cairo_t* cr, double w, double h, int world) {
  const WorldPalette& p = worldPalette(world);
  glow(cr, w / 2, h / 2, w * 0.48, p.light.withAlpha(0.35));
  shadedCircle(cr, w / 2, h * 0.58, w * 0.3, p.accent, 2);
  shadedCircle(cr, w * 0.42, h * 0.5, w * 0.09, colors::WHITE, 1.2);
  shadedCircle(cr, w * 0.6, h * 0.5, w * 0.09, colors::WHITE, 1.2);
  setColor(cr, colors::INK);
  // Pupils sit 0.02 of the width right of the whites' centres, which turns the gaze aside.
  cairo_arc(cr, w * 0.44, h * 0.51, w * 0.04, 0, 2 * PI);
  cairo_fill(cr);
  cairo_arc(cr, w * 0.62, h * 0.51, w * 0.04, 0, 2 * PI);
  cairo_fill(cr);
  cairo_set_line_width(cr, 2.5);
  // With y pointing down, angles from 0.2 to 0.8 PI trace the lower part of the circle, hence a
  // smile.
  cairo_arc(cr, w * 0.51, h * 0.62, w * 0.1, 0.2 * PI, 0.8 * PI);
  cairo_stroke(cr);
  drawStar(cr, w * 0.8, h * 0.22, w * 0.12, true);
}

// Indexed by world - 1, so a higher loop bound below needs a title here as well.
const char* const TITLES[] = {"THE JUNGLE", "THE MUSHROOMS", "THE ICE", "THE VOLCANO"};

}  // namespace

// Appends six pictures per world, 24 in all. The drawing functions capture their values by copy
// because they can run after the loop variables are gone.
void addWorldPagePictures(std::vector<Picture>& out) {
  for (int world = 1; world <= 4; ++world) {
    for (const bool locked : {false, true}) {
      out.push_back({inWorld(world, locked ? "world_locked.png" : "world_unlocked.png"), 220, 220,
                     [world, locked](cairo_t* cr, double w, double h) { island(cr, w, h, world, locked); }});
      out.push_back({inWorld(world, locked ? "level_locked.png" : "level_unlocked.png"), 54, 54,
                     [world, locked](cairo_t* cr, double w, double h) { levelTile(cr, w, h, world, locked); }});
    }
    const std::string title = TITLES[world - 1];
    out.push_back({inWorld(world, "title_locked.png"), 200, 31, [title](cairo_t* cr, double w, double h) {
                     banner(cr, w, h, title, colors::STONE);
                   }});
    out.push_back({inWorld(world, "plumo.png"), 80, 80,
                   [world](cairo_t* cr, double w, double h) { decoration(cr, w, h, world); }});
  }
}

}  // namespace artgen
