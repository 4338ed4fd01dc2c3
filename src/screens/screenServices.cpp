#include "screens/screenServices.hpp"

#include "core/context.hpp"
#include "screens/rankingScene.hpp"

namespace game {

ScreenServices nativeScreenServices(Context& context) {
  ScreenServices services;
  services.openStoreRating = [&context] { context.nativeHelper.openStoreRating(); };
  services.showInterstitial = [&context] { context.googleAPIHelper.showInterstitial(); };
  // The online buttons open the ranking screen, which comes back to the screen that opened it.
  services.showLeaderboard = [&context](const std::string& leaderboardId) {
    auto& scenes = context.app.scenes();
    engine::SceneChange change{engine::SceneEffect::FADE, RankingScene::OPEN_FADE_MS, {}};
    change.params.set("leaderboardId", leaderboardId);
    change.params.set("back", scenes.currentSceneName());
    scenes.gotoScene(RankingScene::NAME, std::move(change));
  };
  services.networkState = [&context] { return context.nativeLibraries.networkState; };
  return services;
}

}  // namespace game
