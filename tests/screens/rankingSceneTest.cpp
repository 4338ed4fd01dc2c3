#include "screens/rankingScene.hpp"

#include "engine/display/shapes.hpp"
#include "plugins/nativeLibraries.hpp"
#include "rankingFixture.hpp"
#include "screens/rankingPage.hpp"
#include "screens/screenServices.hpp"
#include "support/logCapture.hpp"

#include <nlohmann/json.hpp>

namespace {

using game::RankingScene;
using nlohmann::json;

// The score falls as the rank rises, so rank 3 carries 997 and the rows of a page are in a
// believable order. The avatar address is empty, so these rows name no picture to load.
json row(int rank, const std::string& name, bool me = false) {
  return {{"rank", rank}, {"score", {{"score", 1000 - rank}}}, {"player", {{"nickName", name}, {"avatarUrl", ""}, {"me", me}}}};
}

// Ranks run on from firstRank: page(21, 20) holds ranks 21 to 40. Without a cursor the "next" key
// is missing altogether, which marks the last page.
json page(int firstRank, int count, const std::optional<std::string>& next = std::nullopt) {
  json rows = json::array();
  for (int i = 0; i < count; ++i) rows.push_back(row(firstRank + i, "player" + std::to_string(firstRank + i)));
  json answer = {{"isError", false}, {"leaderboard", rows}};
  if (next) answer["next"] = *next;
  return answer;
}

// The open() declared here would hide the fixture's open(name, params), so the using declaration
// keeps both callable.
class rankingScene : public testing_support::RankingFixture {
 protected:
  using RankingFixture::open;
  RankingScene& open() {
    engine::SceneChange change;
    change.params.set("leaderboardId", "1-3");
    app.scenes().gotoScene(RankingScene::NAME, std::move(change));
    app.advance(1);
    return *scene<RankingScene>(RankingScene::NAME);
  }
  // Sends the list the event of a pull directly, without a finger. The request it causes is held
  // by the time this returns, so tests can count requests on the next line.
  void pullPastBottom(RankingScene& shown) { shown.list()->dispatchEvent(engine::Event("scrollDown")); }
};

TEST_F(rankingScene, asksForTheBoardThenPagesOnWithTheCursor) {
  auto& shown = open();
  ASSERT_EQ(service->requests.size(), 1u);
  EXPECT_EQ(service->requests[0].path, "/leaderboards/1-3");
  EXPECT_EQ(service->requests[0].params["focus"], "top");
  auto first = page(1, 20, "cursor-20");
  // The player's own row comes beside the page and not in it: rank 57 is outside the twenty rows,
  // so it must not add to the row count.
  first["me"] = row(57, "myself", true);
  service->answer(0, first);
  EXPECT_EQ(shown.list()->nbRows(), 20);
  EXPECT_EQ(shown.list()->row(1)->category, "first");
  EXPECT_TRUE(shown.list()->bottomStackables().contains("me"));  // the player's row, far below, sticks

  pullPastBottom(shown);
  ASSERT_EQ(service->requests.size(), 2u);
  EXPECT_EQ(service->requests[1].params["next"], "cursor-20");
  service->answer(1, page(21, 20));
  // The second page is added to the first, 20 + 20, so row 21 holds rank 21.
  EXPECT_EQ(shown.list()->nbRows(), 40);
  EXPECT_EQ(shown.list()->row(21)->data["rank"], 21);

  pullPastBottom(shown);  // the last page gave no cursor
  EXPECT_EQ(service->requests.size(), 2u);
}

TEST_F(rankingScene, everyRowShowsAPlaceholderWhereItsAvatarGoes) {
  auto& shown = open();
  service->answer(0, page(1, 3));
  for (int i = 1; i <= 3; ++i) {
    const auto* view = shown.list()->row(i)->view.get();
    ASSERT_NE(view, nullptr) << i;
    int placeholders = 0;
    for (std::size_t c = 0; c < view->numChildren(); ++c) {
      const auto* spot = dynamic_cast<const engine::Rect*>(&view->child(c));
      // A match adds one, so the sum is the number of 28 wide squares at x 14. Exactly one is
      // wanted: zero means a bare spot, two a placeholder drawn twice.
      placeholders += spot && spot->width() == 28 && spot->x() == 14;
    }
    EXPECT_EQ(placeholders, 1) << i;
  }
}

// Requests stay in the service after they are answered, so index 1 names the first visit's page
// throughout. It is answered twice, once with the title showing and once with a new list waiting,
// and neither may add a row.
TEST_F(rankingScene, aPageAnsweredAfterTheScreenWasLeftIsDropped) {
  auto& shown = open();
  service->answer(0, page(1, 20, "cursor-20"));
  pullPastBottom(shown);
  ASSERT_EQ(service->requests.size(), 2u);
  go(game::MainScene::NAME);
  service->answer(1, page(21, 20));  // late: nothing to fill, nothing breaks

  auto& again = open();
  ASSERT_EQ(service->requests.size(), 3u);
  service->answer(1, page(21, 20));  // an answer of the earlier visit never reaches the new list
  EXPECT_EQ(again.list()->nbRows(), 0);
  service->answer(2, page(1, 5));
  EXPECT_EQ(again.list()->nbRows(), 5);
  EXPECT_EQ(again.view().numChildren(), 1u);  // the first visit's list and picture are gone
}

TEST_F(rankingScene, aFailedOrEmptyBoardShowsNoRowsAndSaysSoOnce) {
  testing_support::LogCapture log;
  auto& shown = open();
  service->answer(0, {{"isError", true}});
  EXPECT_EQ(shown.list()->nbRows(), 0);
  EXPECT_EQ(log.countContaining("could not be fetched"), 1u);
  EXPECT_EQ(shown.noticeText(), "The ranking could not be fetched.");
  // Changing the focus clears the notice at once, before any answer, and sends request 1.
  shown.toMode("top");
  EXPECT_EQ(shown.noticeText(), "");
  service->answer(1, {{"isError", false}, {"leaderboard", json::array()}});
  EXPECT_EQ(shown.list()->nbRows(), 0);
  EXPECT_EQ(shown.noticeText(), "No scores on this board yet.");
  EXPECT_EQ(log.countContaining("no scores yet"), 1u);
  pullPastBottom(shown);  // no cursor: no request
  // The count also keeps the indices right: had the pull sent a request, the answer to index 2
  // below would go to the wrong one.
  EXPECT_EQ(service->requests.size(), 2u);
  shown.toMode("me");
  service->answer(2, page(1, 3));
  EXPECT_EQ(shown.noticeText(), "");
}

TEST_F(rankingScene, aPageThatAnswersNothingKeepsTheRowsAndTakesTheLoadingRowAway) {
  testing_support::LogCapture log;
  auto& shown = open();
  service->answer(0, page(1, 20, "cursor-20"));
  pullPastBottom(shown);
  // An index of zero or more means the loading row is in the list, and -1 means there is none. It
  // has to go after a failure as well, or the list would seem to load for ever.
  EXPECT_GE(shown.list()->loadingRowIdx(), 0);
  service->answer(1, {{"isError", true}});
  EXPECT_EQ(shown.list()->loadingRowIdx(), -1);
  EXPECT_EQ(shown.list()->nbRows(), 20);
  EXPECT_EQ(log.countContaining("a page of the leaderboard"), 1u);
  pullPastBottom(shown);  // the cursor is kept: the player can pull again
  ASSERT_EQ(service->requests.size(), 3u);
  EXPECT_EQ(service->requests[2].params["next"], "cursor-20");
}

// Request 1 is answered before request 0. If the late answer were taken, the list would show 20 or
// 25 rows; five rows from rank 40 prove that it was dropped.
TEST_F(rankingScene, onlyTheLatestFocusFillsTheList) {
  auto& shown = open();
  shown.toMode("me");
  service->answer(1, page(40, 5));
  service->answer(0, page(1, 20));  // the earlier focus's answer, late
  EXPECT_EQ(shown.list()->nbRows(), 5);
  EXPECT_EQ(shown.list()->row(1)->data["rank"], 40);
}

// The flag goes in as a boolean and is sent as the text "true". Both the first request and the one
// with the cursor must carry it, or other players would show up from the second page on.
TEST_F(rankingScene, aFriendsBoardStaysFriendsOnlyWhenPaged) {
  engine::Event params;
  params.set("leaderboardId", "global").set("isFriends", true);
  open(RankingScene::NAME, params);
  auto& shown = *scene<RankingScene>(RankingScene::NAME);
  service->answer(0, page(1, 20, "cursor-20"));
  pullPastBottom(shown);
  ASSERT_EQ(service->requests.size(), 2u);
  for (const auto& request : service->requests) EXPECT_EQ(request.params["friendsOnly"], "true");
}

TEST_F(rankingScene, theBottomZonesLeadToTheHubTheOpenerAndTheSettings) {
  const struct {
    engine::Point zone;
    bool logged;
    std::string back;
    std::string expectedScene;
    std::vector<std::string> expectedCalls;
  } CASES[] = {
      {game::TouchZones::BACK, false, "", game::PlatformScene::NAME, {"getRanks:global.1.3"}},
      {game::TouchZones::BACK, false, game::WorldSelectionScene::NAME, game::PlatformScene::NAME, {"getRanks:global.1.3"}},
      {game::TouchZones::MAIN, false, game::WorldSelectionScene::NAME, game::WorldSelectionScene::NAME, {"getRanks:global"}},
      {game::TouchZones::MAIN, false, "", game::LevelSelectionScene::NAME, {}},
      {game::TouchZones::SETTINGS, true, "", game::OnlineSettingsScene::NAME, {}},
      {game::TouchZones::SETTINGS, false, "", game::OnlineSettingsScene::NAME, {"login"}},
  };
  for (const auto& c : CASES) {
    go(game::MainScene::NAME);
    logged = c.logged;
    engine::Event params;
    params.set("leaderboardId", "global.1.3");
    if (!c.back.empty()) params.set("back", c.back);
    open(RankingScene::NAME, params);
    calls.clear();
    tap(c.zone.x, c.zone.y);
    wait(400);
    EXPECT_EQ(shown(), c.expectedScene) << c.zone.x << " " << c.back;
    EXPECT_EQ(calls, c.expectedCalls) << c.zone.x;
    if (auto* hub = scene<game::PlatformScene>(game::PlatformScene::NAME); hub && shown() == game::PlatformScene::NAME) {
      EXPECT_EQ(hub->leaderboard(), "global.1.3");  // the hub of the same board
    }
  }
}

// A row is kept only when its rank is a whole number from 1 up: "7" as text, 0 and 2.5 are all
// dropped. Other faults are mended, so a nickname that is missing, empty or not text becomes "--",
// and an avatar address that is missing or not text becomes empty.
TEST(rankingRow, keepsRowsWithAWholeRankAndFillsWhatIsMissing) {
  const struct {
    json row;
    bool kept;
    std::string nickName;
    std::string avatarUrl;
  } CASES[] = {
      {row(3, "ann"), true, "ann", ""},
      {{{"rank", 4}, {"score", {{"score", 10}}}}, true, "--", ""},
      {{{"rank", 5}, {"player", {{"nickName", 7}, {"avatarUrl", json::array()}}}}, true, "--", ""},
      {{{"rank", 6}, {"player", {{"nickName", ""}, {"avatarUrl", "http://x/a.png"}}}}, true, "--", "http://x/a.png"},
      {{{"rank", "7"}}, false, "", ""},
      {{{"rank", 0}}, false, "", ""},
      {{{"rank", 2.5}}, false, "", ""},
      {{{"player", {{"nickName", "no rank"}}}}, false, "", ""},
      {json::array({1, 2}), false, "", ""},
  };
  for (const auto& c : CASES) {
    const auto safe = game::rankingRow(c.row);
    ASSERT_EQ(safe.has_value(), c.kept) << c.row.dump();
    // A dropped row is an empty optional and must not be read.
    if (!safe) continue;
    EXPECT_EQ((*safe)["player"]["nickName"], c.nickName) << c.row.dump();
    EXPECT_EQ((*safe)["player"]["avatarUrl"], c.avatarUrl) << c.row.dump();
  }
}

// Three good rows and one with a rank of "bad" give three rows and one dropped. The odd answers
// are null, an array, and objects whose list is text or an object; each must read as empty without
// throwing.
TEST(rankingPage, countsDroppedRowsAndReadsNoRowsFromAnAnswerWithoutAList) {
  json answer = page(1, 3);
  answer["leaderboard"].push_back({{"rank", "bad"}});
  const auto mixed = game::firstRankingPage(answer, "top");
  EXPECT_EQ(mixed.rows.size(), 3u);
  EXPECT_EQ(mixed.dropped, 1);
  for (const json& odd : {json(), json::array(), json{{"leaderboard", "rows"}}, json{{"leaderboard", json::object()}}}) {
    const auto none = game::firstRankingPage(odd, "top");
    EXPECT_TRUE(none.rows.empty()) << odd.dump();
    EXPECT_TRUE(none.sticky.empty()) << odd.dump();
  }
}

}  // namespace
