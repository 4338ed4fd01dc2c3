/*
 * Audits one level by playing it again and again through the scratch folder and turning what the
 * runs show into findings. The untouched try comes first, because the start state that later rules
 * compare with is read from its context at frame 0. The designer's solution is then played twice,
 * placed directly and laid out by hand, and the records of the placed run feed the rules on single
 * blocks, neighbours and three stars. Every rule works through one Auditor, which starts the runs
 * and appends findings to the Audit that auditLevel returns.
 */
#include "audit.hpp"

#include "arrangementSearch.hpp"
#include "byHand.hpp"
#include "cleanStart.hpp"
#include "scratchFolder.hpp"
#include "threeStarTable.hpp"

#include "blocks/blockObject.hpp"
#include "core/context.hpp"
#include "core/simpleTable.hpp"
#include "engine/display/stage.hpp"
#include "play/draggableHandler.hpp"
#include "play/levelData.hpp"
#include "play/levelLoader.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace levelcheck {
namespace {

constexpr int FRAMES_PER_SECOND = 60;
constexpr int UNTOUCHED_SECONDS = 20;
// 20 s at 60 frames a second gives 1200 frames. It is both the limit the untouched try is played
// with and the mark auditUntouched measures it against, so the two must stay the same.
constexpr int UNTOUCHED_FRAMES = UNTOUCHED_SECONDS * FRAMES_PER_SECOND;
constexpr int NEIGHBOURS_TO_WIN = 2;
constexpr int STARS_OF_THE_SOLUTION = 2;
// Also the count of star scores a level needs before the last one, stars[ALL_STARS - 1], may be
// read.
constexpr int ALL_STARS = 3;

using Records = std::vector<game::SimpleRecord>;

// Where a finger can leave a dragged block on one axis: the drag grid between the drag limits.
struct Reach {
  float from = 0;
  float to = 0;
  // Both ends count as reachable. The grid test is exact, so a place half a point off a grid line
  // is refused even between the limits.
  bool holds(float v) const {
    return v >= from && v <= to && std::fmod(v, game::DraggableHandler::GRID_STEP) == 0;
  }
};

// The level as it stands before anything moved: read at the launch of the untouched try.
struct Start {
  std::vector<std::string> faults;
  SearchSpace space;  // around the blocks where they start
  std::vector<std::pair<Reach, Reach>> reach;  // per entry of the space
  std::vector<double> stars;
  std::vector<double> multipliers;  // of the scoring holes, best first
};

// Needs a level whose definition is present, as it is dereferenced below; auditLevel checks that
// before calling.
Start startOf(const game::Context& context) {
  Start start{startFaults(context), searchSpaceOf(context), {}, {}, {}};
  const auto& drag = context.draggableHandler;
  // A level without drag limits lets a block go anywhere in the content area.
  const engine::Point low = drag.getMinLimit().value_or(engine::Point{0, 0});
  const engine::Point high = drag.getMaxLimit().value_or(engine::Point{engine::CONTENT_WIDTH, engine::CONTENT_HEIGHT});
  for (const game::BlockObject* block : context.levelLoader.blocksOfArrangement(start.space.solution)) {
    // An entry without a block counts as having no size instead of being skipped, so that reach[i]
    // still belongs to entry i.
    const float w = block ? block->width() : 0;
    const float h = block ? block->height() : 0;
    // The limits bound the block's edges while entries hold its centre, so each side moves in by
    // half the block: limits 0 and 320 with a 32-point block leave centres from 16 to 304, before
    // rounding to the grid.
    start.reach.push_back({{dragGridBelow(low.x + w / 2), dragGridBelow(high.x - w / 2)},
                           {dragGridBelow(low.y + h / 2), dragGridBelow(high.y - h / 2)}});
  }
  const game::LevelData& level = *context.levelLoader.definition();
  start.stars = level.stars;
  for (const auto& zone : level.scoreCoefficients) start.multipliers.push_back(zone.multiplier);
  // Sorting must come before unique, which drops only equal neighbours: 5, 2, 5 becomes 5, 5, 2
  // and then 5, 2. That makes the second entry the next lower multiplier, as auditThreeStars
  // expects.
  std::sort(start.multipliers.begin(), start.multipliers.end(), std::greater<>());
  start.multipliers.erase(std::unique(start.multipliers.begin(), start.multipliers.end()), start.multipliers.end());
  return start;
}

// A finger turns a block to within a degree or two, and a turn is the same a whole turn on.
constexpr double ANGLE_SLACK = 2;
constexpr double PLACE_SLACK = 0.01;

// Angles compare by the shorter way round: 359.5 and 0.5 differ by 359, which remainder turns into
// -1, so they are the same. Every other key, the id included, has to agree within PLACE_SLACK.
bool sameValue(const std::string& key, double a, double b) {
  if (key != "angle") return std::fabs(a - b) < PLACE_SLACK;
  const double apart = std::fabs(std::remainder(a - b, 360.0));
  return apart < ANGLE_SLACK;
}

// Equal sizes plus every key of one found in the other mean that both have the same keys, so the
// test gives the same answer either way round.
bool sameEntry(const game::SimpleRecord& a, const game::SimpleRecord& b) {
  return a.size() == b.size() && std::all_of(a.begin(), a.end(), [&](const auto& value) {
           const auto other = b.find(value.first);
           return other != b.end() && sameValue(value.first, value.second, other->second);
         });
}

// An angle is named before a place, so an entry with both is described by its turn alone. A
// missing id shows as tile 0.
std::string describe(const game::SimpleRecord& entry) {
  const auto id = entry.find("id");
  const std::string tile = fmt::format("tile {}", id == entry.end() ? 0 : id->second);
  if (const auto angle = entry.find("angle"); angle != entry.end()) return fmt::format("{} turned to {}°", tile, angle->second);
  if (entry.contains("x") && entry.contains("y")) return fmt::format("{} at ({}, {})", tile, entry.at("x"), entry.at("y"));
  return tile;
}

std::string scoreOf(const RunResult& result) {
  return fmt::format("{} ({} stars)", game::formatNumber(result.score), result.stars);
}

// Keeps references only, so the level id, the scratch folder and the Audit must outlive it. Its
// const methods can still add findings, since the Audit is reached through a reference.
class Auditor {
 public:
  Auditor(const std::string& levelId, const ScratchFolder& scratch, Audit& audit)
      : levelId(levelId), scratch(scratch), audit(audit) {}

