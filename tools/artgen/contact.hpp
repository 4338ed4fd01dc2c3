// Lays labelled thumbnails out on contact pages, so the whole generated set can be looked over.
#pragma once

#include "surface.hpp"

#include <filesystem>
#include <vector>

namespace artgen {

// Flows the tiles left to right onto pages of at most pageWidth x pageHeight and writes
// "<prefix>-1.png", "<prefix>-2.png", ...
void writeContactPages(const std::vector<Surface>& tiles, const std::filesystem::path& prefix, int pageWidth,
                       int pageHeight);

// A tile: the picture fitted into a box with its name and size under it.
Surface labelledTile(cairo_surface_t* picture, const std::string& label, int box);

}  // namespace artgen
