// The play's cost: loading and freeing a level of 150 cells (time per load), and one try of a
// small level played headless with the ball, launcher, scoring and path recording running
// (simulated seconds per wall-clock second).
#include "blocks/playerController.hpp"
#include "buildPaths.hpp"
#include "core/context.hpp"
#include "engine/physics/body.hpp"
#include "play/levelLoader.hpp"
#include "play/pathWriter.hpp"
#include "play/scoreController.hpp"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

using nlohmann::json;

// Eight numbers give four x,y corners, from (-16, -16) to (16, 16): a 32 by 32 outline centred on
// the origin, the size of one tile. The draggable and the fixed block both use it.
const json SQUARE = {{"shape", {-16, -16, 16, -16, 16, 16, -16, 16}}, {"bounce", 0.6}, {"friction", 0.1}};

// Two tall side walls, then four posts that leave three gaps between them: -134 to -85, -25 to 25
// and 85 to 134. The scoreCoefficients in level() cover the same gaps, so a post that moves needs
// its range moved too. About the footer's x of 160 the walls' inner faces lie at -1 and 322, just
// outside its 320 width.
json footer() {
  json elements = json::array();
  for (const auto& shape : std::vector<std::vector<int>>{{-170, -1900, -161, -1900, -161, 200, -170, 200},
                                                          {162, -1900, 171, -1900, 171, 200, 162, 200},
                                                          {-161, -10, -134, -10, -134, 23, -161, 23},
                                                          {-85, -10, -25, -10, -25, 23, -85, 23},
                                                          {25, -10, 85, -10, 85, 23, 25, 23},
                                                          {134, -10, 161, -10, 161, 23, 134, 23}}) {
    elements.push_back({{"shape", shape}, {"bounce", 0.5}, {"friction", 0.3}});
  }
  return {{"img", "worlds/1/pyramid_footer_1.png"}, {"width", 320}, {"height", 47}, {"x", 160}, {"y", 457},
          {"physicsOptions", elements}};
}

// Every cell filled when `full`, else a few blocks in the ball's way.
json level(bool full) {
  json map = json::array();
  // 15 rows of 10 columns make the 150 cells that the two load benchmarks are named after; a
  // change of either bound changes what they measure.
  for (int r = 0; r < 15; ++r) {
    json row = json::array();
    for (int c = 0; c < 10; ++c) {
      // The sum r + c makes neighbours differ: row 0 starts 1, 2, 3, 1 and row 1 starts 2, 3, 1.
      // Over the full map each of the three values fills 50 cells, as many values as tileConfig
      // has entries. 0 leaves a cell empty.
      int cell = full ? 1 + (r + c) % 3 : 0;
      if (!full && ((r == 6 && c == 4) || (r == 9 && c == 6) || (r == 11 && c == 3))) cell = 3;
      row.push_back(cell);
    }
    map.push_back(row);
  }
  const json image = {{"logicFile", "blocks.baseBlock"}, {"img", "gfx/block_fixed.png"}, {"width", 32}, {"height", 32}};
  // Each kind starts as a copy of image, so a key set on one does not reach the others.
  json draggable = image;
  draggable["draggable"] = true;
  draggable["physicsOptions"] = SQUARE;
  json rotatable = image;
  // Replaces the logicFile copied from image; the other two kinds keep blocks.baseBlock.
  rotatable["logicFile"] = "blocks.block";
  rotatable["rotatable"] = true;
  rotatable["physicsOptions"] = {{"shape", {-16, -16, 16, 0, -16, 16}}, {"bounce", 0.6}};
  json fixed = image;
  fixed["isFixed"] = true;
  fixed["physicsOptions"] = SQUARE;
  // nlohmann::json reads a braced list as an object when every element is a pair that starts with
  // a string, and as an array otherwise. So startPosition becomes an object, while tileConfig,
  // stars and scoreCoefficients become arrays.
  return {{"tileSize", {{"w", 32}, {"h", 32}}},
          {"tileMap", map},
          {"tileConfig", {draggable, fixed, rotatable}},
          {"startPosition", {{"x", 150}, {"y", 70}}},
          {"launcherPosition", {{"x", 160}, {"y", 56}}},
          {"footer", footer()},
          {"scoreCoefficients", {{-134, -84, 2}, {-25, 25, 4}, {84, 134, 2}}},
          {"killerLaser",
           {{{"spriteSheetName", "sprites.laser_light"}, {"idleAnimationName", "laser_light"}, {"x", 160}, {"y", 400}},
            {{"spriteSheetName", "sprites.laser"}, {"idleAnimationName", "red"}, {"x", 8}, {"y", 400}},
            {{"spriteSheetName", "sprites.laser"}, {"idleAnimationName", "red"}, {"x", 312}, {"y", 400}, {"angle", 180}}}},
          {"stars", {2000, 7000, 14000}},
          {"nbPickable", 0}};
}

