// Copies the kept picture to the window with OpenGL's framebuffer blit rather than SDL's textured
// quad: on a software rasteriser that is about half the cost of the one copy every frame needs.
// Only on SDL's "opengl" renderer with the blit available; elsewhere nothing is set up and the
// caller draws the texture itself.
#pragma once

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class GlWindowCopy {
 public:
  // Learns the framebuffer SDL draws `target` through; false (and nothing set up) when the
  // renderer is not SDL's OpenGL one or the blit is missing.
  bool prepare(SDL_Renderer* renderer, SDL_Texture* target);
  bool isReady() const { return framebuffer != 0; }
  // Copies the prepared target, `width` by `height` pixels, to the back buffer of the window,
  // `windowHeight` pixels tall, with its top-left corner at (x, y) window pixels. The window must
  // be the render target.
  void copy(int x, int y, int width, int height, int windowHeight) const;

 private:
  using BindFramebuffer = void (*)(unsigned target, unsigned framebuffer);
  using BlitFramebuffer = void (*)(int, int, int, int, int, int, int, int, unsigned mask, unsigned filter);
  using GetIntegerv = void (*)(unsigned name, int* value);
  using IsEnabled = unsigned char (*)(unsigned capability);
  using Toggle = void (*)(unsigned capability);

  SDL_Renderer* renderer = nullptr;
  unsigned framebuffer = 0;
  BindFramebuffer bindFramebuffer = nullptr;
  BlitFramebuffer blitFramebuffer = nullptr;
  GetIntegerv getIntegerv = nullptr;
  IsEnabled isEnabled = nullptr;
  Toggle enable = nullptr;
  Toggle disable = nullptr;
};

}  // namespace engine
