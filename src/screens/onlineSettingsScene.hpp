// "onlineSettingsScene": logs the player in to the score service (the login page opens in the
// browser), then opens the settings page once logged in and goes on to the hub of a
// leaderboard; a tap on its back area goes there at once.
#pragma once

#include "core/context.hpp"
#include "screens/screenServices.hpp"

#include <memory>
#include <string>

namespace game {

class OnlineSettingsScene : public engine::Scene {
 public:
  static constexpr const char* NAME = "onlineSettingsScene";
  // The back area: left, top, width, height.
  static constexpr float AREA_LEFT = 60, AREA_TOP = 50, AREA_WIDTH = 200, AREA_HEIGHT = 50;

  OnlineSettingsScene(Context& context, ScreenServices services);

  void createScene(const engine::Event& params) override;
  void willEnterScene(const engine::Event& params) override;
  void exitScene() override;

 private:
  void openHub();

  Context& context;
  ScreenServices services;
  std::unique_ptr<engine::Owner> visit;  // a login answered after the screen was left is dropped
  std::string leaderboardId;
  std::string back;
  engine::Ref<engine::DisplayObject> backArea;
  engine::ListenerId areaListener;
};

// The settings zone of the ranking screens: the service's settings page for a logged-in player,
// else this login screen, which comes back to the hub of `leaderboardId`.
void openPlayerSettings(Context& context, const ScreenServices& services, const std::string& leaderboardId,
                        const std::string& back);

}  // namespace game
