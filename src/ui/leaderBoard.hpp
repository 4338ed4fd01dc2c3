// A leaderboard on the kinetic list: one row per player (rank, avatar, name, score), trophies for
// the first three ranks, the player's own row in red, a header of column titles, and sticky copies
// of the player's row ("me") and of the first row ("first"); a tap on a copy scrolls to its row.
#pragma once

#include "ui/listView.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace game {

// Ranks and scores of 100,000 and more are shortened with K, M and G ("123.4K"). A text that is
// not a finite number gives "--".
std::string formatRankNumber(const nlohmann::json& value);

// Puts an avatar of that size centred at (x, y) of the group; `url` is the player's avatar address.
using AvatarPainter =
    std::function<void(engine::Group& group, float width, float height, float x, float y, const std::string& url)>;

class LeaderBoard {
 public:
  static constexpr float HEIGHT = 320;
  static constexpr float TOP = 71;
  static constexpr float ROW_HEIGHT = 29;
  static constexpr float STACKABLE_HEIGHT = 35;
  static constexpr float MAX_VELOCITY = 60;

  // The leaderboard's list settings; `avatars` may be empty (no avatars shown).
  static ListViewOptions settings(AvatarPainter avatars = {});
  // The list in `parent`; a tap on a sticky copy scrolls to that copy's row.
  static ListView& newLeaderBoard(engine::App& app, engine::Group& parent, ListViewOptions options);
};

}  // namespace game
