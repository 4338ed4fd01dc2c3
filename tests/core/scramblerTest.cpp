#include "core/scrambler.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

using game::crypt;

TEST(scrambler, roundTripWhateverThePadding) {
  const game::ScramblerKey key = {3, 94, 17, 50, 6};
  const std::string text = " ~Client secret: {Az09}!~ ";
  for (int i = 0; i < 20; ++i) {
    const std::string scrambled = crypt(text, key);
    ASSERT_EQ(scrambled.size(), text.size() + 6);
    for (char c : scrambled) EXPECT_TRUE(c >= 32 && c <= 126);
    EXPECT_EQ(crypt(scrambled, key, true), text);
  }
}

TEST(scrambler, shiftsWrapInsideThePrintableRange) {
  // Position 1 uses the second shift, 2 the third, 3 the fourth, 4 the first.
  EXPECT_EQ(crypt("~~~~", {1, 1, 1, 1, 0}), "    ");
  EXPECT_EQ(crypt("    ", {1, 1, 1, 1, 0}, true), "~~~~");
  EXPECT_EQ(crypt("aaaa", {0, 1, 2, 3, 0}), "bcda");
  EXPECT_EQ(crypt("abcd", {0, 0, 0, 0, 0}), "abcd");
  EXPECT_EQ(crypt("}", {0, 3, 0, 0, 0}), "!");  // 125 + 3 passes 126 and goes on from 32
  EXPECT_EQ(crypt("abcXYZ", {0, 0, 0, 0, 3}, true), "abc");
}

// Key parts come from a settings file: any whole number, the extremes included, round-trips.
TEST(scrambler, extremeKeyPartsRoundTrip) {
  constexpr int LOWEST = std::numeric_limits<int>::min();
  constexpr int HIGHEST = std::numeric_limits<int>::max();
  const std::string text = "Az09 ~!";
  for (const game::ScramblerKey& key : {game::ScramblerKey{LOWEST, LOWEST, LOWEST, LOWEST, 0},
                                        game::ScramblerKey{HIGHEST, LOWEST, -1, 95, 2},
                                        game::ScramblerKey{-95, -94, LOWEST + 1, HIGHEST - 1, LOWEST}}) {
    EXPECT_EQ(crypt(crypt(text, key), key, true), text) << key[0] << "," << key[1] << "," << key[4];
  }
  // A huge padding only cuts the text when unscrambling.
  EXPECT_EQ(crypt("abc", {0, 0, 0, 0, HIGHEST}, true), "");
}

}  // namespace
