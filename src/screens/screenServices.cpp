/*
 * Binds the screens' service table to the running context, one closure per call. A member left
 * unset keeps its harmless default from the struct. Calls that need the score client are bound
 * only when there is one. The ranks take a longer way: the plug-in's answer is checked here and
 * just its "response" part goes on to the caller.
 */
#include "screens/screenServices.hpp"

#include "core/context.hpp"
#include "engine/json/values.hpp"
#include "online/googleAPIHelper.hpp"
#include "online/nativeHelper.hpp"
#include "online/networkUtils.hpp"
#include "online/onlineServices.hpp"
#include "online/webCallback.hpp"
#include "plugins/nativeLibraries.hpp"
#include "screens/platformScene.hpp"

#include <nlohmann/json.hpp>

namespace game {
namespace {

// The ranking screens come back to the screen that opened them.
void openRankingScreen(Context& context, const char* scene, engine::Event params) {
  auto& scenes = context.app.scenes();
  engine::SceneChange change{engine::SceneEffect::FADE, PlatformScene::OPEN_FADE_MS, std::move(params)};
  // The name is read before the switch, while the opener is still the current scene.
  change.params.set("back", scenes.currentSceneName());
  scenes.gotoScene(scene, std::move(change));
}

}  // namespace

// The closures hold the context by reference, so it must outlive each copy of the table.
ScreenServices nativeScreenServices(Context& context) {
  ScreenServices services;
  services.openStoreRating = [&context] { context.nativeHelper.openStoreRating(); };
  services.showInterstitial = [&context] { context.googleAPIHelper.showInterstitial(); };
  services.showLeaderboard = [&context](const std::string& leaderboardId) {
    openRankingScreen(context, PlatformScene::NAME, engine::Event().set("leaderboardId", leaderboardId));
  };
  services.getRanksForLeaderboard = [&context](const std::string& leaderboardId, engine::OwnerId owner,
                                               std::function<void(const nlohmann::json&)> answered) {
    const nlohmann::json options = {{"locationMode", "worldwide"}, {"addGeo", true}, {"addFriends", true},
                                    {"bestScoreOnly", true}, {"sameRankScoreEq", true}};
    // Encoding keeps the id a single path segment: "a/b" becomes "a%2Fb".
    context.nativeLibraries.scoreflex->api(
        "GET", "/scores/" + net::percentEncode(leaderboardId) + "/ranks", options, owner,
        [answered = std::move(answered)](const nlohmann::json& result) {
          // The caller hears nothing of a failed answer, of one that lacks "isError", or of one
          // without "response".
          if (engine::json::getBool(result, "isError", true)) return;
          if (const auto* response = engine::json::find(result, "response")) answered(*response);
        });
  };
  services.networkState = [&context] { return context.nativeLibraries.networkState; };
  // Looked at once, while the table is filled: online services that appear later are not picked
  // up.
  if (context.online) {
    services.openSettings = [&context] { context.online->pages().openSettings(); };
    services.openInviteFriend = [&context] { context.online->pages().openInviteFriend(); };
    services.isPlayerLogged = [&context] { return context.online->client().isPlayerLogged(); };
    services.logout = [&context] { context.online->pages().logout(); };
    // With an empty developer id both members keep their defaults, so hasMoreInfo stays false. The
    // page path is built once and kept in the closure.
    if (const auto& developer = context.online->client().config().developerId; !developer.empty()) {
      services.showMoreInfo = [&context, page = "/web/developers/" + net::percentEncode(developer)] {
        context.nativeLibraries.scoreflex->view(page, nullptr);
      };
      services.hasMoreInfo = [] { return true; };
    }
    services.loginUserForAccessToken = [&context](std::function<void(bool)> done) {
      context.online->pages().loginUserForAccessToken(std::move(done));
    };
  }
  return services;
}

}  // namespace game
