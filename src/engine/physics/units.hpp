// Small conversions and checks shared by the binding: Box2D takes radians, and aborts on numbers
// that are not finite, so every value from outside is checked first.
#pragma once

#include "engine/display/geometry.hpp"

#include <cmath>
#include <numbers>

namespace engine {

inline constexpr float RADIANS_PER_DEGREE = std::numbers::pi_v<float> / 180;

// kg/m², what a dynamic body whose shapes all have density 0 weighs by (see Body::resetMassData).
inline constexpr float MASSLESS_DENSITY = 0.01f;

inline bool isFinite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace engine
