/*
 * Draws interface pieces with cairo by layering simple shapes from back to front: shadow or glow
 * first, then the body, then the icon or text. The buttons share drawIcon, which works in
 * fractions of a size around a centre, so one set of shapes serves them at different scales. Boxed
 * pieces take a width and height and draw from the origin, so the caller places them by its
 * transform. Stars and backdrops follow the same layering, with light effects under or over the
 * solid shapes.
 */
#include "ui.hpp"

#include "effects.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace artgen {

// Offsets are fractions of s from the centre (cx, cy), with y growing downwards. The save and
// restore pair keeps the colour, line width, caps and joins set here from leaking into the
// caller's drawing.
void drawIcon(cairo_t* cr, Icon icon, double cx, double cy, double s, const Color& c) {
  cairo_save(cr);
  setColor(cr, c);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, s * 0.16);
  switch (icon) {
    case Icon::PLAY:
      cairo_move_to(cr, cx - s * 0.3, cy - s * 0.4);
      cairo_line_to(cr, cx + s * 0.42, cy);
      cairo_line_to(cr, cx - s * 0.3, cy + s * 0.4);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    case Icon::PAUSE:
      roundedRectPath(cr, cx - s * 0.32, cy - s * 0.38, s * 0.22, s * 0.76, s * 0.06);
      roundedRectPath(cr, cx + s * 0.1, cy - s * 0.38, s * 0.22, s * 0.76, s * 0.06);
      cairo_fill(cr);
      break;
    case Icon::RETRY:
      // The arc runs clockwise on screen from -63 to 261 degrees, leaving a 36 degree gap at the
      // top. The triangle that follows sits on the arc's starting end as the arrowhead.
      cairo_arc(cr, cx, cy, s * 0.32, -PI * 0.35, PI * 1.45);
      cairo_stroke(cr);
      cairo_move_to(cr, cx + s * 0.14, cy - s * 0.48);
      cairo_line_to(cr, cx + s * 0.4, cy - s * 0.3);
      cairo_line_to(cr, cx + s * 0.12, cy - s * 0.12);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    case Icon::NEXT:
      for (int i = 0; i < 2; ++i) {
        // The triangles start at -0.32 and 0.02 of s and are 0.32 wide, so the first ends at 0 and
        // a sliver of 0.02 separates them.
        const double x = cx - s * 0.32 + i * s * 0.34;
        cairo_move_to(cr, x, cy - s * 0.34);
        cairo_line_to(cr, x + s * 0.32, cy);
        cairo_line_to(cr, x, cy + s * 0.34);
        cairo_close_path(cr);
      }
      cairo_fill(cr);
      break;
    case Icon::LEVELS:
      for (int i = 0; i < 9; ++i) {
        // The remainder picks the column and the quotient the row: i = 5 is column 2, row 1.
        // Squares of 0.22 at steps of 0.29 leave gaps of 0.07.
        roundedRectPath(cr, cx - s * 0.4 + (i % 3) * s * 0.29, cy - s * 0.4 + (i / 3) * s * 0.29, s * 0.22, s * 0.22,
                        s * 0.04);
      }
      cairo_fill(cr);
      break;
    case Icon::SHARE:
      for (const auto& [x, y] : {std::pair{0.3, -0.3}, std::pair{-0.3, 0.0}, std::pair{0.3, 0.3}}) {
        cairo_arc(cr, cx + x * s, cy + y * s, s * 0.13, 0, 2 * PI);
        // Filling inside the loop clears the path; otherwise the next arc would be joined to this
        // circle by a line.
        cairo_fill(cr);
      }
      cairo_set_line_width(cr, s * 0.08);
      cairo_move_to(cr, cx + 0.3 * s, cy - 0.3 * s);
      cairo_line_to(cr, cx - 0.3 * s, cy);
      cairo_line_to(cr, cx + 0.3 * s, cy + 0.3 * s);
      cairo_stroke(cr);
      break;
    case Icon::BACK:
      cairo_move_to(cr, cx + s * 0.3, cy - s * 0.36);
      cairo_line_to(cr, cx - s * 0.28, cy);
      cairo_line_to(cr, cx + s * 0.3, cy + s * 0.36);
      cairo_stroke(cr);
      break;
    case Icon::OPTIONS:
      cairo_arc(cr, cx, cy, s * 0.22, 0, 2 * PI);
      cairo_stroke(cr);
      for (int i = 0; i < 8; ++i) {
        const double a = i * PI / 4;
        // Starting each spoke with a move keeps it a separate subpath, so one stroke after the
        // loop draws all eight unconnected.
        cairo_move_to(cr, cx + std::cos(a) * s * 0.3, cy + std::sin(a) * s * 0.3);
        cairo_line_to(cr, cx + std::cos(a) * s * 0.44, cy + std::sin(a) * s * 0.44);
      }
      cairo_stroke(cr);
      break;
    case Icon::CLOSE:
      cairo_move_to(cr, cx - s * 0.3, cy - s * 0.3);
      cairo_line_to(cr, cx + s * 0.3, cy + s * 0.3);
      cairo_move_to(cr, cx + s * 0.3, cy - s * 0.3);
      cairo_line_to(cr, cx - s * 0.3, cy + s * 0.3);
      cairo_stroke(cr);
      break;
    case Icon::MORE:
      for (int i = -1; i <= 1; ++i) {
        cairo_arc(cr, cx + i * s * 0.3, cy, s * 0.1, 0, 2 * PI);
        cairo_fill(cr);
      }
      break;
    case Icon::TROPHY:
      cairo_move_to(cr, cx - s * 0.3, cy - s * 0.38);
      cairo_line_to(cr, cx + s * 0.3, cy - s * 0.38);
      cairo_curve_to(cr, cx + s * 0.3, cy, cx + s * 0.1, cy + s * 0.1, cx, cy + s * 0.1);
      cairo_curve_to(cr, cx - s * 0.1, cy + s * 0.1, cx - s * 0.3, cy, cx - s * 0.3, cy - s * 0.38);
      cairo_fill(cr);
      // The stem starts at 0.1 of s, where the cup's curves end, and reaches 0.3, where the foot
      // begins, so the parts join without a gap.
      cairo_rectangle(cr, cx - s * 0.06, cy + s * 0.1, s * 0.12, s * 0.2);
      cairo_rectangle(cr, cx - s * 0.22, cy + s * 0.3, s * 0.44, s * 0.1);
      cairo_fill(cr);
      break;
    case Icon::NONE:
      break;
  }
  cairo_restore(cr);
}

