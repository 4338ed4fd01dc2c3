/*
 * Gives a picture its size when the object is built and asks for its texture only when it is first
 * drawn visibly. Each constructor that takes a name or a sheet settles first whether the name is
 * refused, and a refused picture skips both the size lookup and the drawing. Drawing turns the
 * local rectangle into four mapped corners, which the render context receives with the source
 * rectangle and tint.
 */
#include "engine/display/image.hpp"

#include "engine/core/log.hpp"
#include "engine/files/folders.hpp"

#include <unordered_set>

namespace engine {
namespace {

// A picture named outside the resource folder ("/etc/passwd", "../..") is never read, in any
// mode: one line for each such name, however often it is asked for.
bool isRefusedPicture(const std::string& name) {
  // An empty name is not counted as refused, so it causes no log line here.
  if (name.empty() || files::resourcePath(name)) return false;
  static std::unordered_set<std::string> reported;
  if (reported.insert(name).second) log::warn("picture '{}' is outside the resource folder; not read", name);
  return true;
}

}  // namespace

std::optional<SourceRect> ImageSheet::frame(int number) const {
  if (number < 1 || number > numFrames || frameWidth <= 0 || frameHeight <= 0) return std::nullopt;
  const PictureSize size = pictureSize(picture);
  const int columns = size.width / frameWidth;
  if (columns <= 0) return std::nullopt;
  // Frames run along each row before the next begins. In a picture 100 wide with frames of 32 by
  // 32 there are 3 whole columns, so frame 5 has index 4 and starts at (32, 32).
  const int index = number - 1;
  return SourceRect{(index % columns) * frameWidth, (index / columns) * frameHeight, frameWidth,
                    frameHeight};
}

Image::Image(std::string picture, std::optional<float> widthPt, std::optional<float> heightPt)
    : path(std::move(picture)), refused(isRefusedPicture(path)) {
  // The picture's size is looked up only if a dimension is missing. Giving one alone leaves the
  // other at its pixel size; proportions are not kept.
  if (!refused && (!widthPt || !heightPt)) {
    const PictureSize size = pictureSize(path);
    w = static_cast<float>(size.width);
    h = static_cast<float>(size.height);
  }
  if (widthPt) w = *widthPt;
  if (heightPt) h = *heightPt;
}

Image::Image(const ImageSheet& sheet, int frameNumber, std::optional<float> widthPt,
             std::optional<float> heightPt)
    : path(sheet.picture), refused(isRefusedPicture(path)), source(refused ? std::nullopt : sheet.frame(frameNumber)) {
  if (!source && !refused) log::warn("image sheet '{}' has no frame {}", sheet.picture, frameNumber);
  w = widthPt.value_or(static_cast<float>(sheet.frameWidth));
  h = heightPt.value_or(static_cast<float>(sheet.frameHeight));
}

// The anchor is the fraction of the size lying before the origin: anchorX 0.5 with a width of 40
// spans -20 to 20.
Bounds Image::localBounds() const { return Bounds::ofRect(-anchorX() * w, -anchorY() * h, w, h); }

void drawTextureIn(RenderContext& context, const Texture& texture, SourceRect source,
                   const Transform& transform, const Bounds& local, Color tint) {
  // The corners go round from the top left: top right, bottom right, bottom left. drawTexture()
  // relies on this order to detect upright and mirrored pictures.
  const std::array<Point, 4> corners = {
      transform.apply({local.xMin, local.yMin}), transform.apply({local.xMax, local.yMin}),
      transform.apply({local.xMax, local.yMax}), transform.apply({local.xMin, local.yMax})};
  context.drawTexture(texture, source, corners, tint);
}

void Image::draw(RenderContext& context, const Transform& parentTransform, float parentAlpha) const {
  if (refused || !isVisible()) return;
  const float a = parentAlpha * alpha();
  if (a <= 0) return;
  // Kept after the first successful lookup; while there is no texture, each draw asks again.
  if (!texture) texture = context.textures().get(path);
  if (!texture) return;
  const SourceRect whole{0, 0, texture->width(), texture->height()};
  if (source && source->w == 0) return;
  drawTextureIn(context, *texture, source.value_or(whole), parentTransform * localTransform(),
                localBounds(), {1, 1, 1, a});
}

}  // namespace engine
