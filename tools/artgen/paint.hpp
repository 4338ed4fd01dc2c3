// Drawing helpers on top of cairo shared by every generated picture: colours, gradients, glow,
// outlines and outlined text. Every helper leaves the cairo state as it found it.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string_view>

namespace artgen {

inline constexpr double PI = 3.14159265358979323846;

struct Color {
  double r = 0, g = 0, b = 0, a = 1;
  static constexpr Color hex(uint32_t rgb, double alpha = 1) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
  }
  Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
  Color mix(const Color& other, double t) const;
  Color lighter(double t) const;
  Color darker(double t) const;
};

void setColor(cairo_t* cr, const Color& c);
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);

// A shaded ball: light top-left, dark rim, thin dark outline.
void shadedCircle(cairo_t* cr, double cx, double cy, double radius, const Color& base, double outline = 1.5);
// A soft radial halo that fades to transparent at the radius.
void glow(cairo_t* cr, double cx, double cy, double radius, const Color& color);
// A bevelled, vertically shaded rounded box with an outline.
void shadedBox(cairo_t* cr, double x, double y, double w, double h, double radius, const Color& base);
// Fills the current path with a top-to-bottom gradient and strokes it with a darker outline.
void fillShaded(cairo_t* cr, const Color& base, double outline = 1.5);
// Fills the whole clip with a vertical gradient.
void verticalGradient(cairo_t* cr, double h, const Color& top, const Color& bottom);
// Bold text centred on (cx, cy) with a dark outline; the size shrinks until the text fits maxWidth.
void outlinedText(cairo_t* cr, std::string_view text, double cx, double cy, double size, const Color& fill,
                  const Color& outline, double maxWidth = 1e9, double outlineWidth = 0);
// Plain text, left end at x, baseline at y.
void plainText(cairo_t* cr, std::string_view text, double x, double y, double size, const Color& fill,
               bool bold = false);
// A ring of n sparks at the given radius.
void sparks(cairo_t* cr, double cx, double cy, double radius, int n, double size, const Color& color, double turn = 0);

double clamp01(double v);
double easeOutBack(double t);
double easeOut(double t);

}  // namespace artgen
