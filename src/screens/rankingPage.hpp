// One page of a leaderboard as the service answers it, made safe for the list: rows without a
// usable rank are dropped, a missing name shows as "--" and a missing avatar as none, and the player's own row
// and the first row are marked to stick to the list's edges.
#pragma once

#include "ui/listView.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace game {

struct RankingPage {
  std::vector<ListRowPtr> rows;
  std::vector<ForcedStackable> sticky;
  std::optional<nlohmann::json> next;
  std::optional<nlohmann::json> prev;
  std::optional<std::string> meNickname;
  int dropped = 0;  // rows that could not be shown
};

// A row fit for the list, or nothing when it has no whole rank of 1 or more.
std::optional<nlohmann::json> rankingRow(const nlohmann::json& row);

// The first page of a focus ("top" or "me"); `answer` is the service's record.
RankingPage firstRankingPage(const nlohmann::json& answer, const std::string& focus);
// A page fetched by pulling past an edge; `meNickname` marks the player's rows when known.
RankingPage nextRankingPage(const nlohmann::json& answer, bool atTop, const std::optional<std::string>& meNickname);

}  // namespace game
