// Packs the frames of one sheet into an atlas: transparent borders are trimmed, identical
// pictures share one rectangle, empty frames become 1 x 1 images. Writes the atlas PNG and the
// sheet descriptor JSON the engine's sprite kit reads.
#pragma once

#include "sheet.hpp"

#include <filesystem>

namespace artgen {

class Surface;

// Renders, packs and writes "<root>/<module path>.png" and ".json". Throws on failure.
// Returns a contact strip: the sheet's frames side by side, scaled to cells of `thumb` points.
Surface writeSheet(const SheetDef& sheet, const std::filesystem::path& root, int thumb);

}  // namespace artgen
