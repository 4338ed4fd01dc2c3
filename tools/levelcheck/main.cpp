// quorzel-levelcheck: plays levels headless with an arrangement of their blocks and prints one
// line per level, or audits them as puzzles. Exit 0 when every level could be run (and passed
// the audit), 1 when a level broke a rule of the audit, 2 on a usage or load error.
#include "arrangementSearch.hpp"
#include "audit.hpp"
#include "ballPath.hpp"
#include "levelRun.hpp"
#include "scratchFolder.hpp"
#include "threeStarTable.hpp"

#include "core/context.hpp"
#include "core/levelIds.hpp"
#include "engine/core/log.hpp"
#include "play/draggableHandler.hpp"
#include "play/levelData.hpp"
#include "play/levelLoader.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>
#include <unistd.h>

namespace {

// Greater means worse: main keeps the highest status of its levels, so 0 < RULE_BROKEN <
// USAGE_OR_LOAD_ERROR must hold.
constexpr int RULE_BROKEN = 1;
constexpr int USAGE_OR_LOAD_ERROR = 2;

int usage() {
  std::fprintf(stderr,
               "usage: quorzel-levelcheck [--frames N] [--solution designer|player|'<blockPositions>'] [--by-hand] [--path]\n"
               "                          [--random N [--seed S]] [--neighbours] LEVEL...\n"
               "       quorzel-levelcheck --audit LEVEL...\n");
  return USAGE_OR_LOAD_ERROR;
}

// Without options a level is played once with the designer's arrangement. A `random` of 0 means
// that no random search was asked for.
struct Arguments {
  int frames = 3600;
  levelcheck::Arrangement arrangement;
  bool byHand = false;
  bool path = false;
  int random = 0;
  std::uint32_t seed = 1;
  bool neighbours = false;
  bool audit = false;
  std::vector<std::string> levels;
};

// Options and levels may come in any order, and a repeated option's last value wins. The first
// argument that does not fit refuses the whole command line, before any level is played. An option
// missing its value, such as a final "--frames", falls through to the last branch and is refused
// there too.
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
    } else if (arg == "--random" && hasValue) {
      const auto count = game::parseWholeNumber(argv[++i]);
      if (!count || *count < 1) return std::nullopt;
      arguments.random = *count;
    } else if (arg == "--seed" && hasValue) {
      const auto seed = game::parseWholeNumber(argv[++i]);
      // Zero is a valid seed; a negative one is refused before the cast to unsigned could wrap it
      // into a large number.
      if (!seed || *seed < 0) return std::nullopt;
      arguments.seed = static_cast<std::uint32_t>(*seed);
    } else if (arg == "--neighbours") {
      arguments.neighbours = true;
    } else if (arg == "--audit") {
      arguments.audit = true;
    } else if (!arg.empty() && arg.front() != '-' && levelcheck::worldOfLevel(std::string(arg))) {
      // Only ids that worldOfLevel accepts get here, so "2-0" is a usage error and not a level
      // that fails to load. The empty check has to come before front(), which needs at least one
      // character.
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
  if (level == engine::log::Level::WARN || level == engine::log::Level::ERROR) engine::log::printToConsole(level, line);
}

// Plays every arrangement (placed, or by hand when asked: a place a finger cannot reach is then
// no win) and prints how many won, then each winner.
bool reportWins(const std::string& levelId, std::string_view what, const std::vector<std::string>& arrangements,
                const Arguments& arguments, const levelcheck::ScratchFolder& scratch, FILE* results) {
  std::vector<std::pair<std::string, levelcheck::RunResult>> winners;
  for (const std::string& arrangement : arrangements) {
    // The values follow the order of RunOptions' fields, so a field added in the middle must be
    // added here and in checkLevel too. The scratch folder stays empty because ScratchFolder::run
    // fills it in, and with no onPlayFrame these runs print no ball path.
    const levelcheck::RunOptions options{arguments.frames, {levelcheck::Arrangement::Kind::GIVEN, arrangement},
                                         {}, std::nullopt, arguments.byHand, {}};
    auto result = scratch.run(levelId, options);
    // Nothing comes back only when the save could not be copied, which ends the whole search. A
    // run that merely does not finish counts as lost.
    if (!result) return false;
    if (result->finished) winners.emplace_back(arrangement, std::move(*result));
  }
  // The count heads the list, as in "1-3 neighbours: 3 of 40 won", so winners are collected first
  // and printed after the last run. The precision is passed because a string_view need not end in
  // a null character.
  std::fprintf(results, "%s %.*s: %zu of %zu won\n", levelId.c_str(), static_cast<int>(what.size()), what.data(),
               winners.size(), arrangements.size());
  for (const auto& [arrangement, result] : winners) {
    std::fprintf(results, "  '%s' score=%s stars=%d\n", arrangement.c_str(), game::formatNumber(result.score).c_str(),
                 result.stars);
  }
  std::fflush(results);
  return true;
}

