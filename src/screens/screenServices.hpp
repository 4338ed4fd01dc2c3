// The native and score-service calls that the title and selection screens make, as one seam:
// by default the behaviour without the native side (nothing happens, no answer ever comes, the
// network counts as reachable). Start-up wires them to the plug-in table and the score client.
#pragma once

#include "engine/core/owner.hpp"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>

namespace game {

class Context;

struct ScreenServices {
  // The score service's page of a leaderboard, and its page of the maker's other titles.
  std::function<void(const std::string& leaderboardId)> showLeaderboard = [](const std::string&) {};
  std::function<void()> showMoreInfo = [] {};
  std::function<void()> openStoreRating = [] {};
  std::function<void()> showInterstitial = [] {};
  // Asks for the ranks of a leaderboard; the answer (with `ranks.geo`) comes on the main thread,
  // through the owner, or never.
  std::function<void(const std::string& leaderboardId, engine::OwnerId owner,
                     std::function<void(const nlohmann::json& answer)> answered)>
      getRanksForLeaderboard = [](const std::string&, engine::OwnerId, auto) {};
  std::function<bool()> networkState = [] { return true; };
};

// The store page, the interstitial and the network flag through the native wrappers; the score
// client's pages and ranks stay absent until the client exists.
ScreenServices nativeScreenServices(Context& context);

}  // namespace game
