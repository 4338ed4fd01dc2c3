// Every sprite sheet the game loads, with the sets, frame numbers, play modes and frame sizes it
// relies on. Split by theme: the pieces of play, the effects and texts, the worlds' own sheets.
#pragma once

#include "sheet.hpp"

#include <vector>

namespace artgen {

void addPieceSheets(std::vector<SheetDef>& out);
void addEffectSheets(std::vector<SheetDef>& out);
void addWorldSheets(std::vector<SheetDef>& out);

std::vector<SheetDef> allSheets();

// Shorthand for one catalogue row.
SetDef setRow(const char* name, int start, int count, bool once, int w, int h, DrawFrame draw, int emptyFrames = 0);

}  // namespace artgen
