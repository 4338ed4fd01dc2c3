// The highest score a level allows: every orb PERFECT, the whole distance bonus, and the best
// holes (x4, or x16 with a second ball from a multiball block); and the totals per world.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace game {

class KindRegistry;

// From the level's expanded definition (`nbPickable`, `tileConfig`).
double levelMaxScore(const nlohmann::json& level);

struct MaxScores {
  std::vector<double> worlds;  // worlds 1 to 4
  double global = 0;
};

// Every level of every world's list that ships with the game; the others count 0 (one line
// per world names how many).
MaxScores computeMaxScores(const KindRegistry& kinds);

}  // namespace game
