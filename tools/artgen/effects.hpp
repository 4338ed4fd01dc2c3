// Animation building blocks shared by the sheets: a piece popping into place, bursts of light and
// shards, and text that zooms in and fades. Each takes the progress t in 0..1.
#pragma once

#include "paint.hpp"
#include "sheet.hpp"

#include <functional>
#include <string_view>

namespace artgen {

using DrawAt = std::function<void(cairo_t*, double cx, double cy)>;

// The piece drops in with a swirl of sparkles and settles at the frame centre by the last frame.
void appearFrame(cairo_t* cr, const Frame& f, const Color& sparkle, const DrawAt& piece);
// A flash, a ring and flying shards that fade out as t reaches 1.
void burst(cairo_t* cr, double cx, double cy, double t, double radius, const Color& color, int shards, int seed);
// A ball of fire that swells and burns out: yellow core, orange body, red rim.
void fireball(cairo_t* cr, double cx, double cy, double t, double radius);
// Text that pops in, holds and fades; fits the frame width.
void popText(cairo_t* cr, const Frame& f, std::string_view text, double size, const Color& fill, const Color& outline);
// A tiny deterministic hash in 0..1, for scattering particles.
double noise(int a, int b);

}  // namespace artgen
