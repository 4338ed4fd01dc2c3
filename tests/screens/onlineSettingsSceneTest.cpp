/*
 * Follows the online settings screen from opening to the hub it leads to. A logged-out player is
 * sent to log in at once and the screen waits for loginAnswer; a logged-in one gets buttons
 * instead. Success, failure, the back area and the back key all end at the hub, which must receive
 * the leaderboard and the way back that the settings were opened with.
 */
#include "screens/onlineSettingsScene.hpp"

#include "rankingFixture.hpp"

namespace {

using game::OnlineSettingsScene;

class onlineSettings : public testing_support::RankingFixture {
 protected:
  // The board and the back target are passed along to the hub, so the tests look for them there.
  void openSettings() {
    engine::Event params;
    params.set("leaderboardId", "global.1.7").set("back", game::MainScene::NAME);
    open(OnlineSettingsScene::NAME, params);
  }
};

TEST_F(onlineSettings, logsInThenOpensTheSettingsPageAndTheHubItCameFrom) {
  for (const bool success : {true, false}) {
    go(game::MainScene::NAME);
    calls.clear();
    openSettings();
    ASSERT_EQ(calls, std::vector<std::string>{"login"});
    EXPECT_EQ(shown(), OnlineSettingsScene::NAME);  // waits for the login
    // Answers the waiting login by hand, which lets the test look at the screen before and after
    // it.
    loginAnswer(success);
    // Logged in, the page the settings button asked for opens without a second tap; a failed
    // login would only ask for another one.
    const std::vector<std::string> expected =
        success ? std::vector<std::string>{"login", "openSettings"} : std::vector<std::string>{"login"};
    EXPECT_EQ(calls, expected);
    wait(300);
    ASSERT_EQ(shown(), game::PlatformScene::NAME);
    auto* hub = scene<game::PlatformScene>(game::PlatformScene::NAME);
    EXPECT_EQ(hub->leaderboard(), "global.1.7");
    // The hub's back zone returns to the title, which proves that the back target survived the
    // detour.
    tap(game::TouchZones::BACK.x, game::TouchZones::BACK.y);
    wait(300);
    EXPECT_EQ(shown(), game::MainScene::NAME);
  }
}

TEST_F(onlineSettings, theBackAreaOpensTheHubAtOnceAndALateLoginIsDropped) {
  openSettings();
  tap(OnlineSettingsScene::AREA_LEFT + 10, OnlineSettingsScene::AREA_TOP + 10);
  wait(300);
  ASSERT_EQ(shown(), game::PlatformScene::NAME);
  calls.clear();
  // The answer comes after the screen was left, so it must neither open the settings page nor
  // change the screen.
  loginAnswer(true);
  wait(300);
  EXPECT_EQ(shown(), game::PlatformScene::NAME);
  EXPECT_TRUE(calls.empty());  // the hub was not opened a second time
}

TEST_F(onlineSettings, theBackKeyOpensTheHubWhileTheLoginWaits) {
  openSettings();
  ASSERT_EQ(calls, std::vector<std::string>{"login"});
  app.input().key("back", true);
  app.input().key("back", false);
  wait(300);
  ASSERT_EQ(shown(), game::PlatformScene::NAME);
  EXPECT_EQ(scene<game::PlatformScene>(game::PlatformScene::NAME)->leaderboard(), "global.1.7");
}

TEST_F(onlineSettings, aLoggedInPlayerOpensThePlayerPageOrLogsOutAndCanLogInAgain) {
  logged = true;
  services.logout = [this] {
    calls.push_back("logout");
    logged = false;
  };
  openSettings();
  auto* settings = scene<OnlineSettingsScene>(OnlineSettingsScene::NAME);
  EXPECT_TRUE(calls.empty()) << "no login for a logged-in player";
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(settings->buttons(), (std::vector<std::string>{"MY PLAYER PAGE", "LOG OUT"}));
  tap(OnlineSettingsScene::FIRST_BUTTON.x, OnlineSettingsScene::FIRST_BUTTON.y);
  EXPECT_EQ(calls, std::vector<std::string>{"openSettings"});

  calls.clear();
  tap(OnlineSettingsScene::SECOND_BUTTON.x, OnlineSettingsScene::SECOND_BUTTON.y);
  EXPECT_EQ(calls, std::vector<std::string>{"logout"});
  EXPECT_EQ(settings->message(), "You are logged out.");
  EXPECT_EQ(settings->buttons(), std::vector<std::string>{"LOG IN"});
  tap(OnlineSettingsScene::SECOND_BUTTON.x, OnlineSettingsScene::SECOND_BUTTON.y);
  EXPECT_EQ(calls, std::vector<std::string>{"logout"}) << "the second button is gone";

  tap(OnlineSettingsScene::FIRST_BUTTON.x, OnlineSettingsScene::FIRST_BUTTON.y);
  EXPECT_EQ(calls, (std::vector<std::string>{"logout", "login"}));
  // While the login waits there are no buttons, so a second login cannot be asked for.
  EXPECT_TRUE(settings->buttons().empty());
  loginAnswer(true);
  wait(300);
  EXPECT_EQ(shown(), game::PlatformScene::NAME);
}

TEST_F(onlineSettings, aLoginThatCannotStartStillLeadsToTheHub) {
  // The callback runs before the request returns, so the screen gets its failure while it is still
  // asking, not in a later frame.
  services.loginUserForAccessToken = [](std::function<void(bool)> done) { done(false); };
  openSettings();
  wait(300);
  EXPECT_EQ(shown(), game::PlatformScene::NAME);
}

}  // namespace
