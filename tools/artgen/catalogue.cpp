/*
 * Builds the sheet list by passing one vector through three theme functions in a fixed order,
 * while setRow turns the arguments of one row into a SetDef.
 */
#include "catalogue.hpp"

namespace artgen {

SetDef setRow(const char* name, int start, int count, bool once, int w, int h, DrawFrame draw, int emptyFrames) {
  SetDef s;
  s.name = name;
  s.startFrame = start;
  s.frameCount = count;
  s.once = once;
  s.width = w;
  s.height = h;
  s.draw = std::move(draw);
  s.emptyFrames = emptyFrames;
  return s;
}

std::vector<SheetDef> allSheets() {
  std::vector<SheetDef> sheets;
  addPieceSheets(sheets);
  addEffectSheets(sheets);
  addWorldSheets(sheets);
  return sheets;
}

}  // namespace artgen
