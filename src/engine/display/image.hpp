// Pictures: a whole file drawn at a given size, or one frame of an image sheet (a picture cut
// into equal frames, numbered from 1 row by row). A picture named outside the resource folder
// is refused with one log line: never read, never drawn.
#pragma once

#include "engine/display/displayObject.hpp"
#include "engine/display/renderContext.hpp"

#include <memory>
#include <optional>
#include <string>

namespace engine {

struct ImageSheet {
  std::string picture;
  int frameWidth = 0;
  int frameHeight = 0;
  int numFrames = 0;

  std::optional<SourceRect> frame(int number) const;  // 1-based; nullopt when out of range
};

class Image : public DisplayObject {
 public:
  // Without a size the picture's own size in pixels is used (one content point per pixel).
  explicit Image(std::string picture, std::optional<float> widthPt = std::nullopt,
                 std::optional<float> heightPt = std::nullopt);
  Image(const ImageSheet& sheet, int frameNumber, std::optional<float> widthPt = std::nullopt,
        std::optional<float> heightPt = std::nullopt);
  // One rectangle of a picture, already cut (a font's glyph).
  Image(std::string picture, SourceRect rect, float widthPt, float heightPt)
      : path(std::move(picture)), source(rect), w(widthPt), h(heightPt) {}

  const std::string& picture() const { return path; }
  float width() const override { return w; }
  float height() const override { return h; }
  void setWidth(float value) override { w = value; }
  void setHeight(float value) override { h = value; }

  Bounds localBounds() const override;
  void draw(RenderContext& context, const Transform& parentTransform,
            float parentAlpha) const override;

 private:
  std::string path;
  bool refused = false;
  std::optional<SourceRect> source;  // the whole picture when absent
  float w = 0, h = 0;
  mutable std::shared_ptr<Texture> texture;
};

// Draws a texture over a local rectangle; shared by pictures, sprites and texts.
void drawTextureIn(RenderContext& context, const Texture& texture, SourceRect source,
                   const Transform& transform, const Bounds& local, Color tint);

}  // namespace engine
