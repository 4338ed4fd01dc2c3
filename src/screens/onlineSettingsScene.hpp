// "onlineSettingsScene": the player's online settings. Logged out, it logs the player in (the
// login page opens in the browser), then opens the player page once logged in and goes on to
// the hub of a leaderboard; logged in, it opens the service's player page or logs out. Its back
// area and the back key go to the hub.
#pragma once

#include "core/context.hpp"
#include "ui/backKey.hpp"
#include "screens/screenServices.hpp"

#include <functional>
#include <memory>
#include <string>

namespace game {

class OnlineSettingsScene : public engine::Scene {
 public:
  static constexpr const char* NAME = "onlineSettingsScene";
  // The back area: left, top, width, height.
  static constexpr float AREA_LEFT = 60, AREA_TOP = 50, AREA_WIDTH = 200, AREA_HEIGHT = 50;
  // The centres of the two buttons under the message (the first: the player page or the login).
  static constexpr engine::Point FIRST_BUTTON{160, 310}, SECOND_BUTTON{160, 370};

  OnlineSettingsScene(Context& context, ScreenServices services);

  void createScene(const engine::Event& params) override;
  void willEnterScene(const engine::Event& params) override;
  void exitScene() override;

  const std::string& message() const;
  // The labels of the buttons shown, first to second.
  std::vector<std::string> buttons() const;

 private:
  struct Button {
    engine::Ref<engine::Group> group;
    engine::Ref<engine::Text> label;
    std::function<void()> action;
  };
  Button makeButton(engine::Point centre);
  void show(const std::string& text, std::vector<std::pair<std::string, std::function<void()>>> actions);
  void startLogin();
  void showLoggedIn();
  void logOut();
  void openHub();

  Context& context;
  ScreenServices services;
  BackKey backKey;
  std::unique_ptr<engine::Owner> visit;  // a login answered after the screen was left is dropped
  std::string leaderboardId;
  std::string back;
  engine::Ref<engine::DisplayObject> backArea;
  engine::ListenerId areaListener;
  engine::Ref<engine::Text> messageText;
  Button first;
  Button second;
};

// The settings zone of the ranking screens: this screen, which comes back to the hub of
// `leaderboardId`.
void openPlayerSettings(Context& context, const std::string& leaderboardId, const std::string& back);

}  // namespace game
