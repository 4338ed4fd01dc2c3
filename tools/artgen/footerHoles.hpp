// The multipliers the levels pair with each footer picture, left hole to right; the footer is
// drawn with these labels so that every hole tells what it scores. World 2 pairs its second
// and third footers the other way round from the other worlds.
#pragma once

#include <array>

namespace artgen {

using HoleMultipliers = std::array<int, 3>;

constexpr HoleMultipliers footerHoleMultipliers(int world, int footer) {
  if (footer == 2) return world == 2 ? HoleMultipliers{4, 2, 2} : HoleMultipliers{2, 2, 4};
  if (footer == 3) return world == 2 ? HoleMultipliers{2, 2, 4} : HoleMultipliers{4, 2, 2};
  return {2, 4, 2};
}

}  // namespace artgen
