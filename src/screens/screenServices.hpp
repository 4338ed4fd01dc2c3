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
  // The ranking hub of a leaderboard, and the score service's page of the maker's other titles.
  std::function<void(const std::string& leaderboardId)> showLeaderboard = [](const std::string&) {};
  std::function<void()> showMoreInfo = [] {};
  // Whether there is such a page to show (without one its buttons show dimmed).
  std::function<bool()> hasMoreInfo = [] { return false; };
  std::function<void()> openStoreRating = [] {};
  // Whether the store's rating page can open: the desktop has no store, so its page shows dimmed.
  std::function<bool()> hasStoreRating = [] { return false; };
  std::function<void()> showInterstitial = [] {};
  // Asks for the ranks of a leaderboard; the answer (with `ranks.geo`) comes on the main thread,
  // through the owner, or never.
  std::function<void(const std::string& leaderboardId, engine::OwnerId owner,
                     std::function<void(const nlohmann::json& answer)> answered)>
      getRanksForLeaderboard = [](const std::string&, engine::OwnerId, auto) {};
  std::function<bool()> networkState = [] { return true; };
  // The service's pages of the player's settings and of the friends, and its login.
  std::function<void()> openSettings = [] {};
  std::function<void()> openInviteFriend = [] {};
  std::function<bool()> isPlayerLogged = [] { return false; };
  // Ends the login: the player goes on as a new anonymous one.
  std::function<void()> logout = [] {};
  // `done` hears once whether a logged-in token came; without a service it hears false at once.
  std::function<void(std::function<void(bool success)> done)> loginUserForAccessToken =
      [](std::function<void(bool)> done) { done(false); };
};

// The store page, the interstitial and the network flag through the native wrappers; the ranks
// through the score-service plug-in; the service's pages and login only with a score service.
ScreenServices nativeScreenServices(Context& context);

}  // namespace game