void button(cairo_t* cr, double w, double h, const Color& base, Icon icon, std::string_view label, bool pressed) {
  const double inset = 3;
  const double drop = pressed ? 2 : 0;
  const Color body = pressed ? base.darker(0.2) : base;
  // shadow
  roundedRectPath(cr, inset, inset + 3, w - inset * 2, h - inset * 2 - 2, std::min(w, h) * 0.22);
  // The shadow ignores drop and stays put while the body moves. Its bottom edge is at h - 2 and
  // the body's at h - 6, or h - 4 when pressed, so the visible strip shrinks from 4 to 2.
  setColor(cr, colors::DARK.withAlpha(0.45));
  cairo_fill(cr);
  shadedBox(cr, inset, inset + drop, w - inset * 2, h - inset * 2 - 3, std::min(w, h) * 0.22, body);
  const double cy = h / 2 + drop - 1;
  if (!label.empty()) {
    // The smaller limit wins: a 200 x 50 button gets an icon of 25 from its height, not 40 from
    // its width.
    const double iconSize = icon == Icon::NONE ? 0 : std::min(h * 0.5, w * 0.2);
    if (icon != Icon::NONE) drawIcon(cr, icon, w * 0.16 + iconSize * 0.2, cy, iconSize, colors::WHITE);
    const double textX = icon == Icon::NONE ? w / 2 : w * 0.58;
    outlinedText(cr, label, textX, cy, h * 0.36, colors::WHITE, body.darker(0.55),
                 icon == Icon::NONE ? w - 16 : w * 0.68);
  } else {
    // A translucent dark copy lies 1.5 below the white icon and must be drawn first to read as its
    // shadow.
    drawIcon(cr, icon, w / 2, cy, std::min(w, h) * 0.5, body.darker(0.6).withAlpha(0.5));
    drawIcon(cr, icon, w / 2, cy - 1.5, std::min(w, h) * 0.5, colors::WHITE);
  }
}

