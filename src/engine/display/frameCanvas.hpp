// The window's picture, kept in a texture from frame to frame. Each frame is first walked
// without drawing to note what would be drawn where; only the places where that differs from
// the last frame are drawn again, clipped to them, and the whole picture is copied to the
// window once. Drawing is what costs on a software renderer, and in play little moves.
#pragma once

#include "engine/display/glWindowCopy.hpp"
#include "engine/display/renderContext.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class Stage;

class FrameCanvas {
 public:
  // Not `keeping`: every frame is drawn whole, straight to the window.
  FrameCanvas(RenderContext& context, bool keeping) : context(context), keeping(keeping) {}

  // Brings the kept picture up to date with the stage and copies it to the window's back buffer.
  void compose(const Stage& stage);
  // The next frame is drawn whole, into a new texture: the kept picture was lost.
  void invalidate() { width = height = 0; }

 private:
  // False when no texture can be kept (or the renderer is the software one): the frame is then
  // drawn whole, straight to the window.
  bool keepTarget();

  RenderContext& context;
  bool keeping;
  OwnedTexture target;
  GlWindowCopy windowCopy;
  int width = 0;
  int height = 0;
  bool whole = true;
  std::vector<Drawn> last;
};

// The parts of the content area, in whole points, whose picture can differ between two frames
// noted call by call; none when nothing changed. A pixel outside every changed call's bounds,
// before and after, is covered by the same calls in the same order, so it is unchanged.
std::vector<Bounds> changedRegions(const std::vector<Drawn>& before, const std::vector<Drawn>& now);

// The signature of the last call that covers the whole area, if one does: drawn from there on,
// the area's picture is the same.
std::optional<std::uint64_t> coveringCall(const std::vector<Drawn>& calls, const Bounds& area);

}  // namespace engine
