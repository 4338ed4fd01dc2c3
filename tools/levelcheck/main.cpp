// quorzel-levelcheck: plays levels headless with an arrangement of their blocks and prints one
// line per level. Exit 0 when every level could be run, 2 on a usage or load error.
#include "ballPath.hpp"
#include "levelRun.hpp"

#include "core/levelIds.hpp"
#include "engine/core/log.hpp"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>
#include <unistd.h>

namespace {

constexpr int USAGE_OR_LOAD_ERROR = 2;

int usage() {
  std::fprintf(stderr,
               "usage: quorzel-levelcheck [--frames N] [--solution designer|player|'<blockPositions>'] [--by-hand] [--path] LEVEL...\n");
  return USAGE_OR_LOAD_ERROR;
}

struct Arguments {
  int frames = 3600;
  levelcheck::Arrangement arrangement;
  bool byHand = false;
  bool path = false;
  std::vector<std::string> levels;
};

std::optional<Arguments> parse(int argc, char** argv) {
  Arguments arguments;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--frames" && hasValue) {
      const auto frames = game::parseWholeNumber(argv[++i]);
      if (!frames || *frames < 1) return std::nullopt;
      arguments.frames = *frames;
    } else if (arg == "--solution" && hasValue) {
      const std::string_view value = argv[++i];
      if (value == "designer") arguments.arrangement = {levelcheck::Arrangement::Kind::DESIGNER, {}};
      else if (value == "player") arguments.arrangement = {levelcheck::Arrangement::Kind::PLAYER, {}};
      else arguments.arrangement = {levelcheck::Arrangement::Kind::GIVEN, std::string(value)};
    } else if (arg == "--by-hand") {
      arguments.byHand = true;
    } else if (arg == "--path") {
      arguments.path = true;
    } else if (!arg.empty() && arg.front() != '-' && levelcheck::worldOfLevel(std::string(arg))) {
      arguments.levels.emplace_back(arg);
    } else {
      return std::nullopt;
    }
  }
  if (arguments.levels.empty()) return std::nullopt;
  return arguments;
}

// The throw-away folder, removed with all in it however the runs end.
class ScratchFolder {
 public:
  explicit ScratchFolder(std::filesystem::path path) : root(std::move(path)) {
    std::error_code error;
    std::filesystem::remove_all(root, error);
    std::filesystem::create_directories(seed(), error);
  }
  ~ScratchFolder() {
    std::error_code error;
    std::filesystem::remove_all(root, error);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::filesystem::path seed() const { return root / "seed"; }
  std::filesystem::path run() const { return root / "run"; }

 private:
  std::filesystem::path root;
};

// The game's chatter (plug-in stubs and the like) would bury the results; warnings and errors
// still reach stderr.
void warningsAndErrorsOnly(engine::log::Level level, std::string_view line) {
  if (level != engine::log::Level::INFO) engine::log::printToConsole(level, line);
}

}  // namespace

int main(int argc, char** argv) {
  const auto arguments = parse(argc, argv);
  if (!arguments) return usage();
  engine::log::setSink(warningsAndErrorsOnly);

  // The game's own messages go to stderr; stdout carries only the result lines.
  FILE* results = fdopen(dup(STDOUT_FILENO), "w");
  if (!results || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return USAGE_OR_LOAD_ERROR;

  const ScratchFolder scratch(levelcheck::scratchRoot() / ("quorzel-levelcheck-" + std::to_string(getpid())));
  // Every run starts from a copy of one save file, seeded once.
  if (!levelcheck::seedScratchSave(scratch.seed())) {
    std::fprintf(stderr, "quorzel-levelcheck: cannot make a throw-away save file\n");
    return USAGE_OR_LOAD_ERROR;
  }
  int status = 0;
  for (const std::string& levelId : arguments->levels) {
    if (!levelcheck::startFromSeed(scratch.seed(), scratch.run())) return USAGE_OR_LOAD_ERROR;
    levelcheck::RunOptions options{arguments->frames, arguments->arrangement, scratch.run(), std::nullopt,
                                   arguments->byHand, {}};
    if (arguments->path) options.onPlayFrame = levelcheck::printBallPath;
    if (options.arrangement.kind == levelcheck::Arrangement::Kind::PLAYER) {
      options.playerSolution = levelcheck::storedPlayerSolution(levelId);
    }
    const auto result = levelcheck::runLevel(levelId, options);
    if (!result.loaded) {
      std::fprintf(stderr, "quorzel-levelcheck: %s could not be loaded\n", levelId.c_str());
      status = USAGE_OR_LOAD_ERROR;
      continue;
    }
    std::fprintf(results, "%s\n", levelcheck::formatResult(levelId, result).c_str());
    std::fflush(results);
  }
  std::fclose(results);
  return status;
}
