#include "engine/display/glWindowCopy.hpp"

#include <SDL.h>

#include <string_view>

namespace engine {
namespace {

constexpr unsigned FRAMEBUFFER_BINDING = 0x8CA6;
constexpr unsigned READ_FRAMEBUFFER = 0x8CA8;
constexpr unsigned SCISSOR_TEST = 0x0C11;
constexpr unsigned COLOR_BUFFER_BIT = 0x4000;
constexpr unsigned NEAREST = 0x2600;

template <typename Function>
Function glFunction(const char* name) {
  return reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
}

}  // namespace

bool GlWindowCopy::prepare(SDL_Renderer* sdl, SDL_Texture* target) {
  framebuffer = 0;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(sdl, &info) != 0 || !info.name || std::string_view(info.name) != "opengl") return false;
  bindFramebuffer = glFunction<BindFramebuffer>("glBindFramebuffer");
  blitFramebuffer = glFunction<BlitFramebuffer>("glBlitFramebuffer");
  getIntegerv = glFunction<GetIntegerv>("glGetIntegerv");
  isEnabled = glFunction<IsEnabled>("glIsEnabled");
  enable = glFunction<Toggle>("glEnable");
  disable = glFunction<Toggle>("glDisable");
  if (!bindFramebuffer || !blitFramebuffer || !getIntegerv || !isEnabled || !enable || !disable) return false;
  // SDL binds a target's framebuffer when the target is set; its queued drawing runs first.
  SDL_Texture* previous = SDL_GetRenderTarget(sdl);
  if (SDL_SetRenderTarget(sdl, target) != 0) return false;
  SDL_RenderFlush(sdl);
  int bound = 0;
  getIntegerv(FRAMEBUFFER_BINDING, &bound);
  SDL_SetRenderTarget(sdl, previous);
  renderer = sdl;
  framebuffer = bound > 0 ? static_cast<unsigned>(bound) : 0;
  return framebuffer != 0;
}

void GlWindowCopy::copy(int x, int y, int width, int height, int windowHeight) const {
  SDL_RenderFlush(renderer);
  // The blit obeys the scissor; SDL keeps track of that switch itself, so it is put back as found.
  const bool scissored = isEnabled(SCISSOR_TEST) != 0;
  if (scissored) disable(SCISSOR_TEST);
  bindFramebuffer(READ_FRAMEBUFFER, framebuffer);
  // A target's first row is the picture's top; the window's is its bottom.
  blitFramebuffer(0, 0, width, height, x, windowHeight - y, x + width, windowHeight - y - height, COLOR_BUFFER_BIT,
                  NEAREST);
  bindFramebuffer(READ_FRAMEBUFFER, 0);
  if (scissored) enable(SCISSOR_TEST);
}

}  // namespace engine
