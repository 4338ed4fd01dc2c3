// Frame cost with 1,000 moving pictures in groups: per headless tick, and per drawn frame with
// SDL's software renderer at 640×960 under the offscreen video driver.
#include "engine/app/app.hpp"
#include "engine/display/image.hpp"

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

namespace {

// A resource folder of its own with one 24×24 picture to draw.
std::filesystem::path benchResources() {
  const auto folder = std::filesystem::temp_directory_path() / "quorzel-bench-res";
  std::filesystem::create_directories(folder / "bench");
  SDL_Surface* tile = SDL_CreateRGBSurfaceWithFormat(0, 24, 24, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(tile, nullptr, SDL_MapRGBA(tile->format, 200, 120, 40, 255));
  IMG_SavePNG(tile, (folder / "bench" / "tile.png").c_str());
  SDL_FreeSurface(tile);
  return folder;
}

constexpr int GROUPS = 20;
constexpr int IMAGES_PER_GROUP = 50;

void populate(engine::App& app) {
  for (int g = 0; g < GROUPS; ++g) {
    auto& group = app.stage().scenes().emplace<engine::Group>();
    group.setPosition(static_cast<float>(16 * g), 0);
    for (int i = 0; i < IMAGES_PER_GROUP; ++i) {
      auto& image = group.emplace<engine::Image>("bench/tile.png", 24.f, 24.f);
      image.setPosition(static_cast<float>((i * 37) % 300), static_cast<float>((i * 53) % 460));
    }
    // Every group drifts, so every picture moves each frame; one group in four also turns.
    const bool turns = g % 4 == 0;
    app.runtime().addListener("enterFrame", group.ownerId(), [&group, turns](const engine::Event&) {
      if (turns) group.rotate(0.5f);
      group.translate(0.1f, 0.1f);
      return false;
    });
  }
}

void headlessTick(benchmark::State& state) {
  engine::App app({.headless = true, .resourceFolder = benchResources()});
  populate(app);
  for (auto _ : state) app.advance(1);
  state.SetLabel("time per headless tick");
}
BENCHMARK(headlessTick)->Unit(benchmark::kMicrosecond);

void softwareDrawnFrame(benchmark::State& state) {
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  engine::App app({.headless = false, .windowWidth = 640, .windowHeight = 960,
                   .resourceFolder = benchResources()});
  populate(app);
  for (auto _ : state) app.advance(1);
  state.SetLabel("time per drawn frame, software renderer, 640x960");
}
BENCHMARK(softwareDrawnFrame)->Unit(benchmark::kMillisecond);

}  // namespace
