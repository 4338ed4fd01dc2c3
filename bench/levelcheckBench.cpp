// quorzel-levelcheck's work on levels 1-1 to 1-8: each level loaded, its designer's solution laid
// out and played to the end of its try, on one core. Reported as simulated seconds per
// wall-clock second ("realTimeRatio"), the reveal before the launch included.
#include "core/context.hpp"
#include "buildPaths.hpp"
#include "engine/files/folders.hpp"
#include "levelcheck/levelRun.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

void levelcheckWorldOne(benchmark::State& state) {
  // The build's levels and art, whatever folder an earlier benchmark used.
  engine::files::setResourceFolder(QUORZEL_RESOURCE_DIR);
  const auto scratch = levelcheck::scratchRoot() / ("quorzel-bench-" + std::to_string(getpid()));
  const auto run = scratch / "run";
  // As the checker does: one seeded save, copied for each level.
  std::filesystem::create_directories(scratch / "seed");
  if (!levelcheck::seedScratchSave(scratch / "seed")) state.SkipWithError("no seed save");
  double simulatedFrames = 0;
  for (auto _ : state) {
    for (int level = 1; level <= 8; ++level) {
      if (!levelcheck::startFromSeed(scratch / "seed", run)) state.SkipWithError("no copy of the seed save");
      const auto result = levelcheck::runLevel("1-" + std::to_string(level), {.scratchFolder = run});
      if (!result.loaded) state.SkipWithError("a level did not load");
      simulatedFrames += result.frames + game::GameController::REVEAL_FRAMES + 1;
    }
  }
  std::filesystem::remove_all(scratch);
  state.counters["realTimeRatio"] = benchmark::Counter(simulatedFrames / 60, benchmark::Counter::kIsRate);
}
BENCHMARK(levelcheckWorldOne)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
