// The game's scrambler of printable text (codes 32 to 126): each character is rotated by one of
// four shifts chosen by its position, and scrambled text carries random padding at its end.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace game {

// Four shifts by position (1-based position mod 4 = 0, 1, 2, 3) and the padding length.
using ScramblerKey = std::array<int, 5>;

// Characters outside the printable range are dropped.
std::string crypt(std::string_view text, const ScramblerKey& key, bool unscramble = false);

}  // namespace game
