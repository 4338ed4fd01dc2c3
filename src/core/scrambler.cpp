/*
 * Rotates each printable character within the 95 codes by a shift taken from the key. Both
 * directions share one loop: unscrambling cuts the padding first and negates the shift, scrambling
 * appends the padding last.
 */
#include "core/scrambler.hpp"

#include <algorithm>
#include <random>

namespace game {
namespace {

constexpr int FIRST = 32;
constexpr int COUNT = 95;  // codes 32 to 126

// A key part is any whole number: reduced to the range first, it never overflows when negated.
int reduced(int shift) { return shift % COUNT; }

char shifted(char c, int shift) {
  // Adding COUNT keeps the sum from going negative for shifts of -94 to 94. With shift 1, '~'
  // gives (94 + 1 + 95) % 95 = 0, a space.
  const int code = (static_cast<unsigned char>(c) - FIRST + shift + COUNT) % COUNT;
  return static_cast<char>(FIRST + code);
}

bool isPrintable(char c) { return c >= FIRST && c < FIRST + COUNT; }

}  // namespace

std::string crypt(std::string_view text, const ScramblerKey& key, bool unscramble) {
  const int padding = std::max(0, key[4]);
  if (unscramble) {
    // Text no longer than the padding unscrambles to nothing.
    text = text.substr(0, text.size() > std::size_t(padding) ? text.size() - padding : 0);
  }
  std::string out;
  out.reserve(text.size() + (unscramble ? 0 : padding));
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!isPrintable(text[i])) continue;
    // The first character uses key[1], the fourth key[0].
    const int shift = reduced(key[(i + 1) % 4]);
    out += shifted(text[i], unscramble ? -shift : shift);
  }
  if (!unscramble) {
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<int> printable(FIRST, FIRST + COUNT - 1);
    for (int i = 0; i < padding; ++i) out += static_cast<char>(printable(random));
  }
  return out;
}

}  // namespace game
