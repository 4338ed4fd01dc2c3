// Leaderboard ids of the score service: "global" for the whole game, "global.W" for a world and
// "global.W.L" for a level.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace game {

// "1-12" gives "global.1.12".
std::string levelIdToLeaderboardId(std::string_view levelId);
// "global.1.12" gives "1-12"; a world's or the game's id gives a text without "-".
std::string leaderboardIdToLevelId(std::string_view leaderboardId);
// "global.3" and "global.3.12" give "3".
std::string leaderboardIdToWorldId(std::string_view leaderboardId);

// A score as the service takes it: whole scores as integers.
nlohmann::json scoreNumber(double value);

}  // namespace game
