/*
 * Turns a leaderboard answer into list rows, sticky rows and paging cursors. Both page builders
 * start from collect, which passes each record through rankingRow and counts those it rejects.
 * They then set the categories, which depend on the focus or on the edge being extended. Because
 * rankingRow rebuilds a record with fixed fields, the later steps can read rank, player and me
 * without checking again.
 */
#include "screens/rankingPage.hpp"

#include "engine/json/values.hpp"

#include <cmath>

namespace game {
namespace {

using nlohmann::json;

constexpr const char* NO_NAME = "--";  // a player without a name still gets a readable row

// The fallback also covers an empty string and a value of another type.
std::string textOr(const json& record, const char* key, const char* fallback) {
  const json* found = engine::json::find(record, key);
  return found && found->is_string() && !found->get_ref<const std::string&>().empty() ? found->get<std::string>()
                                                                                        : std::string(fallback);
}

// The row list of an answer, or empty when the answer holds none.
const json& rowsOf(const json& answer) {
  // Static because a reference to it is returned and must outlive the call.
  static const json none = json::array();
  const json* found = engine::json::find(answer, "leaderboard");
  return found && found->is_array() ? *found : none;
}

std::optional<json> cursor(const json& answer, const char* key) {
  const json* found = engine::json::find(answer, key);
  // A JSON null means there is no further page, the same as a missing key. Other values are kept
  // in their own type.
  if (!found || found->is_null()) return std::nullopt;
  return *found;
}

std::optional<json> optionalRow(const json& answer, const char* key) {
  const json* found = engine::json::find(answer, key);
  return found ? rankingRow(*found) : std::nullopt;
}

RankingPage collect(const json& answer) {
  RankingPage page;
  for (const auto& row : rowsOf(answer)) {
    if (auto safe = rankingRow(row)) {
      page.rows.push_back(ListView::makeRow(std::move(*safe)));
    } else {
      ++page.dropped;
    }
  }
  page.next = cursor(answer, "next");
  page.prev = cursor(answer, "prev");
  return page;
}

}  // namespace

std::optional<json> rankingRow(const json& row) {
  if (!row.is_object()) return std::nullopt;
  const auto rank = row.find("rank");
  if (rank == row.end() || !rank->is_number()) return std::nullopt;
  const double value = rank->get<double>();
  // Accepts 3 and 3.0 but not 0, 2.5 or infinity. The upper limit stays below 2^53, about 9e15, so
  // the double holds the whole number exactly before the cast.
  if (!std::isfinite(value) || value < 1 || value != std::floor(value) || value > 1e15) return std::nullopt;
  const auto playerField = row.find("player");
  const json player = playerField != row.end() && playerField->is_object() ? *playerField : json::object();
  const auto scoreField = row.find("score");
  // The score is nested one level down, as in {"score": {"score": 120}}. A missing or non-numeric
  // one becomes "--" and the row is kept.
  json score = scoreField != row.end() && scoreField->is_object() ? scoreField->value("score", json()) : json();
  if (!score.is_number()) score = "--";
  // The flag may stand on the row or on its player; either is enough, and the result carries it in
  // both places.
  const bool me = (row.contains("me") && row["me"].is_boolean() && row["me"].get<bool>()) ||
                  (player.contains("me") && player["me"].is_boolean() && player["me"].get<bool>());
  return json{{"rank", static_cast<long long>(value)},
              {"score", {{"score", score}}},
              {"player", {{"nickName", textOr(player, "nickName", NO_NAME)}, {"avatarUrl", textOr(player, "avatarUrl", "")}, {"me", me}}},
              {"me", me}};
}

RankingPage firstRankingPage(const json& answer, const std::string& focus) {
  RankingPage page = collect(answer);
  if (focus == "top" && !page.rows.empty()) page.rows.front()->category = "first";
  if (auto me = optionalRow(answer, "me")) {
    (*me)["stackableCategory"] = "me";
    // The name and rank are read before the record is moved into the row, since afterwards it
    // would be empty.
    page.meNickname = (*me)["player"]["nickName"].get<std::string>();
    const int rank = (*me)["rank"].get<int>();
    page.sticky.push_back({rank, ListView::makeRow(std::move(*me))});
  } else if (auto first = optionalRow(answer, "first"); first && !page.rows.empty()) {
    (*first)["stackableCategory"] = "first";
    // The place is counted from the page's first rank: a page starting at rank 1 gives 1, one
    // starting at rank 5 gives -3. That needs at least one row, and this branch is taken just when
    // there is no row for the player.
    const int firstRank = page.rows.front()->data["rank"].get<int>();
    page.sticky.push_back({2 - firstRank, ListView::makeRow(std::move(*first))});
  }
  return page;
}

RankingPage nextRankingPage(const json& answer, bool atTop, const std::optional<std::string>& meNickname) {
  RankingPage page = collect(answer);
  // A page added at the top gets the "first" mark just when it has reached rank 1; a page of ranks
  // 11 to 20 gets none.
  if (atTop && !page.rows.empty() && page.rows.front()->data["rank"] == 1) page.rows.front()->category = "first";
  if (!atTop && meNickname) {
    for (auto& row : page.rows) {
      // The nickname merely switches this marking on; the row's own flag decides, so a namesake is
      // not marked.
      if (row->data["me"].get<bool>()) row->category = "me";
    }
  }
  return page;
}

}  // namespace game
