// The definition of one sprite sheet: its module name, time scale and animation sets, each with
// the catalogue's start frame, frame count, play mode and untrimmed frame size, plus the function
// that draws its frames. The trailing `emptyFrames` frames of a set are never drawn.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace artgen {

struct Frame {
  int index = 0;  // 0-based within the drawn frames of the set
  int count = 1;  // records of the set, its empty tail included
  double w = 0, h = 0;
  double t() const { return count > 1 ? index / double(count - 1) : 0.0; }  // one-shot progress, 1 on the last frame
  double phase() const { return index / double(count); }  // loop progress, never reaching 1
  double cx() const { return w / 2; }
  double cy() const { return h / 2; }
};

using DrawFrame = std::function<void(cairo_t*, const Frame&)>;

inline constexpr bool ONCE = true;
inline constexpr bool REPEATS = false;

struct SetDef {
  std::string name;
  int startFrame = 1;
  int frameCount = 1;
  bool once = true;
  int width = 0, height = 0;
  DrawFrame draw;
  int emptyFrames = 0;
  int records = 0;  // records in the set's own list; 0 means frameCount
  int ownRecords() const { return records > 0 ? records : frameCount; }
};

struct SheetDef {
  std::string module;
  int timeScale = 500;
  std::vector<SetDef> sets;
};

// "worlds.1.sprites.character" -> "worlds/1/sprites/character"
std::string modulePath(const std::string& module);

}  // namespace artgen
