/*
 * Turns a window size into a thread count and hands it to the GL driver through the environment.
 */
#include "engine/app/rasteriserThreads.hpp"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace engine {
namespace {

constexpr long long PIXELS_PER_THREAD = 640LL * 960 / 2;
constexpr int FEWEST = 2;
constexpr int MOST = 16;

}  // namespace

int rasteriserThreadsFor(int widthPx, int heightPx) {
  const long long pixels = static_cast<long long>(std::max(widthPx, 0)) * std::max(heightPx, 0);
  // Rounds up, so a part share still gets a thread: 1920x1080 is 6.75 shares of 307200 pixels and
  // gives 7.
  const long long threads = (pixels + PIXELS_PER_THREAD - 1) / PIXELS_PER_THREAD;
  return static_cast<int>(std::clamp<long long>(threads, FEWEST, MOST));
}

void limitRasteriserThreads(int widthPx, int heightPx) {
  SDL_setenv("LP_NUM_THREADS", std::to_string(rasteriserThreadsFor(widthPx, heightPx)).c_str(), 0);
}

}  // namespace engine
