#include "screens/rankingScene.hpp"

#include "engine/display/shapes.hpp"
#include "plugins/nativeLibraries.hpp"
#include "screenFixture.hpp"
#include "screens/rankingPage.hpp"
#include "screens/screenServices.hpp"
#include "support/logCapture.hpp"

#include <nlohmann/json.hpp>

namespace {

using game::RankingScene;
using nlohmann::json;

// Holds each request until the test answers it; answers reach only living owners, as the
// desktop plug-in does.
class HeldScoreService : public game::ScoreServicePlugin {
 public:
  struct Request {
    std::string path;
    json params;
    engine::OwnerId owner;
    game::PluginCallback callback;
  };
  int api(std::string_view, std::string_view path, const json& params, engine::OwnerId owner,
          game::PluginCallback callback) override {
    requests.push_back({std::string(path), params, owner, std::move(callback)});
    return 0;
  }
  void answer(std::size_t index, const json& result) {
    auto& request = requests.at(index);
    if (engine::Owner::isAlive(request.owner)) request.callback(result);
  }
  std::vector<Request> requests;
};

json row(int rank, const std::string& name, bool me = false) {
  return {{"rank", rank}, {"score", {{"score", 1000 - rank}}}, {"player", {{"nickName", name}, {"avatarUrl", ""}, {"me", me}}}};
}

json page(int firstRank, int count, const std::optional<std::string>& next = std::nullopt) {
  json rows = json::array();
  for (int i = 0; i < count; ++i) rows.push_back(row(firstRank + i, "player" + std::to_string(firstRank + i)));
  json answer = {{"isError", false}, {"leaderboard", rows}};
  if (next) answer["next"] = *next;
  return answer;
}

class rankingScene : public testing_support::ScreenFixture {
 protected:
  rankingScene() {
    auto held = std::make_unique<HeldScoreService>();
    service = held.get();
    context.nativeLibraries.scoreflex = std::move(held);
    app.scenes().registerScene(RankingScene::NAME, [this] { return std::make_unique<RankingScene>(context); });
  }
  RankingScene& open() {
    engine::SceneChange change;
    change.params.set("leaderboardId", "1-3");
    app.scenes().gotoScene(RankingScene::NAME, std::move(change));
    app.advance(1);
    return *scene<RankingScene>(RankingScene::NAME);
  }
  void pullPastBottom(RankingScene& shown) { shown.list()->dispatchEvent(engine::Event("scrollDown")); }
  HeldScoreService* service = nullptr;
};

TEST_F(rankingScene, asksForTheBoardThenPagesOnWithTheCursor) {
  auto& shown = open();
  ASSERT_EQ(service->requests.size(), 1u);
  EXPECT_EQ(service->requests[0].path, "/leaderboards/1-3");
  EXPECT_EQ(service->requests[0].params["focus"], "top");
  auto first = page(1, 20, "cursor-20");
  first["me"] = row(57, "myself", true);
  service->answer(0, first);
  EXPECT_EQ(shown.list()->nbRows(), 20);
  EXPECT_EQ(shown.list()->row(1)->category, "first");
  EXPECT_TRUE(shown.list()->bottomStackables().contains("me"));  // the player's row, far below, sticks

  pullPastBottom(shown);
  ASSERT_EQ(service->requests.size(), 2u);
  EXPECT_EQ(service->requests[1].params["next"], "cursor-20");
  service->answer(1, page(21, 20));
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
      placeholders += spot && spot->width() == 28 && spot->x() == 14;
    }
    EXPECT_EQ(placeholders, 1) << i;
  }
}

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
  shown.toMode("top");
  service->answer(1, {{"isError", false}, {"leaderboard", json::array()}});
  EXPECT_EQ(shown.list()->nbRows(), 0);
  pullPastBottom(shown);  // no cursor: no request
  EXPECT_EQ(service->requests.size(), 2u);
}

TEST_F(rankingScene, theOnlineButtonOpensTheBoardAndBackReturnsToItsScreen) {
  go(game::MainScene::NAME);
  game::nativeScreenServices(context).showLeaderboard("global");
  wait(RankingScene::OPEN_FADE_MS + 50);
  EXPECT_EQ(app.scenes().currentSceneName(), RankingScene::NAME);
  ASSERT_EQ(service->requests.size(), 1u);
  EXPECT_EQ(service->requests[0].path, "/leaderboards/global");
  tap(RankingScene::BACK_ZONE.x, RankingScene::BACK_ZONE.y);
  wait(400);
  EXPECT_EQ(app.scenes().currentSceneName(), game::MainScene::NAME);
}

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
    if (!safe) continue;
    EXPECT_EQ((*safe)["player"]["nickName"], c.nickName) << c.row.dump();
    EXPECT_EQ((*safe)["player"]["avatarUrl"], c.avatarUrl) << c.row.dump();
  }
}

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