// One level: its arrangement's line, then the other arrangements asked for around it.
int checkLevel(const std::string& levelId, const Arguments& arguments, const levelcheck::ScratchFolder& scratch,
               FILE* results) {
  levelcheck::RunOptions options{arguments.frames, arguments.arrangement, {}, std::nullopt, arguments.byHand, {}};
  if (options.arrangement.kind == levelcheck::Arrangement::Kind::PLAYER) {
    options.playerSolution = levelcheck::storedPlayerSolution(levelId);
  }
  std::optional<levelcheck::SearchSpace> space;
  const bool searching = arguments.random > 0 || arguments.neighbours;
  // The context lives only as long as the run, so the search space has to be taken from inside it.
  // Frame 0 is the moment for it: the blocks are laid out and no played frame has moved anything
  // yet.
  options.onPlayFrame = [&](game::Context& context, int playedFrames) {
    if (arguments.path) levelcheck::printBallPath(context, playedFrames);
    if (playedFrames == 0 && searching && context.levelLoader.definition()) space = levelcheck::searchSpaceOf(context);
  };
  const auto run = scratch.run(levelId, options);
  if (!run) return USAGE_OR_LOAD_ERROR;
  const levelcheck::RunResult& result = *run;
  if (!result.loaded) {
    std::fprintf(stderr, "quorzel-levelcheck: %s could not be loaded\n", levelId.c_str());
    return USAGE_OR_LOAD_ERROR;
  }
  std::fprintf(results, "%s\n", levelcheck::formatResult(levelId, result).c_str());
  // Flushed at once, so that the line can be read while a long search is still running, even
  // through a pipe.
  std::fflush(results);
  // Empty when no search was asked for, and also when the run returned before frame 0, as when the
  // launch button could not be tapped by hand.
  if (!space) return 0;
  // Both searches may be asked for; the random one goes first, and its heading carries the seed so
  // that the run can be repeated with the same options.
  if (arguments.random > 0 &&
      !reportWins(levelId, fmt::format("random (seed {})", arguments.seed),
                  levelcheck::randomArrangements(*space, arguments.random, arguments.seed), arguments, scratch, results)) {
    return USAGE_OR_LOAD_ERROR;
  }
  if (arguments.neighbours &&
      !reportWins(levelId, "neighbours", levelcheck::neighbourArrangements(*space), arguments, scratch, results)) {
    return USAGE_OR_LOAD_ERROR;
  }
  return 0;
}

// Prints one line per rule the level breaks on stdout, and what it was judged on on stderr.
int auditLevel(const std::string& levelId, const levelcheck::ScratchFolder& scratch, FILE* results) {
  const auto audit = levelcheck::auditLevel(levelId, scratch, levelcheck::threeStarFolder());
  if (!audit.loaded) {
    std::fprintf(stderr, "quorzel-levelcheck: %s could not be loaded\n", levelId.c_str());
    return USAGE_OR_LOAD_ERROR;
  }
  for (const auto& finding : audit.findings) {
    std::fprintf(results, "%s\n", levelcheck::formatFinding(levelId, finding).c_str());
  }
  std::fflush(results);
  std::fprintf(stderr, "%s\n", levelcheck::formatFigures(levelId, audit).c_str());
  return audit.findings.empty() ? 0 : RULE_BROKEN;
}

}  // namespace

int main(int argc, char** argv) {
  const auto arguments = parse(argc, argv);
  if (!arguments) return usage();
  engine::log::setSink(warningsAndErrorsOnly);

  // The game's own messages go to stderr; stdout carries only the result lines.
  FILE* results = fdopen(dup(STDOUT_FILENO), "w");
  // The duplicate is taken first, so `results` still leads to the real stdout after descriptor 1
  // is pointed at stderr. In the other order the result lines would go to stderr as well.
  if (!results || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return USAGE_OR_LOAD_ERROR;

  // The process id keeps checkers running side by side apart, which matters because the
  // constructor empties its folder. Leave main by returning: exit() would skip the destructor that
  // removes it.
  const levelcheck::ScratchFolder scratch(levelcheck::scratchRoot() / ("quorzel-levelcheck-" + std::to_string(getpid())));
  if (!scratch.seed()) return USAGE_OR_LOAD_ERROR;
  int status = 0;
  for (const std::string& levelId : arguments->levels) {
    // An audit takes only the level from the command line; the frames, solution and search options
    // play no part in it.
    const int failed = arguments->audit ? auditLevel(levelId, scratch, results)
                                        : checkLevel(levelId, *arguments, scratch, results);
    // A failed level does not stop the others: statuses 0, 2 and 1 end as 2.
    status = std::max(status, failed);
  }
  std::fclose(results);
  return status;
}
