// The CPU of a drawn frame of a level in play: levels 1-1 to 1-8 played with their designer's
// solutions in a window of the offscreen video driver, at 320x480 and 640x960, with the window's
// picture kept between frames and without (every frame drawn whole). The process's CPU
// is counted, so a renderer's worker threads (llvmpipe's) count too; beside it, the time a frame
// takes from start to end (what the worker threads shorten). SDL picks the renderer
// (SDL_RENDER_DRIVER chooses another); the label names it and, for OpenGL, the GL renderer.
#include "benchLevels.hpp"

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <ctime>
#include <string>

namespace {

double clockMs(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// "opengl: llvmpipe (LLVM 15.0.6, 256 bits)", or the SDL renderer's name alone.
std::string rendererName() {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  SDL_Renderer* renderer = window ? SDL_GetRenderer(window) : nullptr;
  if (!renderer) {
    // No GL context: the software renderer draws into the window's surface.
    return "software";
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  std::string name = info.name ? info.name : "?";
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned GL_RENDERER_NAME = 0x1F01;
  if (auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"))) {
    if (const unsigned char* gl = glGetString(GL_RENDERER_NAME)) name += ": " + std::string(reinterpret_cast<const char*>(gl));
  }
  return name;
}

using Finish = void (*)();

// The offscreen driver's buffers are never shown, so a GL renderer may queue frames and draw
// them long after; waiting for each frame's drawing counts it in that frame. Null without GL.
Finish finishOfCurrentContext() {
  if (!SDL_GL_GetCurrentContext()) return nullptr;
  return reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"));
}

void drawnFrame(benchmark::State& state) {
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const bench::ScratchFolder scratch("quorzel-bench-drawn");
  double cpuMs = 0;
  double wallMs = 0;
  int frames = 0;
  std::string renderer;
  for (auto _ : state) {
    for (const std::string& levelId : bench::WORLD_ONE) {
      auto options = bench::checkerOptions(scratch.fresh());
      options.app = {.headless = false, .windowWidth = static_cast<int>(state.range(0)),
                     .windowHeight = static_cast<int>(state.range(1)), .keepWindowPicture = state.range(2) != 0};
      double launch = 0, launchWall = 0;
      double last = 0, lastWall = 0;
      Finish finish = nullptr;
      options.onPlayFrame = [&](game::Context&, int played) {
        if (played == 0) finish = finishOfCurrentContext();
        if (finish) finish();
        last = clockMs(CLOCK_PROCESS_CPUTIME_ID);
        lastWall = clockMs(CLOCK_MONOTONIC);
        if (played > 0) return;
        launch = last;
        launchWall = lastWall;
        if (renderer.empty()) renderer = rendererName();
      };
      const auto result = levelcheck::runLevel(levelId, options);
      if (!result.loaded) state.SkipWithError("a level did not load");
      cpuMs += last - launch;
      wallMs += lastWall - launchWall;
      frames += result.frames;
    }
  }
  if (frames > 0) {
    state.counters["cpu_ms_per_frame"] = cpuMs / frames;
    state.counters["wall_ms_per_frame"] = wallMs / frames;
  }
  state.SetLabel(renderer);
}
// The last argument keeps the window's picture between frames (1) or draws every frame whole (0).
BENCHMARK(drawnFrame)
    ->ArgNames({"width", "height", "kept"})
    ->Args({320, 480, 0})
    ->Args({320, 480, 1})
    ->Args({640, 960, 0})
    ->Args({640, 960, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
