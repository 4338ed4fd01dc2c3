// The score service's deep links: a leaderboard id read as the board of every world ("global"),
// of one world ("global.3") or of one level ("global.2.7"). The ids come from outside, so only
// boards of the catalogue are read; anything else reads as nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

struct LeaderboardLink {
  enum class Kind { ALL_WORLDS, WORLD, LEVEL };
  Kind kind = Kind::ALL_WORLDS;
  int world = 0;
  std::string levelId;  // "2-7" for a level board
  friend bool operator==(const LeaderboardLink&, const LeaderboardLink&) = default;
};

std::optional<LeaderboardLink> readLeaderboardLink(std::string_view leaderboardId);

}  // namespace game
