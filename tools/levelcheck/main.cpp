// quorzel-levelcheck: plays levels headless with an arrangement of their blocks and prints one
// line per level. Exit 0 when every level could be run, 2 on a usage or load error.
#include "levelRun.hpp"
#include "pathTrace.hpp"

#include "core/levelIds.hpp"
#include "engine/core/log.hpp"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>
#include <unistd.h>

namespace {

constexpr int USAGE_OR_LOAD_ERROR = 2;

int usage() {
  std::fprintf(stderr,
               "usage: quorzel-levelcheck [--frames N] [--solution designer|player|'<blockPositions>'] [--trace N] LEVEL...\n");
  return USAGE_OR_LOAD_ERROR;
}

struct Arguments {
  int frames = 3600;
  int trace = 0;  // every N frames the ball's place on stderr; 0: none
  levelcheck::Arrangement arrangement;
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
    } else if (arg == "--trace" && hasValue) {
      const auto every = game::parseWholeNumber(argv[++i]);
      if (!every || *every < 1) return std::nullopt;
      arguments.trace = *every;
    } else if (arg == "--solution" && hasValue) {
      const std::string_view value = argv[++i];
      if (value == "designer") arguments.arrangement = {levelcheck::Arrangement::Kind::DESIGNER, {}};
      else if (value == "player") arguments.arrangement = {levelcheck::Arrangement::Kind::PLAYER, {}};
      else arguments.arrangement = {levelcheck::Arrangement::Kind::GIVEN, std::string(value)};
    } else if (!arg.empty() && arg.front() != '-' && levelcheck::worldOfLevel(std::string(arg))) {
      arguments.levels.emplace_back(arg);
    } else {
      return std::nullopt;
    }
  }
  if (arguments.levels.empty()) return std::nullopt;
  return arguments;
}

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

  std::error_code error;
  const auto scratch = levelcheck::scratchRoot() / ("quorzel-levelcheck-" + std::to_string(getpid()));
  int status = 0;
  for (const std::string& levelId : arguments->levels) {
    std::filesystem::remove_all(scratch, error);
    std::filesystem::create_directories(scratch, error);
    levelcheck::RunOptions options{arguments->frames, arguments->arrangement, scratch, std::nullopt, nullptr};
    if (arguments->trace > 0) {
      options.everyFrame = [every = arguments->trace](game::Context& context, int frame) {
        levelcheck::tracePath(context, every, frame);
      };
    }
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
  std::filesystem::remove_all(scratch, error);
  std::fclose(results);
  return status;
}
