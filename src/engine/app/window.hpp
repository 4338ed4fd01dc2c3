// The SDL side of a windowed App: the resizable window with the 320×480 content letterboxed,
// its renderer, and the translation of SDL events into touches, keys and system events.
#pragma once

#include "engine/display/frameCanvas.hpp"
#include "engine/display/renderContext.hpp"

#include <filesystem>
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class App;
class Stage;
struct AppOptions;

class Window {
 public:
  // Throws std::runtime_error when SDL cannot open a window.
  explicit Window(const AppOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void pollEvents(App& app);
  void draw(const Stage& stage);
  bool screenshot(const Stage& stage, const std::filesystem::path& file);

 private:
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<RenderContext> context;
  std::unique_ptr<FrameCanvas> canvas;
  bool mouseDown = false;
};

}  // namespace engine