  // An empty result means the run gave nothing to judge, which is different from a lost try;
  // callers check for it before reading any figures.
  std::optional<RunResult> play(const std::string& arrangement, bool byHand, int frames = RunOptions().maxFrames,
                                std::function<void(game::Context&, int)> onPlayFrame = {}) const {
    RunOptions options{frames, {Arrangement::Kind::GIVEN, arrangement}, {}, std::nullopt, byHand, {}};
    options.onPlayFrame = std::move(onPlayFrame);
    return scratch.run(levelId, options);
  }
  // A run without a result counts as not won.
  bool wins(const std::string& arrangement, bool byHand) const {
    const auto result = play(arrangement, byHand);
    return result && result->finished;
  }
  void find(std::string rule, std::string what) const { audit.findings.push_back({std::move(rule), std::move(what)}); }

  const std::string& levelId;
  const ScratchFolder& scratch;
  Audit& audit;
};

// A win is reported whatever its length. A try that ends without a win before the frame limit is
// what a level should do, and gives no finding.
void auditUntouched(const Auditor& auditor, const RunResult& untouched) {
  if (untouched.finished) {
    auditor.find("untouched", fmt::format("won without moving a block: {}", scoreOf(untouched)));
  } else if (untouched.frames >= UNTOUCHED_FRAMES) {
    auditor.find("untouched", fmt::format("the try has not ended after {} frames ({} s)", untouched.frames,
                                          UNTOUCHED_SECONDS));
  }
}

// The placed solution's entries that a finger lays out elsewhere, or cannot reach at all.
void auditSolution(const Auditor& auditor, const Start& start, const Records& solution) {
  const Audit& audit = auditor.audit;
  // Only the outcome and the stars have to agree; two winning runs with different scores but equal
  // stars pass.
  if (!audit.placed.finished || !audit.byHand.finished || audit.placed.stars != audit.byHand.stars) {
    auditor.find("solution", fmt::format("placed it {} {}, by hand {} {}", audit.placed.finished ? "wins" : "loses",
                                         scoreOf(audit.placed), audit.byHand.finished ? "wins" : "loses",
                                         scoreOf(audit.byHand)));
  }
  const Records byHand = game::unserializeSimpleTable(audit.byHand.arrangement);
  // Entries are matched by index, so both arrangements must list the blocks in the same order.
  for (std::size_t i = 0; i < solution.size() && i < byHand.size(); ++i) {
    if (!sameEntry(solution[i], byHand[i])) {
      auditor.find("solution", fmt::format("by hand, {} ends as {}", describe(solution[i]), describe(byHand[i])));
    }
  }
  for (std::size_t i = 0; i < solution.size() && i < start.reach.size(); ++i) {
    const auto& entry = solution[i];
    // A block left where it starts needs no finger, so its place may lie off the grid. Draggable
    // entries must hold x and y, because at() below throws without them.
    if (!start.space.draggable[i] || sameEntry(entry, start.space.solution[i])) continue;
    const auto& [x, y] = start.reach[i];
    if (!x.holds(static_cast<float>(entry.at("x"))) || !y.holds(static_cast<float>(entry.at("y")))) {
      auditor.find("solution", fmt::format("{} is no place a finger reaches (the drag grid from ({}, {}) to ({}, {}))",
                                           describe(entry), x.from, y.from, x.to, y.to));
    }
  }
}

// The indices returned are valid in both the solution and the starting arrangement, which
// auditUnneededBlocks relies on when it swaps entries between them.
std::vector<std::size_t> movedEntries(const Start& start, const Records& solution) {
  std::vector<std::size_t> moved;
  for (std::size_t i = 0; i < solution.size() && i < start.space.solution.size(); ++i) {
    if (!sameEntry(solution[i], start.space.solution[i])) moved.push_back(i);
  }
  return moved;
}

void auditUnneededBlocks(const Auditor& auditor, const Start& start, const Records& solution,
                         const std::vector<std::size_t>& moved) {
  for (const std::size_t i : moved) {
    Records without = solution;
    // One block at a time goes back to its start while the others stay solved. With A and B moved,
    // the tries are B alone and then A alone; a win in the first shows that A was not needed.
    without[i] = start.space.solution[i];
    if (const auto result = auditor.play(game::serializeSimpleTable(without), false); result && result->finished) {
      auditor.find("unneeded-block", fmt::format("without {} the solution still wins {}", describe(solution[i]),
                                                 scoreOf(*result)));
    }
  }
}

// Placed first, as that is quick; a placed win counts only when a finger lays it out too.
void auditOneBlockWins(const Auditor& auditor, const Start& start) {
  // The space's own solution is the starting arrangement here, so each try differs from the
  // untouched level by one entry.
  for (std::size_t i = 0; i < start.space.solution.size(); ++i) {
    const auto arrangements = singleMoveArrangements(start.space, i);
    int won = 0;
    std::optional<std::pair<std::string, RunResult>> best;
    for (const std::string& arrangement : arrangements) {
      if (!auditor.wins(arrangement, false)) continue;
      const auto byHand = auditor.play(arrangement, true);
      if (!byHand || !byHand->finished) continue;
      ++won;
      // The strict comparison keeps the first of several places with the same score.
      if (!best || byHand->score > best->second.score) best.emplace(arrangement, *byHand);
    }
    if (best) {
      auditor.find("one-block-wins", fmt::format("{}, moved alone, wins by hand on {} of {} places, best '{}' {}",
                                                 describe(start.space.solution[i]), won, arrangements.size(),
                                                 best->first, scoreOf(best->second)));
    }
  }
}

void auditNeighbours(const Auditor& auditor, const Start& start, const Records& solution) {
  // The copy keeps the draggable flags and free cells found at the start, and only the centre of
  // the search moves to the designer's solution.
  SearchSpace around = start.space;
  around.solution = solution;
  const auto arrangements = neighbourArrangements(around);
  auditor.audit.neighbours = static_cast<int>(arrangements.size());
  // A win adds 1 and a loss 0. With 14 neighbours, one win is below the two needed and gives a
  // finding; three wins give none. A solution without neighbours counts as 0 won and is reported
  // too.
  for (const std::string& arrangement : arrangements) auditor.audit.neighboursWon += auditor.wins(arrangement, true);
  if (auditor.audit.neighboursWon < NEIGHBOURS_TO_WIN) {
    auditor.find("pixel-hunt", fmt::format("by hand {} of the solution's {} neighbours win ({} needed)",
                                           auditor.audit.neighboursWon, arrangements.size(), NEIGHBOURS_TO_WIN));
  }
}

// Stops at the first thing that makes later checks pointless: no kept arrangement, no result from
// its run, or fewer than three stars. The check on the designer's own stars is separate and does
// not stop the rest.
void auditThreeStars(const Auditor& auditor, const Start& start, const std::filesystem::path& folder) {
  Audit& audit = auditor.audit;
  if (audit.placed.stars < STARS_OF_THE_SOLUTION) {
    auditor.find("three-stars", fmt::format("the designer's solution wins {}, {} stars needed", scoreOf(audit.placed),
                                            STARS_OF_THE_SOLUTION));
  }
  const auto kept = threeStarArrangement(folder, auditor.levelId);
  if (!kept) {
    auditor.find("three-stars", fmt::format("no three-star arrangement is kept in {}",
                                            threeStarFileOf(folder, auditor.levelId).string()));
    return;
  }
  audit.threeStars = auditor.play(*kept, true);
  if (!audit.threeStars) return;
  const RunResult& result = *audit.threeStars;
  if (result.stars < ALL_STARS) {
    auditor.find("three-stars", fmt::format("the kept arrangement '{}' wins {} by hand", *kept, scoreOf(result)));
    return;
  }
  if (start.stars.size() < ALL_STARS || start.multipliers.empty()) return;
  const double best = start.multipliers.front();
  // With a single multiplier in the level, the alternative is a plain x1 score.
  const double next = start.multipliers.size() > 1 ? start.multipliers[1] : 1;
  // Takes the multiplier out of the score and puts the next one in: 21000 through a x3 hole would
  // be 14000 through a x2 one. If three stars need 13000, the best hole was not required; if they
  // need 15000, it was.
  const double throughNext = result.score / best * next;
  // Comes first because the estimate above only means something when the score was made through
  // the best hole.
  if (result.multiplier < best) {
    auditor.find("three-stars", fmt::format("the kept arrangement wins three stars through a x{} hole, not the best x{}",
                                            game::formatNumber(result.multiplier), game::formatNumber(best)));
  } else if (throughNext > start.stars[ALL_STARS - 1]) {
    auditor.find("three-stars", fmt::format("three stars without the best hole: {} through a x{} hole would still be "
                                            "above {}",
                                            game::formatNumber(throughNext), game::formatNumber(next),
                                            game::formatNumber(start.stars[ALL_STARS - 1])));
  }
}

}  // namespace

