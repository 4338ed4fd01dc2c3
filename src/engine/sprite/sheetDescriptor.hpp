// Reading a sheet descriptor (JSON) into a SpriteSheet. Every index and rectangle is checked;
// a bad descriptor throws SheetError whose message starts with the file's name.
#pragma once

#include "engine/sprite/spriteSheet.hpp"

#include <nlohmann/json_fwd.hpp>

#include <stdexcept>
#include <string>

namespace engine {

class SheetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The frames, sets and shapes of a descriptor; `file` names it in errors. Checks the sets'
// frame runs against the frame list and every frame's image against its untrimmed frame.
SpriteSheet parseSheetDescriptor(const nlohmann::json& root, const std::string& file);

// Checks that every frame's atlas rectangle lies inside an atlas of the given size; `file`
// names the descriptor in errors.
void checkAtlasRects(const SpriteSheet& sheet, int atlasWidth, int atlasHeight,
                     const std::string& file);

}  // namespace engine
