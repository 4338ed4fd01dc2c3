// The colours of the game: shared piece colours and one palette per world (1 jungle, 2 mushroom
// forest, 3 ice, 4 volcano), so every picture of a world agrees with the others.
#pragma once

#include "paint.hpp"

namespace artgen {

namespace colors {
inline constexpr Color BALL = Color::hex(0xe8eef6);
inline constexpr Color RED = Color::hex(0xe5383b);
inline constexpr Color GREEN = Color::hex(0x4cc95a);
inline constexpr Color BLUE = Color::hex(0x3d8bff);
inline constexpr Color YELLOW = Color::hex(0xffc93c);
inline constexpr Color PURPLE = Color::hex(0xa259ff);
inline constexpr Color ORANGE = Color::hex(0xff8a2a);
inline constexpr Color CYAN = Color::hex(0x3de3f0);
inline constexpr Color WOOD = Color::hex(0xc98a4b);
inline constexpr Color STONE = Color::hex(0x8a8f9c);
inline constexpr Color BLOCK = Color::hex(0x5fb3e6);
inline constexpr Color BUMPER = Color::hex(0xff6f3c);
inline constexpr Color DARK = Color::hex(0x1d1b2e);
inline constexpr Color WHITE = Color::hex(0xffffff);
inline constexpr Color GOLD = Color::hex(0xffd34d);
inline constexpr Color INK = Color::hex(0x2a1a10);
}  // namespace colors

struct WorldPalette {
  Color skyTop, skyBottom;  // background gradient
  Color ground, groundDark; // footer, walls
  Color accent;             // plants, decorations
  Color light;              // highlights and glow
};

// world 1 to 4; anything else answers world 1
const WorldPalette& worldPalette(int world);

}  // namespace artgen
