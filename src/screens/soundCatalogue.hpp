// The game's sounds by name: 50 entries in the resource folder "sounds", 9 of them music
// streams, the rest effects loaded whole.
#pragma once

#include <span>
#include <string_view>

namespace game {

struct SoundEntry {
  std::string_view name;
  std::string_view file;  // under "sounds/"
  bool isMusic = false;
};

std::span<const SoundEntry> soundCatalogue();

}  // namespace game