// An Audit whose loaded is false says the level could not be judged, and its lack of findings is
// no pass. Later early returns keep the findings gathered so far.
Audit auditLevel(const std::string& levelId, const ScratchFolder& scratch, const std::filesystem::path& threeStarFolder) {
  Audit audit;
  const Auditor auditor(levelId, scratch, audit);
  std::optional<Start> start;
  std::optional<std::string> designer;
  const auto untouched = auditor.play("", false, UNTOUCHED_FRAMES, [&](game::Context& context, int frame) {
    // Frame 0 is the only moment when the blocks still stand where the level puts them. If there
    // is no definition then, start stays empty and the audit ends below.
    if (frame != 0 || !context.levelLoader.definition()) return;
    start = startOf(context);
    designer = context.levelLoader.getCurrentLevelEditorSolution();
  });
  if (!untouched || !untouched->loaded || !start) return audit;
  audit.loaded = true;
  audit.untouched = *untouched;
  auditUntouched(auditor, audit.untouched);
  for (const std::string& fault : start->faults) auditor.find("clean-start", fault);
  if (!designer) {
    auditor.find("solution", "the level has no designer's solution");
    return audit;
  }
  const auto placed = auditor.play(*designer, false);
  const auto byHand = auditor.play(*designer, true);
  if (!placed || !byHand) return audit;
  audit.placed = *placed;
  audit.byHand = *byHand;
  const Records solution = game::unserializeSimpleTable(audit.placed.arrangement);
  auditSolution(auditor, *start, solution);
  const auto moved = movedEntries(*start, solution);
  // When the solution moves a single block, that block winning alone is the solution itself, so
  // the rule applies from two moved blocks on.
  if (moved.size() >= 2) auditOneBlockWins(auditor, *start);
  auditUnneededBlocks(auditor, *start, solution, moved);
  auditNeighbours(auditor, *start, solution);
  auditThreeStars(auditor, *start, threeStarFolder);
  return audit;
}

std::string formatFinding(const std::string& levelId, const AuditFinding& finding) {
  return fmt::format("{} audit {}: {}", levelId, finding.rule, finding.what);
}

// Pairs of score and stars read like 10760/2, while neighbours reads as won out of tried. The last
// figure is "none" when no kept arrangement was played.
std::string formatFigures(const std::string& levelId, const Audit& audit) {
  return fmt::format("{} audit figures: placed={}/{} by-hand={}/{} untouched-frames={} neighbours={}/{} three-stars={}",
                     levelId, game::formatNumber(audit.placed.score), audit.placed.stars,
                     game::formatNumber(audit.byHand.score), audit.byHand.stars, audit.untouched.frames,
                     audit.neighboursWon, audit.neighbours,
                     audit.threeStars ? fmt::format("{}/{}", game::formatNumber(audit.threeStars->score),
                                                    audit.threeStars->stars)
                                      : std::string("none"));
}

}  // namespace levelcheck
