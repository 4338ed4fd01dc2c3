/*
 * Works out the highest score a level can give, for one level by its id or for every listed level
 * of every world. Both routes check that the level has data, load its expanded definition and pass
 * the json to the same formula. A level that cannot be loaded is logged and never stops the sum.
 */
#include "screens/maxScores.hpp"

#include "core/gameConfiguration.hpp"
#include "core/levelIds.hpp"
#include "engine/core/log.hpp"
#include "engine/json/values.hpp"
#include "play/levelData.hpp"
#include "play/worldDefinition.hpp"

#include <nlohmann/json.hpp>

#include <string>

namespace game {
namespace {

constexpr double BEST_DISTANCE_BONUS = 2900;
constexpr double BEST_HOLE = 4;
constexpr double BEST_TWO_HOLES = 16;

// A level without a tileConfig array counts as having no multiball, and one matching tile is
// enough.
bool hasMultiball(const nlohmann::json& level) {
  const auto* tiles = engine::json::find(level, "tileConfig");
  if (!tiles || !tiles->is_array()) return false;
  for (const auto& tile : *tiles) {
    if (engine::json::getString(tile, "logicFile", "") == "blocks.multiball") return true;
  }
  return false;
}

}  // namespace

double levelMaxScore(const nlohmann::json& level) {
  const double orbs = engine::json::getNumber(level, "nbPickable", 0);
  // With no orbs this is 2900, so the level's maximum is 2900 x 4 = 11600, or 2900 x 16 = 46400
  // with a multiball.
  const double best = BEST_DISTANCE_BONUS + GameConfiguration::PERFECT_VALUE * orbs;
  return best * (hasMultiball(level) ? BEST_TWO_HOLES : BEST_HOLE);
}

std::optional<double> levelMaxScoreOf(const KindRegistry& kinds, std::string_view levelId) {
  const auto world = getWorldNumber(levelId);
  if (!world || !hasLevelModule(*world, levelId)) {
    engine::log::warn("max scores: level {} has no data", levelId);
    return std::nullopt;
  }
  const auto level = loadLevelData("worlds." + std::to_string(*world) + "." + std::string(levelId), kinds);
  if (!level) {
    engine::log::warn("max scores: {}", level.error());
    return std::nullopt;
  }
  return levelMaxScore(level->json());
}

MaxScores computeMaxScores(const KindRegistry& kinds) {
  MaxScores scores;
  for (int world = 1; world <= GameConfiguration::NB_WORLD; ++world) {
    double total = 0;
    int missing = 0;
    for (const LevelDefinition& entry : loadWorldFile(std::to_string(world)).levels) {
      if (!hasLevelModule(world, entry.id)) {
        ++missing;
        continue;
      }
      const auto level = loadLevelData("worlds." + std::to_string(world) + "." + entry.id, kinds);
      if (!level) {
        engine::log::warn("max scores: {}", level.error());
        // A refused file also adds nothing, but it has its own warning and stays out of the
        // missing count.
        continue;
      }
      total += levelMaxScore(level->json());
    }
    if (missing > 0) engine::log::info("max scores: world {} has {} levels without data, counted 0", world, missing);
    scores.worlds.push_back(total);
    scores.global += total;
  }
  return scores;
}

}  // namespace game
