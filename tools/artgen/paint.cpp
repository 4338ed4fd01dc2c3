/*
 * Turns cairo's paths and patterns into shaded shapes and text. The path helpers append one closed
 * figure and leave the filling to the caller, who can pass it on to fillShaded; that one measures
 * the finished path to place its gradient, so the path has to be complete by then. Shaded circles
 * and boxes both end in fillAndOutline, which uses up the pattern and the path it is given.
 */
#include "paint.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace artgen {

Color Color::mix(const Color& o, double t) const {
  // Alpha is blended along with the colours, and t is not clamped: 0 gives this colour, 1 gives
  // the other.
  return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}
// The target carries this colour's own alpha, so lightening leaves the transparency as it was;
// darker does the same.
Color Color::lighter(double t) const { return mix({1, 1, 1, a}, t); }
Color Color::darker(double t) const { return mix({0, 0, 0, a}, t); }

void setColor(cairo_t* cr, const Color& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

namespace {

// Fills the current path with the pattern and strokes it in the base colour's dark shade.
void fillAndOutline(cairo_t* cr, cairo_pattern_t* fill, const Color& base, double outline) {
  cairo_set_source(cr, fill);
  cairo_fill_preserve(cr);
  // The context holds its own reference while the pattern is its source, so the caller's one can
  // be dropped here. Callers must not use the pattern afterwards.
  cairo_pattern_destroy(fill);
  if (outline > 0) {
    setColor(cr, base.darker(0.6));
    cairo_set_line_width(cr, outline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  // Both drawing calls keep the path, so it is cleared here; otherwise the next shape would be
  // joined to this one.
  cairo_new_path(cr);
}

}  // namespace

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
double easeOut(double t) { return 1 - (1 - t) * (1 - t); }
// Runs past 1 before settling: t = 0 gives 0, t = 0.5 gives about 1.09 and t = 1 gives 1.
double easeOutBack(double t) {
  constexpr double c1 = 1.70158;
  constexpr double c3 = c1 + 1;
  return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
}

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius) {
  // Corners can't be larger than half a side: a box 10 wide asked for radius 8 gets 5.
  radius = std::min({radius, w / 2, h / 2});
  // Without a new sub-path, the first arc would be tied by a line to any point the caller had
  // left.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - radius, y + radius, radius, -PI / 2, 0);
  cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, PI / 2);
  cairo_arc(cr, x + radius, y + h - radius, radius, PI / 2, PI);
  cairo_arc(cr, x + radius, y + radius, radius, PI, 3 * PI / 2);
  cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    // Tips and notches alternate, so 4 points make 8 corners 45 degrees apart. With turn 0 the
    // first tip points straight up, since y grows downwards.
    const double angle = turn - PI / 2 + i * PI / points;
    const double r = i % 2 == 0 ? outer : inner;
    cairo_line_to(cr, cx + r * std::cos(angle), cy + r * std::sin(angle));
  }
  cairo_close_path(cr);
}

void shadedCircle(cairo_t* cr, double cx, double cy, double radius, const Color& base, double outline) {
  if (radius <= 0) return;
  cairo_save(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - radius * 0.35, cy - radius * 0.4, radius * 0.1, cx, cy, radius);
  const Color hi = base.lighter(0.55);
  const Color lo = base.darker(0.35);
  cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, base.a);
  cairo_pattern_add_color_stop_rgba(p, 0.6, base.r, base.g, base.b, base.a);
  cairo_pattern_add_color_stop_rgba(p, 1, lo.r, lo.g, lo.b, base.a);
  // Pulled in by half the line width so the outline ends at the radius: 19 with a line of 1.5 puts
  // the path at 18.25. The path must be empty on entry, because the arc would be joined to a
  // leftover point.
  cairo_arc(cr, cx, cy, radius - outline / 2, 0, 2 * PI);
  fillAndOutline(cr, p, base, outline);
  // specular spot
  cairo_pattern_t* s = cairo_pattern_create_radial(cx - radius * 0.35, cy - radius * 0.42, 0, cx - radius * 0.35,
                                                   cy - radius * 0.42, radius * 0.35);
  cairo_pattern_add_color_stop_rgba(s, 0, 1, 1, 1, 0.85 * base.a);
  cairo_pattern_add_color_stop_rgba(s, 1, 1, 1, 1, 0);
  cairo_set_source(cr, s);
  cairo_arc(cr, cx - radius * 0.35, cy - radius * 0.42, radius * 0.35, 0, 2 * PI);
  cairo_fill(cr);
  cairo_pattern_destroy(s);
  cairo_restore(cr);
}

