#include "screens/onlineSettingsScene.hpp"

#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/display/stage.hpp"
#include "engine/display/text.hpp"
#include "online/leaderboardIds.hpp"
#include "screens/platformScene.hpp"

namespace game {

void openPlayerSettings(Context& context, const ScreenServices& services, const std::string& leaderboardId,
                        const std::string& back) {
  if (services.isPlayerLogged()) {
    services.openSettings();
    return;
  }
  engine::SceneChange change{engine::SceneEffect::FADE, PlatformScene::OPEN_FADE_MS, {}};
  change.params.set("leaderboardId", leaderboardId);
  if (!back.empty()) change.params.set("back", back);
  context.app.scenes().gotoScene(OnlineSettingsScene::NAME, std::move(change));
}

OnlineSettingsScene::OnlineSettingsScene(Context& context, ScreenServices services)
    : context(context), services(std::move(services)) {}

void OnlineSettingsScene::createScene(const engine::Event&) {
  view().emplace<engine::Image>("gfx/online/background_ranking.png", engine::CONTENT_WIDTH, engine::CONTENT_HEIGHT)
      .setPosition(engine::CONTENT_WIDTH / 2, engine::CONTENT_HEIGHT / 2);
  auto& area = view().emplace<engine::Rect>(AREA_WIDTH, AREA_HEIGHT, 10);
  area.setPosition(AREA_LEFT + AREA_WIDTH / 2, AREA_TOP + AREA_HEIGHT / 2);
  area.fill = engine::Color::rgb255(255, 255, 255, 40);
  area.stroke = engine::Color::rgb255(254, 203, 0);
  area.strokeWidth = 2;
  backArea = area;
  auto& label = view().emplace<engine::Text>("BACK TO THE RANKING", "DIN-Black", 14);
  label.setPosition(area.x(), area.y());
  auto& message = view().emplace<engine::Text>("Log in on the page that opened in your browser.", "DIN-Black", 13, 260);
  message.setPosition(engine::CONTENT_WIDTH / 2, engine::CONTENT_HEIGHT / 2);
}

void OnlineSettingsScene::willEnterScene(const engine::Event& params) {
  visit = std::make_unique<engine::Owner>();
  leaderboardId = params.getText("leaderboardId");
  if (leaderboardId.empty()) {
    const auto& level = context.gameConfiguration.runtimeConfiguration.currentLevel;
    leaderboardId = level ? levelIdToLeaderboardId(*level) : "global";
  }
  back = params.getText("back");
  if (auto* area = backArea.get()) {
    areaListener = area->events().addListener("touch", visit->ownerId(), [this](const engine::Event& touch) {
      if (touch.getText("phase") == "ended") openHub();
      return true;
    });
  }
  context.app.scenes().purgeScene(PlatformScene::NAME);
  // A login that cannot start answers at once, while this screen is still coming in: the hub
  // then opens on the next frame. Logged in, the settings page the player asked for opens too:
  // one tap, not a second one after the login.
  services.loginUserForAccessToken([this, owner = visit->ownerId()](bool success) {
    if (!engine::Owner::isAlive(owner)) return;
    if (success) services.openSettings();
    context.app.timers().performWithDelay(owner, 1, [this] { openHub(); });
  });
}

void OnlineSettingsScene::openHub() {
  engine::SceneChange change{engine::SceneEffect::FADE, PlatformScene::OPEN_FADE_MS, {}};
  change.params.set("leaderboardId", leaderboardId);
  if (!back.empty()) change.params.set("back", back);
  context.app.scenes().gotoScene(PlatformScene::NAME, std::move(change));
}

void OnlineSettingsScene::exitScene() {
  visit.reset();
  if (auto* area = backArea.get()) area->events().removeListener(areaListener);
  areaListener = {};
}

}  // namespace game