void roundButton(cairo_t* cr, double w, double h, const Color& base, Icon icon, bool pressed) {
  // A third of the shorter side as radius gives a diameter of two thirds: a 90 x 90 box gets r =
  // 30, and the glow's 42 still fits in the half side of 45.
  const double r = std::min(w, h) / 3;
  const double cx = w / 2, cy = h / 2 + (pressed ? 2 : 0);
  glow(cr, w / 2, h / 2, r * 1.4, base.lighter(0.3).withAlpha(pressed ? 0.6 : 0.35));
  // Centred on h / 2 rather than cy, so a pressed button sinks towards its shadow, from 3 above it
  // to 1.
  shadedCircle(cr, w / 2, h / 2 + 3, r, colors::DARK.withAlpha(0.5), 0);
  shadedCircle(cr, cx, cy, r, pressed ? base.darker(0.2) : base, 2.5);
  drawIcon(cr, icon, cx, cy + 1, r, base.darker(0.6).withAlpha(0.5));
  drawIcon(cr, icon, cx, cy - 0.5, r, colors::WHITE);
}

void panel(cairo_t* cr, double w, double h, std::string_view title, std::initializer_list<std::string_view> lines) {
  roundedRectPath(cr, 4, 6, w - 8, h - 8, 16);
  setColor(cr, colors::DARK.withAlpha(0.5));
  cairo_fill(cr);
  roundedRectPath(cr, 3, 3, w - 6, h - 8, 16);
  fillShaded(cr, Color::hex(0xf6ecd4), 2.5);
  roundedRectPath(cr, 10, 10, w - 20, 34, 10);
  fillShaded(cr, colors::BLUE.darker(0.1), 1.5);
  outlinedText(cr, title, w / 2, 27, 20, colors::WHITE, colors::DARK, w - 40);
  // Lines start below the title band, which ends at 44, and go down by 22, so the third is at 108.
  // The caller's h has to leave room for them.
  double y = 64;
  for (const auto& line : lines) {
    outlinedText(cr, line, w / 2, y, 15, colors::INK, Color::hex(0xf6ecd4), w - 40, 0.5);
    y += 22;
  }
}

void banner(cairo_t* cr, double w, double h, std::string_view text, const Color& fill) {
  outlinedText(cr, text, w / 2, h / 2, h * 0.8, fill, colors::DARK, w - 4, std::max(1.5, h * 0.08));
}

void backdrop(cairo_t* cr, double w, double h, int world) {
  const WorldPalette& p = worldPalette(world);
  verticalGradient(cr, h, p.skyTop, p.skyBottom);
  glow(cr, w * 0.75, h * 0.18, w * 0.6, p.light.withAlpha(0.35));
  // three layers of soft hills
  for (int layer = 0; layer < 3; ++layer) {
    // Layers are painted from far to near, at 0.55, 0.69 and 0.83 of the height, so later hills
    // cover the feet of earlier ones.
    const double base = h * (0.55 + layer * 0.14);
    cairo_move_to(cr, 0, h);
    for (int x = 0; x <= int(w); x += 8) {
      // Two waves of different length add up, so the outline stays within 38 of base. The layer
      // and world shift the phase, which gives different outlines.
      const double y = base - 26 * std::sin(x * 0.018 + layer * 2.1 + world) - 12 * std::sin(x * 0.05 + layer);
      cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    setColor(cr, p.skyBottom.mix(p.accent, 0.25 + 0.12 * layer).darker(0.15 * layer).withAlpha(0.8));
    cairo_fill(cr);
  }
  for (int i = 0; i < 18; ++i) {
    glow(cr, w * noise(world, i), h * noise(i, world) * 0.7, 3 + 4 * noise(i, i), p.light.withAlpha(0.35));
  }
}

constexpr double STAR_GLOW = 1.25;  // the glow's radius over the star's

void drawStar(cairo_t* cr, double cx, double cy, double radius, bool lit) {
  // The glow goes under the star, so it shows only around and between the points.
  if (lit) glow(cr, cx, cy, radius * STAR_GLOW, colors::GOLD.withAlpha(0.5));
  starPath(cr, cx, cy, radius * 0.95, radius * 0.45, 5);
  fillShaded(cr, lit ? colors::GOLD : Color::hex(0x6a6a78), std::max(1.2, radius * 0.08));
}

void starPicture(cairo_t* cr, double w, double h) {
  // The margin of 1 is taken before dividing by the glow's factor: a 52 x 52 picture gives (26 -
  // 1) / 1.25 = 20 for the star and 25 for its glow.
  drawStar(cr, w / 2, h / 2, (std::min(w, h) / 2 - 1) / STAR_GLOW, true);
}

}  // namespace artgen
