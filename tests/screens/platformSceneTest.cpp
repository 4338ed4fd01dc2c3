/*
 * Tests the hub screen that shows a player's ranks on one leaderboard and leads on to the board,
 * the friends page and the previous screen. Opening it asks for the ranks, and each test delivers
 * the answer by hand through rankAnswer, so it controls when and whether the texts appear. Touches
 * are judged by where they begin. The last group uses the native services instead, checking the
 * ways into the hub and how rank answers are passed on.
 */
#include "screens/platformScene.hpp"

#include "rankingFixture.hpp"
#include "engine/display/image.hpp"
#include "support/logCapture.hpp"

#include <nlohmann/json.hpp>

namespace {

using game::PlatformScene;
using nlohmann::json;

class platformScene : public testing_support::RankingFixture {
 protected:
  // Without a back target the parameter is left out entirely, which makes the zones fall back to
  // their own default screens.
  PlatformScene& openHub(const std::string& back = "") {
    engine::Event params;
    params.set("leaderboardId", "global.2.4").set("world", "2");
    if (!back.empty()) params.set("back", back);
    open(PlatformScene::NAME, params);
    return *scene<PlatformScene>(PlatformScene::NAME);
  }
};

// Each part of the answer may be missing. No geo entry gives "worldwide" and "--", an entry
// without a title keeps its rank under "worldwide", and a friends rank that is absent or not a
// number brings up the invite button in its place.
TEST_F(platformScene, showsTheRanksOfItsBoardOrWorldwideAndTheInviteButton) {
  // json::array is spelled out because a plain brace list of string-led pairs would be read as an
  // object.
  const struct {
    json answer;
    std::string place;
    std::string rank;
    std::string friendsRank;  // empty: the invite button instead
  } CASES[] = {
      {{{"ranks", {{"geo", json::array({{{"rank", 4}, {"geo", {{"title", "Lyon"}}}}})}, {"friends", {{"rank", 2}}}}}},
       "Lyon", "4", "2"},
      {{{"ranks", {{"geo", json::array()}, {"friends", {{"rank", 3}}}}}}, "worldwide", "--", "3"},
      {{{"ranks", {{"geo", json::array()}}}}, "worldwide", "--", ""},
      // Far down the board: its own rank, shortened, not a made-up number.
      {{{"ranks", {{"geo", json::array({{{"rank", 250000}, {"geo", {{"title", "worldwide"}}}}})}}}}, "worldwide", "250K", ""},
      {{{"ranks", {{"geo", json::array({{{"rank", 12}}})}, {"friends", {{"rank", "x"}}}}}}, "worldwide", "12", ""},
  };
  for (const auto& c : CASES) {
    // Leaving first makes the next opening a new visit, which asks for the ranks again and forgets
    // the previous answer.
    go(game::MainScene::NAME);
    calls.clear();
    auto& hub = openHub();
    ASSERT_EQ(calls, std::vector<std::string>{"getRanks:global.2.4"});
    EXPECT_EQ(hub.inviteButton(), nullptr);  // nothing before the answer
    rankAnswer(c.answer);
    EXPECT_EQ(hub.placeText(), c.place) << c.answer.dump();
    EXPECT_EQ(hub.rankText(), c.rank) << c.answer.dump();
    EXPECT_EQ(hub.friendsRankText(), c.friendsRank) << c.answer.dump();
    // The friends rank and the invite button exclude each other: exactly one is there after an
    // answer.
    EXPECT_EQ(hub.inviteButton() != nullptr, c.friendsRank.empty()) << c.answer.dump();
  }
}

TEST_F(platformScene, theInviteButtonOpensTheFriendsPage) {
  auto& hub = openHub();
  rankAnswer({{"ranks", {{"geo", json::array()}}}});
  ASSERT_NE(hub.inviteButton(), nullptr);
  tap(PlatformScene::INVITE_BUTTON.x, PlatformScene::INVITE_BUTTON.y);
  EXPECT_EQ(calls.back(), "openInviteFriend");
  EXPECT_EQ(shown(), PlatformScene::NAME);
}

TEST_F(platformScene, theInviteButtonsTextFitsItsBar) {
  auto& hub = openHub();
  rankAnswer({{"ranks", {{"geo", json::array()}}}});
  const auto* button = dynamic_cast<const engine::Group*>(hub.inviteButton());
  ASSERT_NE(button, nullptr);
  const engine::Image* bar = nullptr;
  const engine::Text* label = nullptr;
  // The bar and the label are found by their type among the children, so the test does not depend
  // on their order.
  for (std::size_t i = 0; i < button->numChildren(); ++i) {
    if (const auto* image = dynamic_cast<const engine::Image*>(&button->child(i))) bar = image;
    if (const auto* text = dynamic_cast<const engine::Text*>(&button->child(i))) label = text;
  }
  ASSERT_TRUE(bar && label);
  EXPECT_EQ(label->text(), "Invite Friends");
  // The drawn width is the text's own width times its scale; it must leave more than 6 units of
  // the bar free.
  EXPECT_LT(label->width() * label->xScale(), bar->width() - 6);
}

TEST_F(platformScene, anAnswerWithoutRanksOrAfterTheHubWasLeftChangesNothing) {
  testing_support::LogCapture log;
  auto& hub = openHub();
  rankAnswer({{"something", 1}});
  EXPECT_EQ(hub.rankText(), "");
  EXPECT_EQ(log.countContaining("without ranks"), 1u);
  // Keeps a copy of the callback, so that the answer can still be delivered once the screen has
  // changed.
  const auto late = rankAnswer;
  go(game::MainScene::NAME);
  late({{"ranks", {{"geo", json::array()}}}});  // a real plug-in would drop it; the hub must too
  EXPECT_EQ(hub.inviteButton(), nullptr);
}

TEST_F(platformScene, aTouchRunsTheZoneItBeganIn) {
  // Each row slides from one point to another. Where the two lie in different zones, the expected
  // screen belongs to the first. A given back target applies to both the back and the main zone;
  // without one they lead to the level selection of the rankings and of the game.
  const struct {
    engine::Point from;
    engine::Point to;
    std::string back;
    std::string expected;
  } CASES[] = {
      {game::TouchZones::BACK, game::TouchZones::MAIN, "", game::RankingLevelSelectScene::NAME},
      {game::TouchZones::BACK, game::TouchZones::BACK, game::WorldSelectionScene::NAME, game::WorldSelectionScene::NAME},
      {game::TouchZones::MAIN, game::TouchZones::BACK, "", game::LevelSelectionScene::NAME},
      {game::TouchZones::MAIN, game::TouchZones::MAIN, game::MainScene::NAME, game::MainScene::NAME},
      {{160, 100}, {160, 100}, "", game::RankingScene::NAME},
      {{160, 152}, {160, 152}, "", game::RankingScene::NAME},  // the overlap is my score's
      {{160, 200}, game::TouchZones::BACK, "", game::RankingScene::NAME},
      {{160, 300}, game::TouchZones::BACK, "", PlatformScene::NAME},  // began outside every zone
  };
  for (const auto& c : CASES) {
    go(game::MainScene::NAME);
    openHub(c.back);
    slide(c.from, c.to);
    wait(500);
    EXPECT_EQ(shown(), c.expected) << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
  }
}

TEST_F(platformScene, myScoreAndFriendsOpenTheBoardWithOrWithoutTheFriendsFilter) {
  for (const bool friends : {false, true}) {
    go(game::MainScene::NAME);
    openHub(game::WorldSelectionScene::NAME);
    // Drops whatever opening the hub requested, so that the first entry below is the board's own
    // request.
    service->requests.clear();
    // A tap at height 100 falls in the my-score zone and one at 200 in the friends zone; the rest
    // of the path is the same.
    tap(160, friends ? 200 : 100);
    wait(300);
    ASSERT_EQ(shown(), game::RankingScene::NAME);
    ASSERT_EQ(service->requests.size(), 1u);
    EXPECT_EQ(service->requests[0].path, "/leaderboards/global.2.4");
    EXPECT_EQ(service->requests[0].params["friendsOnly"], friends ? "true" : "false");
    tap(game::TouchZones::BACK.x, game::TouchZones::BACK.y);
    wait(300);
    ASSERT_EQ(shown(), PlatformScene::NAME);  // back to the hub, which still goes back to its opener
    tap(game::TouchZones::BACK.x, game::TouchZones::BACK.y);
    wait(300);
    // The hub was reopened from the board in between, so reaching the world selection shows that
    // its first back target was not overwritten.
    EXPECT_EQ(shown(), game::WorldSelectionScene::NAME);
  }
}

TEST_F(platformScene, theBackKeyGoesBack) {
  openHub(game::MainScene::NAME);
  app.input().key("back", true);
  app.input().key("back", false);
  wait(300);
  EXPECT_EQ(shown(), game::MainScene::NAME);
}

}  // namespace

