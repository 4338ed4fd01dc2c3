/*
 * Plays one level from loading to the end of its try in an App and game context made for that run,
 * and helps prepare the save files such runs start from. runLevel goes strictly in order: open the
 * save, enter the level scene, lay the blocks out, let things settle, launch, then count frames
 * until an ending. An early return hands back whatever the result holds by then, so callers look
 * at `loaded` before `finished`.
 */
#include "levelRun.hpp"

#include "byHand.hpp"

#include "core/context.hpp"
#include "core/databaseHelper.hpp"
#include "core/keyValueStorage.hpp"
#include "core/levelIds.hpp"
#include "engine/core/log.hpp"
#include "engine/events/dispatcher.hpp"
#include "engine/files/folders.hpp"
#include "engine/scene/scene.hpp"
#include "play/levelLoader.hpp"
#include "play/levelScene.hpp"
#include "play/playBindings.hpp"
#include "play/scoreController.hpp"

#include <fmt/format.h>

#include <regex>

namespace levelcheck {
namespace {

// Call it once the level is loaded, since the designer's text comes from the level loader.
// Nothing, as for a player without a stored arrangement, leaves the blocks where the level put
// them.
std::optional<std::string> arrangementText(const RunOptions& options, game::Context& context) {
  switch (options.arrangement.kind) {
    case Arrangement::Kind::DESIGNER: return context.levelLoader.getCurrentLevelEditorSolution();
    case Arrangement::Kind::PLAYER: return options.playerSolution;
    case Arrangement::Kind::GIVEN: return options.arrangement.blockPositions;
  }
  return std::nullopt;
}

// These frames count neither towards maxFrames nor in RunResult::frames.
constexpr int LAYING_OUT_FRAMES = 180;

}  // namespace

// The whole text must match: "2-7-old" gives 2, while "5-1" fails the pattern and "2-0" the range
// check. At most two digits reach stoi, so it cannot overflow.
std::optional<int> worldOfLevel(const std::string& levelId) {
  static const std::regex FORM("([1-4])-([0-9]{1,2})(-old)?");
  std::smatch match;
  if (!std::regex_match(levelId, match, FORM)) return std::nullopt;
  const int world = std::stoi(match[1].str());
  const int level = std::stoi(match[2].str());
  if (level < 1 || level > game::levelsInWorld(world)) return std::nullopt;
  return world;
}

RunResult runLevel(const std::string& levelId, const RunOptions& options) {
  RunResult result;
  const auto world = worldOfLevel(levelId);
  if (!world) return result;
  engine::App app(options.app);
  game::Context context(app);
  if (!context.openStorage(options.scratchFolder)) return result;
  app.scenes().registerScene(game::LevelScene::NAME, [&context] { return game::LevelScene::create(context); });
  // Where the level scene sends the player from a level it cannot show; nothing to draw here.
  app.scenes().registerScene("levelSelectionScene", [] { return std::make_unique<engine::Scene>(); });
  // Set before gotoScene, because the scene's factory is given nothing but the context to learn
  // the level from.
  auto& runtime = context.gameConfiguration.runtimeConfiguration;
  runtime.selectedWorld = *world;
  runtime.currentLevel = levelId;
  app.scenes().gotoScene(game::LevelScene::NAME);
  game::GameController& controller = context.play.gamecontroller;
  app.advance(static_cast<int>(game::GameController::REVEAL_FRAMES) + 1);
  // Entering the scene may have led elsewhere, so both the controller's level and a loaded
  // definition are asked for before the run counts as loaded.
  if (controller.currentLevelId() != levelId || !context.levelLoader.definition()) return result;
  result.loaded = true;

  if (const auto text = arrangementText(options, context)) {
    const auto entries = game::unserializeSimpleTable(*text);
    if (options.byHand) layOutByHand(app, context, levelId, entries);
    else context.levelLoader.setBlockPosition(entries);
  }
  // Read back from the loader, so it tells where the blocks are now held and not merely what was
  // asked for.
  result.arrangement = context.levelLoader.getSerializedBlockPosition();
  // A player takes a few seconds to lay the blocks out before launching; what moves meanwhile
  // (the last level's hanging cage) has come to rest by then, and so it has here.
  app.advance(LAYING_OUT_FRAMES);
  // Listening starts after the settling frames, so an "endPlay" sent during them does not end the
  // run.
  bool tryEnded = false;
  app.runtime().addListener("endPlay", {}, [&tryEnded](const engine::Event&) {
    tryEnded = true;
    return false;
  });
  // The last level is won when its cage ends the game.
  bool gameEnded = false;
  app.runtime().addListener("gameEnded", {}, [&gameEnded](const engine::Event&) {
    gameEnded = true;
    return false;
  });
  if (!options.byHand) app.runtime().dispatch(engine::Event("launch"));
  else if (!tapLaunchButton(app, context, levelId)) return result;
  if (options.onPlayFrame) options.onPlayFrame(context, 0);
  // An ended try stops the loop but is no win by itself: without a dialog or "gameEnded" the score
  // stays 0 and the multiplier 1.
  while (result.frames < options.maxFrames && !tryEnded && !gameEnded && !controller.isDialogShown()) {
    app.advance();
    ++result.frames;
    if (options.onPlayFrame) options.onPlayFrame(context, result.frames);
  }
  result.finished = controller.isDialogShown() || gameEnded;
  if (result.finished) {
    result.score = context.scoreController.getScore();
    result.multiplier = context.scoreController.getCoeficient();
    result.stars = context.levelLoader.getNbStars(result.score);
  }
  return result;
}

std::filesystem::path scratchRoot() {
  std::error_code error;
  const std::filesystem::path memory = "/dev/shm";
  if (std::filesystem::is_directory(memory, error)) return memory;
  return std::filesystem::temp_directory_path(error);
}

// The App and context are gone when this returns, so startFromSeed copies the file after its
// writer has been destroyed.
bool seedScratchSave(const std::filesystem::path& folder) {
  engine::App app;
  game::Context context(app);
  return context.openStorage(folder);
}

bool startFromSeed(const std::filesystem::path& seedFolder, const std::filesystem::path& runFolder) {
  std::error_code error;
  std::filesystem::remove_all(runFolder, error);
  std::filesystem::create_directories(runFolder, error);
  // copy_file is given no overwrite option, so a save still left in the run folder makes it fail
  // instead of being reused.
  if (!error) std::filesystem::copy_file(seedFolder / game::SAVE_FILE_NAME, runFolder / game::SAVE_FILE_NAME, error);
  if (error) {
    engine::log::error("levelcheck: cannot copy the throw-away save into {}: {}", runFolder.string(), error.message());
    return false;
  }
  return true;
}

std::optional<std::string> storedPlayerSolution(const std::string& levelId) {
  const auto folder = engine::files::documentsFolderPath();
  if (!folder) return std::nullopt;
  std::error_code error;
  if (!std::filesystem::exists(*folder / game::SAVE_FILE_NAME, error)) return std::nullopt;
  engine::EventDispatcher runtime;
  game::KeyValueStorage save(runtime);
  if (!save.openReadOnly(*folder)) return std::nullopt;
  return save.getData(game::DatabaseHelper::solutionKey(levelId));
}

std::string formatResult(const std::string& levelId, const RunResult& result) {
  return fmt::format("{} finished={} score={} stars={} frames={}", levelId, result.finished,
                     game::formatNumber(result.score), result.stars, result.frames);
}

}  // namespace levelcheck
