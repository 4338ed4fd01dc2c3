// quorzel-levelcheck's work on levels 1-1 to 1-8: each level loaded, its designer's solution laid
// out and played to the end of its try, on one core. Reported as simulated seconds per
// wall-clock second ("realTimeRatio"), the reveal before the launch included.
#include "benchLevels.hpp"

#include "core/context.hpp"
#include "play/gamecontroller.hpp"

#include <benchmark/benchmark.h>

namespace {

void levelcheckWorldOne(benchmark::State& state) {
  const bench::ScratchFolder scratch("quorzel-bench");
  double simulatedFrames = 0;
  for (auto _ : state) {
    for (const std::string& levelId : bench::WORLD_ONE) {
      const auto result = levelcheck::runLevel(levelId, bench::checkerOptions(scratch.fresh()));
      if (!result.loaded) state.SkipWithError("a level did not load");
      simulatedFrames += result.frames + game::GameController::REVEAL_FRAMES + 1;
    }
  }
  state.counters["realTimeRatio"] = benchmark::Counter(simulatedFrames / 60, benchmark::Counter::kIsRate);
}
BENCHMARK(levelcheckWorldOne)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