namespace {

using nlohmann::json;

class platformWayIn : public testing_support::RankingFixture {};

TEST_F(platformWayIn, theWorldScreensRankBoxOpensTheHubOfTheGlobalBoardAndBackReturns) {
  go(game::WorldSelectionScene::NAME);
  // Calls the service directly, as the entry point, so no button position matters here.
  game::nativeScreenServices(context).showLeaderboard("global");
  wait(300);
  ASSERT_EQ(shown(), game::PlatformScene::NAME);
  EXPECT_EQ(scene<game::PlatformScene>(game::PlatformScene::NAME)->leaderboard(), "global");
  tap(game::TouchZones::BACK.x, game::TouchZones::BACK.y);
  wait(300);
  EXPECT_EQ(shown(), game::WorldSelectionScene::NAME);
}

TEST_F(platformWayIn, theTitlesLeaderboardButtonOpensTheHubOfTheGlobalBoardAndBackReturns) {
  // The native services have to be in place, and the network on, before the title is entered,
  // since an offline button would ignore the tap.
  services = game::nativeScreenServices(context);
  context.nativeLibraries.networkState = true;
  go(game::MainScene::NAME);
  wait(200);
  tap(120, 440);
  wait(300);
  ASSERT_EQ(shown(), game::PlatformScene::NAME);
  EXPECT_EQ(scene<game::PlatformScene>(game::PlatformScene::NAME)->leaderboard(), "global");
  tap(game::TouchZones::BACK.x, game::TouchZones::BACK.y);
  wait(300);
  EXPECT_EQ(shown(), game::MainScene::NAME);
}

// Two equal requests are sent so that one can be answered well and the other with an error. Only
// the inner response of the first reaches the callback, without its isError wrapper; the error
// never calls it, so answers holds one entry.
TEST_F(platformWayIn, theRanksAreAskedOfThePlugInAndOnlyAnAnswerWithoutErrorIsPassedOn) {
  std::vector<json> answers;
  engine::Owner screen;
  const auto services = game::nativeScreenServices(context);
  for (int i = 0; i < 2; ++i) {
    services.getRanksForLeaderboard("global.1.2", screen.ownerId(), [&](const json& a) { answers.push_back(a); });
  }
  ASSERT_EQ(service->requests.size(), 2u);
  EXPECT_EQ(service->requests[0].path, "/scores/global.1.2/ranks");
  // Again the outer parentheses protect the commas inside the braces from the macro.
  EXPECT_EQ(service->requests[0].params,
            (json{{"locationMode", "worldwide"}, {"addGeo", true}, {"addFriends", true}, {"bestScoreOnly", true},
                  {"sameRankScoreEq", true}}));
  const json ranks = {{"ranks", {{"geo", json::array()}}}};
  service->answer(0, {{"isError", false}, {"response", ranks}});
  service->answer(1, {{"isError", true}});
  EXPECT_EQ(answers, std::vector<json>{ranks});
}

}  // namespace
