/*
 * Keeps the worlds' colours in one static table and answers a reference into it, good until the
 * program ends.
 */
#include "palette.hpp"

namespace artgen {

const WorldPalette& worldPalette(int world) {
  static const WorldPalette PALETTES[4] = {
      {Color::hex(0x2f7d5b), Color::hex(0x0f3b2e), Color::hex(0xb58a52), Color::hex(0x6b4a26), Color::hex(0x64c25a),
       Color::hex(0xfff2a8)},
      {Color::hex(0x6a4c93), Color::hex(0x24163f), Color::hex(0x8e6f4e), Color::hex(0x4d3826), Color::hex(0xff6fa8),
       Color::hex(0xffd6f0)},
      {Color::hex(0x8fd3ff), Color::hex(0x1f4f8a), Color::hex(0xcfe9f7), Color::hex(0x6f9cc0), Color::hex(0x7ff0ff),
       Color::hex(0xffffff)},
      {Color::hex(0x5a1f1a), Color::hex(0x180808), Color::hex(0x4a3a3a), Color::hex(0x221616), Color::hex(0xff5a1f),
       Color::hex(0xffc060)},
  };
  // Has to precede the lookup: world 0 would index entry -1, and 5 would run past the end.
  if (world < 1 || world > 4) world = 1;
  return PALETTES[world - 1];
}

}  // namespace artgen
