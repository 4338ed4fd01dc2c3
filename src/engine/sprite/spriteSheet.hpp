// A loaded sprite sheet: the sheet-wide frame list, the registered animation sets and the shape
// lists of one descriptor. Read-only once built and shared by every sprite group drawn from it;
// its atlas texture is made on first draw and lives as long as the last holder of the sheet.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class RenderContext;
class Texture;

struct FrameRect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct FrameSize {
  int width = 0, height = 0;
};

struct SpriteFrame {
  std::string name;
  int colorX = 0, colorY = 0;  // where the stored image sits inside the untrimmed frame
  FrameRect textureRect;       // in atlas pixels
  FrameSize sourceSize;        // the untrimmed frame
  bool trimmed = false;
};

// A run of consecutive sheet frames played as one sequence.
struct SpriteSet {
  std::string name;
  int startFrame = 1;  // 1-based index into the sheet-wide frame list
  int frameCount = 1;
  int frameRate = 30;
  int timeScale = 500;  // milliseconds per frameRate frames
  int loop = 0;         // 0: repeats for ever; n: plays n times
  float xReference = 0, yReference = 0;
  FrameSize sourceSize;
  FrameRect unscaledSpriteRect;
  int ownFirst = 0, ownCount = 0;  // the set's own records in the sheet-wide list (0-based)

  double durationMs() const;
  // Frames shown since the start, counted on whole ticks of the 60 Hz clock, so a frame due on
  // a tick boundary is shown on exactly that tick.
  std::int64_t framesAfter(std::int64_t ticks) const;
  // The first tick after the start on which `frames` frames have gone by.
  std::int64_t firstTickAfter(std::int64_t frames) const;
};

struct ShapeRecord {
  std::string name;
  std::vector<std::vector<float>> polys;  // flat x, y coordinate lists
};

struct SpriteSheet {
  std::string module;  // "sprites.ball"
  std::string atlas;   // its resource name, "sprites/ball.png"
  int timeScale = 500;
  std::vector<SpriteFrame> frames;
  std::vector<SpriteSet> sets;  // registered sets in descriptor order (skipped ones left out)
  std::map<std::string, std::vector<ShapeRecord>, std::less<>> shapes;

  const SpriteSet* findSet(std::string_view name) const;
  // Null when the atlas cannot be made into a texture (one log line).
  std::shared_ptr<Texture> texture(RenderContext& context) const;

 private:
  mutable std::shared_ptr<Texture> atlasTexture;
  mutable bool textureFailed = false;
};

}  // namespace engine