// A resource folder of its own: the build's sheets and pictures and the benchmark's two levels.
std::filesystem::path benchResources() {
  const auto folder = std::filesystem::temp_directory_path() / "quorzel-bench-play";
  std::filesystem::create_directories(folder / "worlds" / "9");
  for (const char* part : {"sprites", "gfx"}) {
    // The folder stays in the temporary directory between runs; update_existing then copies only
    // files that are newer in the build, and a file already there is no error.
    std::filesystem::copy(std::filesystem::path(QUORZEL_RESOURCE_DIR) / part, folder / part,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::update_existing);
  }
  // The stream is a temporary, closed at the end of the statement, so the level is wholly on disk
  // before a benchmark loads it.
  std::ofstream(folder / "worlds" / "9" / "9-full.json") << level(true).dump();
  std::ofstream(folder / "worlds" / "9" / "9-try.json") << level(false).dump();
  return folder;
}

// A headless play scene's setting: the App, the game context, the level scene's physics.
struct BenchPlay {
  // The members' order matters: context is built on app and destroyed before it, and Context's
  // destructor still removes scenes through app. group is made last, in app's stage.
  BenchPlay() : app({.headless = true, .resourceFolder = benchResources()}), context(app) {
    context.physics.setScale(30);
    context.physics.setGravity({0, 40});
    context.physics.setIterations(24, 24);
    context.physics.start();
  }
  engine::App app;
  game::Context context;
  engine::Group& group = app.stage().scenes().emplace<engine::Group>();
};

void loadAndFree150Cells(benchmark::State& state) {
  BenchPlay play;
  auto& context = play.context;
  for (auto _ : state) {
    if (!context.levelLoader.loadLevel(9, "9-full", play.group)) state.SkipWithError("level not loaded");
    context.levelLoader.destroyLauncher();
    context.levelLoader.freeRessources(nullptr);
    // Kept inside the loop so that releasing the removed objects is timed with the load that made
    // them and does not pile up over the rounds.
    engine::releaseRemovedObjects();
  }
  state.SetLabel("time per load and free");
}
BENCHMARK(loadAndFree150Cells)->Unit(benchmark::kMillisecond);

// A level change inside the play scene: the launcher and the next level's sheets stay.
void levelChange150Cells(benchmark::State& state) {
  BenchPlay play;
  auto& context = play.context;
  for (auto _ : state) {
    // The benchmark frees nothing between rounds, so each load after the first meets the previous
    // level still in place. Only the first round starts from an empty group.
    if (!context.levelLoader.loadLevel(9, "9-full", play.group)) state.SkipWithError("level not loaded");
    engine::releaseRemovedObjects();
  }
  state.SetLabel("time per level change");
}
BENCHMARK(levelChange150Cells)->Unit(benchmark::kMillisecond);

void oneTryHeadless(benchmark::State& state) {
  BenchPlay play;
  auto& context = play.context;
  // Declared after play, so it is destroyed before the context and the group it was made with.
  game::Ball ball(context, play.group);
  context.pathWriter.setPlayer(ball);
  context.pathWriter.setDisplayGroup(&play.group);
  // No level scene runs here to answer, so the path writer is told that play is always on.
  context.pathWriter.setIsPlaying([] { return true; });
  context.scoreController.setDisplayGroup(&play.group);
  context.scoreController.setPosition(200, 15);
  if (!context.levelLoader.loadLevel(9, "9-try", play.group)) state.SkipWithError("level not loaded");
  std::int64_t frames = 0;
  for (auto _ : state) {
    // If the load above failed, SkipWithError makes this loop run no rounds, so the start position
    // is read only with a level loaded.
    const auto start = *context.levelLoader.getPlayerStartPosition();
    ball.view()->setPosition(start.x, start.y);
    ball.body()->setActive(false);
    ball.reset();
    context.scoreController.resetScore();
    context.scoreController.setPlayer(ball);
    context.scoreController.start(1);
    auto* launcher = context.levelLoader.getLauncher();
    launcher->setPlayer(ball);
    launcher->go();
    // Up to 20 simulated seconds, or until the ball has left through the footer.
    for (int tick = 0; tick < 1200 && ball.view()->y() < 522; ++tick) {
      play.app.advance();
      // Called by hand after each tick, so the writer sees the ball where that tick left it.
      context.pathWriter.track();
      ++frames;
    }
    context.scoreController.stop();
    play.app.runtime().dispatch(engine::Event("endPlay"));
  }
  // kIsRate divides by the measured time: 1200 frames are 20 simulated seconds, and if they took
  // 0.1 s the counter shows 200. kAvgIterations below divides the frames by the number of tries
  // instead.
  state.counters["simulatedSecPerSec"] = benchmark::Counter(static_cast<double>(frames) / 60, benchmark::Counter::kIsRate);
  state.counters["framesPerTry"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(oneTryHeadless)->Unit(benchmark::kMillisecond);

}  // namespace
