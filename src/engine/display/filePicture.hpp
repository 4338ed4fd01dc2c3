// A picture read from a file of the game's own folders rather than the resources (a downloaded
// avatar). Only PNG and JPEG files within the limits are read, their size checked in their
// header before any pixel is decoded: anything else, however it is named, is refused with one
// line. Decoded once when made; the texture is made when first drawn.
#pragma once

#include "engine/core/result.hpp"
#include "engine/display/displayObject.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct SDL_Surface;

namespace engine {

class Texture;

struct PictureLimits {
  std::uintmax_t maxBytes = 0;
  int maxSide = 0;  // pixels, in either direction
};

class FilePicture : public DisplayObject {
 public:
  // Nothing (one log line) when the file is missing, too large, or no PNG or JPEG picture.
  static std::unique_ptr<FilePicture> load(const std::filesystem::path& file, const PictureLimits& limits,
                                           float widthPt, float heightPt);
  // The file's pixels, or why they are refused ("is no PNG or JPEG picture"). Any thread: for
  // decoding away from the frames.
  static Result<std::shared_ptr<SDL_Surface>> decode(const std::filesystem::path& file, const PictureLimits& limits);

  FilePicture(std::shared_ptr<SDL_Surface> pixels, float widthPt, float heightPt);

  float width() const override { return w; }
  float height() const override { return h; }
  void setWidth(float value) override { w = value; }
  void setHeight(float value) override { h = value; }
  int pixelWidth() const;
  int pixelHeight() const;

  Bounds localBounds() const override;
  void draw(RenderContext& context, const Transform& parentTransform, float parentAlpha) const override;

 private:
  std::shared_ptr<SDL_Surface> pixels;
  float w, h;
  mutable std::shared_ptr<Texture> texture;
};

}  // namespace engine
