// The highest score a level allows: every orb PERFECT, the whole distance bonus, and the best
// holes (x4, or x16 with a second ball from a multiball block); and the totals per world.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string_view>
#include <vector>

namespace game {

class KindRegistry;

// From the level's expanded definition (`nbPickable`, `tileConfig`).
double levelMaxScore(const nlohmann::json& level);
// Of a level of the catalogue ("2-7") from its file; nothing (one line) when it has none or the
// file is refused.
std::optional<double> levelMaxScoreOf(const KindRegistry& kinds, std::string_view levelId);

struct MaxScores {
  std::vector<double> worlds;  // worlds 1 to 4
  double global = 0;
};

// Every level of every world's list that ships with the game; the others count 0 (one line
// per world names how many).
MaxScores computeMaxScores(const KindRegistry& kinds);

}  // namespace game
