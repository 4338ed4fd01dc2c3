/*
 * Runs the SDL window from opening to closing. The constructor picks a size, opens window and
 * renderer and builds the drawing objects on them; the destructor takes these down in reverse. In
 * between, pollEvents drains SDL's queue into the App, while draw and screenshot both have the
 * canvas compose the stage before they present or read it. The renderer's logical size lets
 * touches and drawing share content units whatever the window's real size.
 */
#include "engine/app/window.hpp"

#include "engine/app/app.hpp"
#include "engine/app/rasteriserThreads.hpp"
#include "engine/core/log.hpp"
#include "engine/display/stage.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

// The largest half-step multiple of the content size that fits the usable screen.
std::pair<int, int> fittingSize() {
  // Preset to the content size, which is what the window gets when SDL cannot tell the screen's
  // bounds.
  SDL_Rect usable{0, 0, static_cast<int>(CONTENT_WIDTH), static_cast<int>(CONTENT_HEIGHT)};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {usable.w, usable.h};
  // Eight percent of the height is held back. With 320x480 content on a usable 1920x1080 the fit
  // is min(6, 2.07), floored to half steps as 2, so the window is 640x960. A screen too small for
  // the content still gets scale 1.
  const double fit = std::min(usable.w / double(CONTENT_WIDTH), usable.h * 0.92 / CONTENT_HEIGHT);
  const double scale = std::max(1.0, std::floor(fit * 2) / 2);
  return {static_cast<int>(CONTENT_WIDTH * scale), static_cast<int>(CONTENT_HEIGHT * scale)};
}

// Three keys share the name "back"; the others take SDL's name in lower case, so Space becomes
// "space".
std::string keyName(SDL_Keycode key) {
  if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) return "back";
  std::string name = SDL_GetKeyName(key);
  // tolower is undefined for negative values, which a plain char from a non-ASCII name could be;
  // hence the unsigned char.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

}  // namespace

Window::Window(const AppOptions& options) {
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
  }
  // Textures take their scaling filter when they are created, so this comes before the drawing
  // objects.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  auto [width, height] = fittingSize();
  // A requested size counts only when both sides are positive; otherwise the fitting size stands.
  if (options.windowWidth > 0 && options.windowHeight > 0) {
    width = options.windowWidth;
    height = options.windowHeight;
  }
  limitRasteriserThreads(width, height);
  window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) throw std::runtime_error(std::string("SDL window: ") + SDL_GetError());
  renderer = SDL_CreateRenderer(window, -1, 0);
  // The destructor does not run after a constructor throws, so the window has to be destroyed
  // here.
  if (!renderer) {
    SDL_DestroyWindow(window);
    throw std::runtime_error(std::string("SDL renderer: ") + SDL_GetError());
  }
  SDL_RenderSetLogicalSize(renderer, static_cast<int>(CONTENT_WIDTH),
                           static_cast<int>(CONTENT_HEIGHT));
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  context = std::make_unique<RenderContext>(renderer);
  canvas = std::make_unique<FrameCanvas>(*context, options.keepWindowPicture);
}

Window::~Window() {
  // The canvas was built on the context and the context on the renderer, so they go in this order,
  // ahead of the renderer.
  canvas.reset();
  context.reset();
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  // Video stays initialised for the process: quitting unloads the GL drivers, whose own
  // allocations then show up as leaks, and the next window would load them again.
}

void Window::pollEvents(App& app) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        // The App hears of the exit before it is asked to leave; the loop still drains the events
        // behind this one.
        app.systemEvent("applicationExit");
        app.requestExit();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) app.systemEvent("applicationResume");
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) app.systemEvent("applicationSuspend");
        break;
      // Render targets have lost their contents, so the canvas must not rely on what it drew into
      // them earlier.
      case SDL_RENDER_TARGETS_RESET:
        canvas->invalidate();
        break;
      case SDL_MOUSEBUTTONDOWN:
        // SDL can also report touches as mouse events under this id; dropping them keeps a finger
        // from counting twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        mouseDown = true;
        app.input().touch(0, TouchPhase::BEGAN, static_cast<float>(e.button.x),
                          static_cast<float>(e.button.y), app.now());
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
        app.input().touch(0, TouchPhase::MOVED, static_cast<float>(e.motion.x),
                          static_cast<float>(e.motion.y), app.now());
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        // A release whose press was not taken here would end a touch that never began.
        if (!mouseDown) break;
        mouseDown = false;
        app.input().touch(0, TouchPhase::ENDED, static_cast<float>(e.button.x),
                          static_cast<float>(e.button.y), app.now());
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // The renderer has already made finger places fractions of the letterboxed content.
        const float x = e.tfinger.x * CONTENT_WIDTH;
        const float y = e.tfinger.y * CONTENT_HEIGHT;
        const auto phase = e.type == SDL_FINGERDOWN   ? TouchPhase::BEGAN
                           : e.type == SDL_FINGERUP ? TouchPhase::ENDED
                                                    : TouchPhase::MOVED;
        // Finger ids start after the mouse's 0.
        app.input().touch(static_cast<int>(e.tfinger.fingerId % 1000) + 1, phase, x, y, app.now());
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Holding a key repeats its down event; the input gets one press and one release.
        if (e.key.repeat) break;
        app.input().key(keyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
        break;
      default:
        break;
    }
  }
}

void Window::draw(const Stage& stage) {
  canvas->compose(stage);
  SDL_RenderPresent(renderer);
}

bool Window::screenshot(const Stage& stage, const std::filesystem::path& file) {
  // Composed again rather than read after presenting: a presented back buffer is undefined.
  canvas->compose(stage);
  SDL_Rect viewport;
  SDL_RenderGetViewport(renderer, &viewport);
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer, &sx, &sy);
  // The viewport is in content units, so the scale turns it into pixels: 320x480 at scale 2 makes
  // a 640x960 picture.
  const int w = static_cast<int>(std::lround(viewport.w * sx));
  const int h = static_cast<int>(std::lround(viewport.h * sy));
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!surface) return false;
  // Reads the content area, without the letterbox bars.
  const bool saved = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888,
                                          surface->pixels, surface->pitch) == 0 &&
                     IMG_SavePNG(surface, file.c_str()) == 0;
  if (!saved) log::warn("screenshot '{}': {}", file.string(), SDL_GetError());
  SDL_FreeSurface(surface);
  return saved;
}

}  // namespace engine
