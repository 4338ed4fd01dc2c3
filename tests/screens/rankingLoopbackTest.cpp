// The ranking hub and boards filled from the loopback score service over real sockets, through
// the desktop plug-in, as a player would see them with a filled board.
#include "core/context.hpp"
#include "online/scorePostQueue.hpp"
#include "plugins/desktopScoreService.hpp"
#include "scoreService/clientFixture.hpp"
#include "screens/platformScene.hpp"
#include "screens/rankingScene.hpp"
#include "screens/screenServices.hpp"

#include <gtest/gtest.h>

namespace {

using game::PlatformScene;
using game::RankingScene;

class RankingLoopbackTest : public testing_support::ScoreClientFixture {
 protected:
  RankingLoopbackTest() {
    context.openStorage(documents.path());
    context.nativeLibraries.scoreflex =
        std::make_unique<game::DesktopScoreService>(*client, queue, app.runtime(), [](const std::string&) { return true; });
    auto& scenes = app.scenes();
    // The services are made when the scene is built, not when it is registered, so they come from
    // a context that already holds the plug-in.
    scenes.registerScene(PlatformScene::NAME, [this] {
      return std::make_unique<PlatformScene>(context, game::nativeScreenServices(context));
    });
    scenes.registerScene(RankingScene::NAME, [this] {
      return std::make_unique<RankingScene>(context, game::nativeScreenServices(context));
    });
  }

  // Members are destroyed in reverse order, so the folder goes last, after the context that opened
  // its storage in it.
  testing_support::TempFolder documents;
  game::ScorePostQueue queue{*client, storage, app.timers()};  // outlives the plug-in in the context
  game::Context context{app};
};

TEST_F(RankingLoopbackTest, theHubAndTheFriendsBoardFillFromAFilledBoard) {
  service.seedPlayers("global", 300);
  engine::SceneChange change;
  change.params.set("leaderboardId", "global");
  app.scenes().gotoScene(PlatformScene::NAME, std::move(change));
  app.advance(1);
  auto* hub = dynamic_cast<PlatformScene*>(app.scenes().scene(PlatformScene::NAME));
  ASSERT_NE(hub, nullptr);
  // The answer comes over a socket and not within the call, so the test has to keep the game
  // running until the text is there.
  ASSERT_TRUE(runUntil([&] { return !hub->rankText().empty(); }));
  EXPECT_EQ(hub->placeText(), "worldwide");
  EXPECT_EQ(hub->rankText(), "151");  // halfway down, sharing no rank
  // Twelve friends and the player make thirteen, so rank 7 puts six friends above and six below.
  EXPECT_EQ(hub->friendsRankText(), "7");
  EXPECT_EQ(hub->inviteButton(), nullptr);

  hub->goFriendsScore();
  auto* board = dynamic_cast<RankingScene*>(app.scenes().scene(RankingScene::NAME));
  // The board may not exist yet, or may have no list, when the first check runs, so both pointers
  // are tested before the rows are counted.
  ASSERT_TRUE(runUntil([&] { return board && board->list() && board->list()->nbRows() > 0; }, 60));
  const auto* list = board->list();
  ASSERT_EQ(list->nbRows(), 13);  // twelve friends and the player, on one page
  EXPECT_EQ(list->row(7)->data["rank"], 7);
  EXPECT_EQ(list->row(7)->data["me"], true);
  EXPECT_EQ(list->row(1)->category, "first");
}

// Nothing is seeded, so the player has no rank on this board. The wait still ends, because the hub
// writes "--" in place of a number and that text is not empty. The invite button, absent when the
// player was ranked, is offered here.
TEST_F(RankingLoopbackTest, aBoardWithoutThePlayersScoreShowsWorldwideAndTheInviteButton) {
  engine::SceneChange change;
  change.params.set("leaderboardId", "global.1.4");
  app.scenes().gotoScene(PlatformScene::NAME, std::move(change));
  app.advance(1);
  auto* hub = dynamic_cast<PlatformScene*>(app.scenes().scene(PlatformScene::NAME));
  ASSERT_TRUE(runUntil([&] { return !hub->rankText().empty(); }));
  EXPECT_EQ(hub->placeText(), "worldwide");
  EXPECT_EQ(hub->rankText(), "--");
  EXPECT_NE(hub->inviteButton(), nullptr);
}

}  // namespace
