// A text in a named font. Its size is measured from the font, so layout works headless too;
// the pixels are rendered when first drawn and again only when the text or its look changes.
#pragma once

#include "engine/display/displayObject.hpp"

#include <memory>
#include <string>

namespace engine {

class Texture;

class Text : public DisplayObject {
 public:
  Text(std::string text, std::string fontName, float fontSize, float wrapWidth = 0);

  const std::string& text() const { return content; }
  void setText(std::string value);
  void setColor(Color value);
  Color color() const { return tint; }
  float fontSize() const { return size; }
  // Shrinks the text evenly to at most `room` wide on the screen; a text that fits is kept as it is.
  void fitWidth(float room);

  float width() const override { return w; }
  float height() const override { return h; }
  Bounds localBounds() const override;
  void draw(RenderContext& context, const Transform& parentTransform,
            float parentAlpha) const override;

 private:
  void measure();

  std::string content;
  std::string font;
  float size;
  float wrap;
  Color tint{1, 1, 1, 1};
  float w = 0, h = 0;
  mutable std::shared_ptr<Texture> rendered;
  mutable float renderedScale = 0;
};

}  // namespace engine
