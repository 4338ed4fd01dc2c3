// A level screen put together from the generated pictures at their places, for the contact
// sheet: it shows whether a world's pictures and the pieces read well together at 320 x 480.
#pragma once

#include "pictures.hpp"
#include "surface.hpp"

#include <vector>

namespace artgen {

Surface levelMockup(const std::vector<Picture>& pictures, int world);

}  // namespace artgen
