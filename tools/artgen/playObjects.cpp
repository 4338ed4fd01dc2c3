/*
 * Paints single play pieces from layered cairo paths, working from back to front: a halo where
 * there is one, then the shaded body, then its marks and highlights. Size, colour and the amount
 * of flash, pulse, recoil or shine all come in as arguments and nothing is remembered between
 * calls, so a still picture and an animation frame can use the same function. The triangle bumper
 * is built on the triangle block; the other pieces rely just on the shared paint helpers. Direct
 * changes to line width, caps and colour are bracketed by save and restore, so a piece does not
 * disturb the drawing that follows it.
 */
#include "playObjects.hpp"

#include "palette.hpp"

#include <cmath>

namespace artgen {

void drawBall(cairo_t* cr, double cx, double cy, double radius, const Color& tint) {
  glow(cr, cx, cy, radius * 1.35, tint.withAlpha(0.35));
  shadedCircle(cr, cx, cy, radius, tint, 1.6);
  // a ring that makes the spin readable
  cairo_save(cr);
  cairo_set_line_width(cr, 1.2);
  setColor(cr, tint.darker(0.25).withAlpha(0.7));
  // Only part of a circle is stroked, as a full one would look the same at every angle.
  cairo_arc(cr, cx, cy, radius * 0.62, PI * 0.15, PI * 0.85);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void drawSquareBlock(cairo_t* cr, double cx, double cy, double size, const Color& base) {
  const double h = size / 2;
  shadedBox(cr, cx - h, cy - h, size, size, size * 0.16, base);
  cairo_save(cr);
  setColor(cr, base.darker(0.35).withAlpha(0.6));
  cairo_set_line_width(cr, 1.2);
  // The corner offset of 0.55 h is half of the side, 0.55 size, so the inner outline stays centred
  // on the block.
  roundedRectPath(cr, cx - h * 0.55, cy - h * 0.55, size * 0.55, size * 0.55, size * 0.08);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void drawTriangleBlock(cairo_t* cr, double cx, double cy, double w, double h, const Color& base) {
  cairo_save(cr);
  // Pulling the corners in by 1 leaves room for the outline inside the w x h box.
  const double x0 = cx - w / 2 + 1, x1 = cx + w / 2 - 1, y0 = cy - h / 2 + 1, y1 = cy + h / 2 - 1;
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, cy);
  cairo_line_to(cr, x0, y1);
  cairo_close_path(cr);
  fillShaded(cr, base, 1.6);
  // The highlight covers the half above the centre line. Its insets are fixed pixels: the tip lies
  // w - 18 right of the back edge, so the shape needs a block wider than 18.
  cairo_move_to(cr, x0 + 4, y0 + 9);
  cairo_line_to(cr, x1 - 12, cy);
  cairo_line_to(cr, x0 + 4, cy);
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.2);
  cairo_fill(cr);
  cairo_restore(cr);
}

void drawBumperSquare(cairo_t* cr, double cx, double cy, double size, const Color& base, double flash) {
  // At rest flash is 0 and the halo is skipped. At 1 it reaches 1.3 times the size with alpha 0.8,
  // while the body below takes a 0.6 share of yellow.
  if (flash > 0) glow(cr, cx, cy, size * (0.7 + flash * 0.6), colors::YELLOW.withAlpha(flash * 0.8));
  const Color body = base.mix(colors::YELLOW, flash * 0.6);
  const double h = size / 2;
  shadedBox(cr, cx - h, cy - h, size, size, size * 0.22, body);
  // chevrons that say "bounces"
  cairo_save(cr);
  cairo_set_line_width(cr, 2.4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColor(cr, colors::WHITE.withAlpha(0.85));
  for (int i = 0; i < 2; ++i) {
    // For size 50 the chevrons' feet lie at cy - 4 and cy + 7, and their tips 8 higher.
    const double y = cy - size * 0.08 + i * size * 0.22;
    cairo_move_to(cr, cx - size * 0.22, y);
    cairo_line_to(cr, cx, y - size * 0.16);
    cairo_line_to(cr, cx + size * 0.22, y);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void drawBumperTriangle(cairo_t* cr, double cx, double cy, double w, double h, double flash) {
  // The longer side sets the halo's reach, so a flat or narrow triangle is still surrounded.
  if (flash > 0) glow(cr, cx, cy, std::max(w, h) * (0.7 + flash * 0.6), colors::YELLOW.withAlpha(flash * 0.8));
  drawTriangleBlock(cr, cx, cy, w, h, colors::BUMPER.mix(colors::YELLOW, flash * 0.6));
  cairo_save(cr);
  cairo_set_line_width(cr, 2.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColor(cr, colors::WHITE.withAlpha(0.85));
  // The chevron points right, the way the triangle itself points.
  cairo_move_to(cr, cx - w * 0.22, cy - h * 0.16);
  cairo_line_to(cr, cx, cy);
  cairo_line_to(cr, cx - w * 0.22, cy + h * 0.16);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void drawRoundBumper(cairo_t* cr, double cx, double cy, double radius, double flash) {
  // Unlike the other bumpers this one glows at rest too: alpha runs from 0.35 to 0.75 and the
  // reach from 1.0 to 1.25 radii. The body stops at 0.86 of the radius, which leaves a rim of halo
  // visible.
  glow(cr, cx, cy, radius * (1.0 + flash * 0.25), colors::PURPLE.mix(colors::WHITE, flash).withAlpha(0.35 + flash * 0.4));
  shadedCircle(cr, cx, cy, radius * 0.86, colors::PURPLE.mix(colors::YELLOW, flash * 0.5), 1.8);
  shadedCircle(cr, cx, cy, radius * 0.5, Color::hex(0xffe0ff).mix(colors::YELLOW, flash), 1.4);
}

void drawOrb(cairo_t* cr, double cx, double cy, double radius, const Color& base, double pulse) {
  // Only light changes with pulse: the halo grows from 1.45 to 1.8 radii while the body keeps its
  // size. The white core is painted after the body, which would otherwise hide it.
  glow(cr, cx, cy, radius * (1.45 + 0.35 * pulse), base.withAlpha(0.45 + 0.35 * pulse));
  shadedCircle(cr, cx, cy, radius, base, 1.4);
  glow(cr, cx, cy, radius * 0.6, colors::WHITE.withAlpha(0.35 + 0.4 * pulse));
}

void drawCanon(cairo_t* cr, double cx, double cy, double scale, double recoil) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // Scaling after the move keeps (cx, cy) fixed, so the numbers below are units around the canon's
  // centre.
  cairo_scale(cr, scale, scale);
  // wheel base
  roundedRectPath(cr, -20, 6, 30, 14, 5);
  fillShaded(cr, colors::WOOD, 1.5);
  shadedCircle(cr, -12, 16, 6, colors::WOOD.darker(0.2), 1.4);
  shadedCircle(cr, 4, 16, 6, colors::WOOD.darker(0.2), 1.4);
  // barrel
  const double b = -recoil * 6;
  // Barrel, muzzle band and highlight share the offset b, so they slide together over the fixed
  // base; a recoil of 1 moves them 6 units left, before scaling.
  roundedRectPath(cr, -22 + b, -12, 44, 22, 8);
  fillShaded(cr, colors::STONE.darker(0.2), 1.6);
  roundedRectPath(cr, 16 + b, -14, 9, 26, 3);
  fillShaded(cr, colors::STONE, 1.4);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
  roundedRectPath(cr, -18 + b, -9, 34, 5, 2);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Here x and y are the top left corner of the box, not its centre.
void drawSpike(cairo_t* cr, double x, double y, double w, double h, double shine) {
  cairo_save(cr);
  cairo_move_to(cr, x + 1, y + h - 1);
  cairo_line_to(cr, x + w / 2, y + 1);
  cairo_line_to(cr, x + w - 1, y + h - 1);
  cairo_close_path(cr);
  fillShaded(cr, Color::hex(0xb8c0cc), 1.2);
  // Lights a strip right of the middle line, which makes the spike look faceted.
  cairo_move_to(cr, x + w / 2, y + 3);
  cairo_line_to(cr, x + w / 2 + w * 0.18, y + h - 2);
  cairo_line_to(cr, x + w / 2, y + h - 2);
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.35 + 0.5 * shine);
  cairo_fill(cr);
  cairo_restore(cr);
  // As shine rises to 1 the glint climbs from 0.7 h below the top to 0.2 h, near the tip.
  if (shine > 0) glow(cr, x + w / 2, y + h * 0.2 + (1 - shine) * h * 0.5, w * 0.5, colors::WHITE.withAlpha(shine));
}

void drawStoneBlock(cairo_t* cr, double cx, double cy, double size, int cracks) {
  const double h = size / 2;
  shadedBox(cr, cx - h, cy - h, size, size, size * 0.1, Color::hex(0xb07a50));
  cairo_save(cr);
  setColor(cr, Color::hex(0x4a2a18));
  cairo_set_line_width(cr, 1.4);
  // brick pattern
  cairo_move_to(cr, cx - h + 2, cy);
  // One joint in the upper row and two in the lower stagger the bricks. All the lines are
  // collected into one path and stroked together.
  cairo_line_to(cr, cx + h - 2, cy);
  cairo_move_to(cr, cx, cy - h + 2);
  cairo_line_to(cr, cx, cy);
  cairo_move_to(cr, cx - h * 0.5, cy);
  cairo_line_to(cr, cx - h * 0.5, cy + h - 2);
  cairo_move_to(cr, cx + h * 0.5, cy);
  cairo_line_to(cr, cx + h * 0.5, cy + h - 2);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 1.6);
  setColor(cr, Color::hex(0x1a0c04));
  // Each row holds three points as fractions of the half size, with y pointing down. For size 40
  // the first crack runs from (-14, -16) through (-4, -4) to (2, 6) around the centre.
  const double paths[3][6] = {{-0.7, -0.8, -0.2, -0.2, 0.1, 0.3}, {0.8, -0.6, 0.3, -0.1, 0.5, 0.6},
                              {-0.8, 0.7, -0.3, 0.2, 0.2, 0.9}};
  // Cracks add up, the earlier ones staying in place; 0 draws none and values above 3 draw the
  // three there are.
  for (int i = 0; i < cracks && i < 3; ++i) {
    cairo_move_to(cr, cx + paths[i][0] * h, cy + paths[i][1] * h);
    cairo_line_to(cr, cx + paths[i][2] * h, cy + paths[i][3] * h);
    cairo_line_to(cr, cx + paths[i][4] * h, cy + paths[i][5] * h);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void drawBomb(cairo_t* cr, double cx, double cy, double radius) {
  shadedCircle(cr, cx, cy + radius * 0.1, radius * 0.85, Color::hex(0x3a3a48), 1.6);
  cairo_save(cr);
  cairo_set_line_width(cr, 2);
  setColor(cr, colors::WOOD);
  cairo_move_to(cr, cx + radius * 0.3, cy - radius * 0.6);
  cairo_curve_to(cr, cx + radius * 0.5, cy - radius, cx + radius * 0.8, cy - radius * 0.9, cx + radius * 0.85,
                 cy - radius * 1.05);
  cairo_stroke(cr);
  cairo_restore(cr);
  // The spark passes the given radius: it reaches 1.4 radii above the centre and 1.2 to the right,
  // so the caller's frame needs that room.
  glow(cr, cx + radius * 0.85, cy - radius * 1.05, radius * 0.35, colors::YELLOW);
}

void drawMagnet(cairo_t* cr, double cx, double cy, double size, double field) {
  for (int i = 0; i < 3; ++i) {
    // A field of 1 widens each ring by one ring spacing, 0.12 of the size, so the first then has
    // the radius that the second has at 0. Outer rings are fainter.
    const double r = size * (0.3 + 0.12 * i + 0.12 * field);
    cairo_save(cr);
    cairo_set_line_width(cr, 1.4);
    setColor(cr, colors::CYAN.withAlpha(0.5 * (1 - i / 3.0)));
    cairo_arc(cr, cx, cy, r, 0, 2 * PI);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  cairo_save(cr);
  cairo_set_line_width(cr, size * 0.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  setColor(cr, colors::RED);
  // The half ring has radius 0.24 and width 0.2, so it spans 0.14 to 0.34 of the size, exactly
  // where the legs below stand. Butt caps end it flush at cy.
  cairo_arc(cr, cx, cy, size * 0.24, PI, 2 * PI);
  cairo_stroke(cr);
  setColor(cr, colors::RED.darker(0.2));
  cairo_rectangle(cr, cx - size * 0.34, cy, size * 0.2, size * 0.12);
  cairo_rectangle(cr, cx + size * 0.14, cy, size * 0.2, size * 0.12);
  cairo_fill(cr);
  setColor(cr, Color::hex(0xdfe6ee));
  cairo_rectangle(cr, cx - size * 0.34, cy + size * 0.12, size * 0.2, size * 0.1);
  cairo_rectangle(cr, cx + size * 0.14, cy + size * 0.12, size * 0.2, size * 0.1);
  cairo_fill(cr);
  cairo_restore(cr);
}

void drawPadlock(cairo_t* cr, double cx, double cy, double w, double h) {
  cairo_save(cr);
  cairo_set_line_width(cr, w * 0.12);
  setColor(cr, Color::hex(0x9aa3ad));
  cairo_arc(cr, cx, cy - h * 0.05, w * 0.26, PI, 2 * PI);
  cairo_stroke(cr);
  cairo_restore(cr);
  // Starting at cy - 0.08 h, the body covers the ends of the shackle, which stop at cy - 0.05 h;
  // it must be drawn after it.
  shadedBox(cr, cx - w * 0.45, cy - h * 0.08, w * 0.9, h * 0.56, w * 0.1, colors::GOLD.darker(0.1));
  cairo_save(cr);
  setColor(cr, colors::INK);
  cairo_arc(cr, cx, cy + h * 0.14, w * 0.07, 0, 2 * PI);
  cairo_fill(cr);
  cairo_rectangle(cr, cx - w * 0.03, cy + h * 0.16, w * 0.06, h * 0.16);
  cairo_fill(cr);
  cairo_restore(cr);
}

void drawChainLink(cairo_t* cr, double cx, double cy, double w, double h) {
  cairo_save(cr);
  const double t = std::max(1.5, std::min(w, h) * 0.28);
  // The inset of half the thickness puts the metal's outer edge on the w x h box: a 20 x 10 link
  // has t = 2.8 and an inset of 1.4. The dark stroke below shows 0.75 beyond it on both sides.
  roundedRectPath(cr, cx - w / 2 + t / 2, cy - h / 2 + t / 2, w - t, h - t, (h - t) / 2);
  cairo_set_line_width(cr, t + 1.5);
  setColor(cr, Color::hex(0x2a2a30));
  // Preserving the path lets the narrower bright stroke follow the same line.
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, t);
  setColor(cr, Color::hex(0xa8b0ba));
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace artgen
