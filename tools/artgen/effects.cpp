/*
 * Computes single animation frames from a progress value and fixed hashes, without state kept
 * between calls, so drawing a frame again gives the same picture. Each effect splits t into
 * overlapping phases with clamp01 and derives size and opacity from them. The drawing changes to
 * the context are wrapped in save and restore.
 */
#include "effects.hpp"

#include "palette.hpp"

#include <cmath>

namespace artgen {

double noise(int a, int b) {
  // Unsigned arithmetic wraps by definition, so large or negative inputs are fine. The division
  // includes both ends, and noise(0, 0) is exactly 0.
  uint32_t h = uint32_t(a) * 374761393u + uint32_t(b) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return double(h ^ (h >> 16)) / 4294967295.0;
}

void appearFrame(cairo_t* cr, const Frame& f, const Color& sparkle, const DrawAt& piece) {
  const double t = f.t();
  const double cx = f.cx(), cy = f.cy();
  const double reach = std::min(f.w, f.h) / 2 - 6;
  // sparkles spiral inwards during the first two thirds
  const double s = clamp01(t / 0.65);
  if (s < 1) {
    const double r = reach * (1 - easeOut(s));
    sparks(cr, cx, cy, std::max(2.0, r), 6, 4 + 3 * (1 - s), sparkle.withAlpha(0.4 + 0.6 * s), s * PI * 1.5);
  }
  const double grow = clamp01((t - 0.3) / 0.5);
  // Nothing else is due before 0.3, and a zero scale would put the cairo context into an error
  // state.
  if (grow <= 0) return;
  const double scale = t >= 1 ? 1.0 : easeOutBack(grow);
  // a ring flash as the piece lands
  const double ring = clamp01((t - 0.6) / 0.4);
  if (ring > 0 && ring < 1) {
    cairo_save(cr);
    cairo_set_line_width(cr, 3 * (1 - ring) + 0.5);
    setColor(cr, sparkle.withAlpha(1 - ring));
    cairo_arc(cr, cx, cy, reach * (0.3 + 0.7 * ring), 0, 2 * PI);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, scale, scale);
  piece(cr, 0, 0);
  cairo_restore(cr);
}

void burst(cairo_t* cr, double cx, double cy, double t, double radius, const Color& color, int shards, int seed) {
  const double fade = 1 - t;
  glow(cr, cx, cy, radius * (0.35 + 0.5 * easeOut(t)), colors::WHITE.mix(color, t).withAlpha(fade));
  cairo_save(cr);
  cairo_set_line_width(cr, 1 + 4 * fade);
  setColor(cr, color.lighter(0.3).withAlpha(fade));
  cairo_arc(cr, cx, cy, radius * (0.2 + 0.75 * easeOut(t)), 0, 2 * PI);
  cairo_stroke(cr);
  for (int i = 0; i < shards; ++i) {
    // The jitter stays within 0.6 of a shard's own slot, so shards do not bunch up: with 8 shards
    // a slot is 45 degrees and the shift at most 27. The angle does not depend on t, so with the
    // same seed a shard flies along one straight line from frame to frame.
    const double a = 2 * PI * (i + noise(seed, i) * 0.6) / shards;
    const double d = radius * (0.15 + 0.8 * easeOut(t) * (0.6 + 0.4 * noise(i, seed)));
    const double x = cx + d * std::cos(a), y = cy + d * std::sin(a);
    const double size = (2 + 4 * noise(seed + 7, i)) * fade + 0.5;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, a + t * 6);
    cairo_move_to(cr, -size, -size * 0.5);
    cairo_line_to(cr, size, 0);
    cairo_line_to(cr, -size, size * 0.5);
    cairo_close_path(cr);
    setColor(cr, color.mix(colors::WHITE, 0.3 * noise(i, i)).withAlpha(fade));
    cairo_fill(cr);
    cairo_restore(cr);
  }
  cairo_restore(cr);
}

void fireball(cairo_t* cr, double cx, double cy, double t, double radius) {
  const double r = radius * (0.3 + 0.7 * easeOut(clamp01(t * 1.6)));
  const double a = 1 - t * t;
  if (a <= 0) return;
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.85, a);
  // This stop moves from 0.3 to 0.6 and so stays below the next one at 0.8.
  cairo_pattern_add_color_stop_rgba(p, 0.3 + 0.3 * t, 1, 0.75, 0.2, a);
  cairo_pattern_add_color_stop_rgba(p, 0.8, 0.9, 0.25, 0.1, a * 0.8);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.5, 0.1, 0.05, 0);
  cairo_save(cr);
  cairo_set_source(cr, p);
  cairo_arc(cr, cx, cy, r, 0, 2 * PI);
  cairo_fill(cr);
  cairo_restore(cr);
  // Releases the reference from creation; the context holds its own while it uses the pattern.
  cairo_pattern_destroy(p);
}

void popText(cairo_t* cr, const Frame& f, std::string_view text, double size, const Color& fill, const Color& outline) {
  const double t = f.t();
  const double in = clamp01(t / 0.25);
  const double out = clamp01((t - 0.7) / 0.3);
  const double scale = (in < 1 ? easeOutBack(in) : 1.0) * (1 + 0.2 * out);
  const double alpha = 1 - out;
  if (scale <= 0.01 || alpha <= 0) return;
  glow(cr, f.cx(), f.cy(), f.w * 0.45 * scale, fill.withAlpha(0.35 * alpha));
  cairo_save(cr);
  cairo_translate(cr, f.cx(), f.cy() - 6 * out);
  cairo_scale(cr, scale, scale);
  // Fill and outline are drawn as one group, so they fade together and the outline does not show
  // through the fill.
  cairo_push_group(cr);
  // The width limit is divided by the scale because the context enlarges the text afterwards: with
  // f.w = 100 and scale 1.2 it is about 75, which shows as about 90.
  outlinedText(cr, text, 0, 0, size, fill, outline, f.w / std::max(scale, 1.0) - 8);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

}  // namespace artgen