void glow(cairo_t* cr, double cx, double cy, double radius, const Color& c) {
  if (radius <= 0 || c.a <= 0) return;
  cairo_save(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
  cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
  cairo_pattern_add_color_stop_rgba(p, 0.4, c.r, c.g, c.b, c.a * 0.45);
  cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, p);
  // Joins onto any current point, so callers finish or clear their own path before asking for a
  // glow.
  cairo_arc(cr, cx, cy, radius, 0, 2 * PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

void fillShaded(cairo_t* cr, const Color& base, double outline) {
  double x1, y1, x2, y2;
  // The gradient spans the path's own top and bottom, wherever the shape lies.
  cairo_path_extents(cr, &x1, &y1, &x2, &y2);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y1, 0, y2);
  const Color hi = base.lighter(0.35);
  const Color lo = base.darker(0.3);
  cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, base.a);
  cairo_pattern_add_color_stop_rgba(p, 1, lo.r, lo.g, lo.b, base.a);
  fillAndOutline(cr, p, base, outline);
}

void shadedBox(cairo_t* cr, double x, double y, double w, double h, double radius, const Color& base) {
  cairo_save(cr);
  // The inset of 0.75 is half the default outline width, which keeps the stroke inside the box.
  roundedRectPath(cr, x + 0.75, y + 0.75, w - 1.5, h - 1.5, radius);
  fillShaded(cr, base);
  // inner bevel highlight
  roundedRectPath(cr, x + 3, y + 3, w - 6, h * 0.45, std::max(0.0, radius - 2));
  cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
  cairo_fill(cr);
  cairo_restore(cr);
}

void verticalGradient(cairo_t* cr, double h, const Color& top, const Color& bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_save(cr);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_pattern_destroy(p);
}

void outlinedText(cairo_t* cr, std::string_view text, double cx, double cy, double size, const Color& fill,
                  const Color& outline, double maxWidth, double outlineWidth) {
  // A view need not end in a null byte, which cairo's text calls rely on.
  const std::string s(text);
  cairo_save(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_text_extents_t e;
  for (;;) {
    cairo_set_font_size(cr, size);
    cairo_text_extents(cr, s.c_str(), &e);
    // Each round cuts the size by 8 percent, as in 20, 18.4, 16.9. The lower limit ends the loop
    // for text that can't fit, and the extents always belong to the size last set.
    if (e.width <= maxWidth || size < 4) break;
    size *= 0.92;
  }
  const double ow = outlineWidth > 0 ? outlineWidth : std::max(1.5, size / 7);
  // Taking off the bearings centres the visible ink and not the advance box.
  cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
  cairo_text_path(cr, s.c_str());
  setColor(cr, outline);
  // The fill then covers the inner half of the stroke, so twice the width leaves ow showing
  // outside the letters.
  cairo_set_line_width(cr, ow * 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - e.height / 2, 0, cy + e.height / 2);
  const Color hi = fill.lighter(0.4);
  cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, fill.a);
  cairo_pattern_add_color_stop_rgba(p, 1, fill.r, fill.g, fill.b, fill.a);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

void plainText(cairo_t* cr, std::string_view text, double x, double y, double size, const Color& fill, bool bold) {
  const std::string s(text);
  cairo_save(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  setColor(cr, fill);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, s.c_str());
  cairo_restore(cr);
}

void sparks(cairo_t* cr, double cx, double cy, double radius, int n, double size, const Color& color, double turn) {
  for (int i = 0; i < n; ++i) {
    const double a = turn + i * 2 * PI / n;
    const double x = cx + radius * std::cos(a);
    const double y = cy + radius * std::sin(a);
    // The halo has to come before the star's path is begun, since its own fill clears the current
    // path.
    glow(cr, x, y, size * 2, color.withAlpha(color.a * 0.5));
    cairo_save(cr);
    // Using the spark's angle as the turn makes one of the four tips point away from the centre.
    starPath(cr, x, y, size, size * 0.35, 4, a);
    setColor(cr, color.lighter(0.5));
    cairo_fill(cr);
    cairo_restore(cr);
  }
}

}  // namespace artgen
