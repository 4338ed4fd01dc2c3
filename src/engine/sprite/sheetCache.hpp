// Sheets read once per process: every level load asks for the same sheets again, and parsing a
// descriptor's JSON costs far more than copying the sheet it makes. Kept by the files the
// sheet's names resolve to, and read again once either file changes on disk. Each caller gets
// its own copy, so an atlas texture stays with the renderer that drew it.
#pragma once

#include "engine/sprite/spriteSheet.hpp"

#include <filesystem>
#include <functional>

namespace engine {

struct SheetFiles {
  std::filesystem::path descriptor;
  std::filesystem::path atlas;
};

// The sheet `read` made from these files, or what it makes now. Whatever `read` throws passes
// through, and nothing is kept then.
SpriteSheet cachedSheet(const SheetFiles& files, const std::function<SpriteSheet()>& read);

}  // namespace engine
