// A picture that masks a group: its brightness is the opacity of what the group draws under it
// (white shows, black hides) and nothing shows outside it. It lies centred on the group's origin,
// one point per pixel.
#pragma once

#include "engine/display/geometry.hpp"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

struct SDL_Surface;

namespace engine {

class RenderContext;

// The mask's rectangle in the group's coordinates; empty for a missing picture.
Bounds maskPictureBounds(const std::string& picture);

// Mask pixels kept on the CPU side, by resource name; a missing picture logs one line.
class MaskPixels {
 public:
  const SDL_Surface* get(const std::string& picture);

 private:
  std::unordered_map<std::string, std::shared_ptr<SDL_Surface>> surfaces;
};

// Draws what `drawContent` draws through the mask of a group whose transform to content
// coordinates is `groupTransform`: into a texture of the content area first, then the pixels
// under the mask are weighted by its brightness and drawn.
void drawMasked(RenderContext& context, const std::string& picture,
                const Transform& groupTransform, const std::function<void()>& drawContent);

}  // namespace engine
