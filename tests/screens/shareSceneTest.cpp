#include "screens/shareScene.hpp"

#include "online/nativeHelper.hpp"
#include "screenFixture.hpp"
#include "support/logCapture.hpp"

#include "engine/display/text.hpp"

namespace {

using game::ShareScene;

constexpr const char* OPENER = "opener";

// The screen that opens the share screen, and hears how it comes back.
class OpenerScene : public engine::Scene {
 public:
  // Writes into the test's own list, so what was heard can still be read when the scene itself is
  // gone.
  explicit OpenerScene(std::vector<std::string>& heard) : heard(heard) {}
  void enterScene(const engine::Event& params) override {
    heard.push_back(params.getBool("fromShare") ? "back fromShare" : "entered");
  }

 private:
  std::vector<std::string>& heard;
};

class shareScene : public testing_support::ScreenFixture {
 protected:
  // The share page's address ends in "u=" because the share link is put after it. The page opener
  // is replaced so that addresses are collected and no browser starts.
  shareScene() {
    app.scenes().registerScene(ShareScene::NAME, [this] { return std::make_unique<ShareScene>(context); });
    app.scenes().registerScene(OPENER, [this] { return std::make_unique<OpenerScene>(heard); });
    auto& settings = context.gameConfiguration.settings;
    settings.sharePage = "https://social.example/share?u=";
    settings.shareLink = "https://quorzel.example/get?from=app&v=1";
    settings.facebookStudioUrl = "https://social.example/quorzel";
    settings.twitterStudioUrl = "https://micro.example/quorzel";
    context.nativeHelper.openPage = [this](std::string_view url) {
      opened.emplace_back(url);
      return true;
    };
  }
  ShareScene& open() {
    go(OPENER);
    // The screen slides in for 300 ms, so the wait of 320 lets it arrive before a test taps on it.
    engine::SceneChange change{engine::SceneEffect::FROM_BOTTOM, 300, {}};
    change.params.set("callback", engine::EventValue(std::function<void()>([this] { ++callbacks; })));
    app.scenes().gotoScene(ShareScene::NAME, std::move(change));
    wait(320);
    return *scene<ShareScene>(ShareScene::NAME);
  }
  // Drops the built screen, so that the next open() builds it again from what was saved. Call it
  // after another scene has been shown.
  void purge() { app.scenes().purgeScene(ShareScene::NAME); }
  // Looks through worlds 1 and 2 only, 50 levels, so a level opened further on would not be
  // counted.
  std::vector<std::string> unlockedLevels() {
    std::vector<std::string> levels;
    for (int world = 1; world <= 2; ++world) {
      for (int level = 1; level <= 25; ++level) {
        const std::string id = std::to_string(world) + "-" + std::to_string(level);
        if (context.databaseHelper.isLevelUnlocked(id)) levels.push_back(id);
      }
    }
    return levels;
  }
  static constexpr engine::Point SHARE{160, 166}, FACEBOOK{160, 342}, TWITTER{160, 412};

  std::vector<std::string> heard;
  std::vector<std::string> opened;
  int callbacks = 0;
};

TEST_F(shareScene, aShareOpensTenLevelsOnceAndTheSharePageEveryTime) {
  ShareScene& screen = open();
  EXPECT_EQ(screen.previousScene(), OPENER);
  ASSERT_NE(screen.rewardText(1), nullptr);
  ASSERT_NE(screen.rewardText(2), nullptr);
  ASSERT_NE(screen.rewardText(3), nullptr);
  tap(SHARE.x, SHARE.y);
  EXPECT_EQ(unlockedLevels().size(), 11u) << "1-1 and the ten after it";
  EXPECT_TRUE(context.databaseHelper.isLevelUnlocked("1-11"));
  // Texts 1 and 2 belong to the share reward and go together; text 3 belongs to the follow buttons
  // and stays.
  EXPECT_EQ(screen.rewardText(1), nullptr);
  EXPECT_EQ(screen.rewardText(2), nullptr);
  EXPECT_NE(screen.rewardText(3), nullptr);
  // The link is percent-encoded whole, with & as %26 and = as %3D. Left as it is, its "&v=1" would
  // be read as a parameter of the share page.
  const std::string page = "https://social.example/share?u=https%3A%2F%2Fquorzel.example%2Fget%3Ffrom%3Dapp%26v%3D1";
  EXPECT_EQ(opened, std::vector<std::string>{page});

  tap(SHARE.x, SHARE.y);
  EXPECT_EQ(unlockedLevels().size(), 11u) << "the reward is given once";
  EXPECT_EQ(opened, (std::vector<std::string>{page, page}));

  app.scenes().gotoScene(OPENER);
  wait(100);
  // Without the purge the old screen could be shown again, and the missing texts would not prove
  // that the reward was saved.
  purge();
  ShareScene& again = open();
  EXPECT_EQ(again.rewardText(1), nullptr) << "a given reward is no longer offered";
  EXPECT_EQ(again.rewardText(2), nullptr);
  EXPECT_NE(again.rewardText(3), nullptr);
}

// The reward texts finish the titles' sentences: one space after the title, not a gap.
TEST_F(shareScene, eachRewardTextGoesOnOneSpaceAfterItsTitle) {
  ShareScene& screen = open();
  const auto titleNamed = [&](std::string_view words) -> const engine::DisplayObject* {
    for (std::size_t i = 0; i < screen.view().numChildren(); ++i) {
      const auto* text = dynamic_cast<const engine::Text*>(&screen.view().child(i));
      if (text && text->text() == words) return text;
    }
    return nullptr;
  };
  const struct {
    const char* title;
    int slot;
  } sentences[] = {{"Share this game", 1}, {"Follow us", 3}};
  for (const auto& sentence : sentences) {
    const auto* title = titleNamed(sentence.title);
    ASSERT_NE(title, nullptr) << sentence.title;
    ASSERT_NE(screen.rewardText(sentence.slot), nullptr) << sentence.title;
    const auto& titleText = dynamic_cast<const engine::Text&>(*title);
    const float gap = screen.rewardText(sentence.slot)->contentBounds().xMin - title->contentBounds().xMax;
    EXPECT_GT(gap, 0) << sentence.title;
    EXPECT_LT(gap, titleText.fontSize() / 2) << sentence.title;
  }
}

TEST_F(shareScene, eitherFollowButtonGivesTheFiveLevelsOnceAndOpensItsPage) {
  // Opening 1-24 and 1-25 leaves a gap from 1-2 on. The five levels are counted from the last open
  // one, so they are 2-1 to 2-5 and the gap stays.
  context.databaseHelper.unlockLevel("1-24");
  context.databaseHelper.unlockLevel("1-25");
  ShareScene& screen = open();
  tap(FACEBOOK.x, FACEBOOK.y);
  EXPECT_EQ(screen.rewardText(3), nullptr);
  EXPECT_NE(screen.rewardText(1), nullptr) << "the share reward is another one";
  tap(TWITTER.x, TWITTER.y);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://social.example/quorzel", "https://micro.example/quorzel"}));
  EXPECT_TRUE(context.databaseHelper.hasUnlockedLevels(5));
  for (const char* id : {"2-1", "2-2", "2-3", "2-4", "2-5"}) {
    EXPECT_TRUE(context.databaseHelper.isLevelUnlocked(id)) << id << ": the reward crosses into the next world";
  }
  EXPECT_FALSE(context.databaseHelper.isLevelUnlocked("2-6")) << "five levels, once";
}

TEST_F(shareScene, anAddressNotConfiguredOpensNothingButTheRewardStands) {
  context.gameConfiguration.settings.twitterStudioUrl.clear();
  context.gameConfiguration.settings.sharePage.clear();
  open();
  // Starts after the screen is open, so only the two taps can add lines.
  testing_support::LogCapture log;
  tap(TWITTER.x, TWITTER.y);
  tap(SHARE.x, SHARE.y);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(log.captured().size(), 2u) << "one line each";
  EXPECT_TRUE(context.databaseHelper.hasUnlockedLevels(5));
  EXPECT_TRUE(context.databaseHelper.hasUnlockedLevels(10));
}

TEST_F(shareScene, theHeadersRightEndAndTheBackKeyReturnToTheOpener) {
  struct Case {
    const char* name;
    std::function<void()> press;
    bool returns;
  };
  // The two header taps at y 40 set the edge between x 200, which does nothing, and x 202, which
  // returns.
  const Case CASES[] = {
      {"header at x 202", [this] { tap(202, 40); }, true},
      {"header at x 200", [this] { tap(200, 40); }, false},
      {"header below y 48", [this] { tap(260, 44); }, true},
      {"back key", [this] {
         EXPECT_TRUE(app.input().key("back", true));
         EXPECT_TRUE(app.input().key("back", false));
       }, true},
      {"another key", [this] { EXPECT_FALSE(app.input().key("menu", true)); }, false},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    open();
    // Opening the screen made the opener note "entered", which would spoil the comparison below.
    heard.clear();
    callbacks = 0;
    c.press();
    wait(320);
    if (!c.returns) {
      EXPECT_EQ(app.scenes().currentSceneName(), ShareScene::NAME);
      EXPECT_EQ(callbacks, 0);
      // The screen is still up in this case, so the test leaves it by hand before purging it for
      // the next one.
      app.scenes().gotoScene(OPENER);
      wait(50);
      purge();
      continue;
    }
    EXPECT_EQ(app.scenes().currentSceneName(), OPENER);
    EXPECT_EQ(heard, std::vector<std::string>{"back fromShare"});
    EXPECT_EQ(callbacks, 1) << "the opener's callback runs once, when the screen is left";
    EXPECT_FALSE(app.input().key("back", true)) << "the share screen no longer listens";
    purge();
  }
}

// The back key is taken at once but returns only after a delay. If that delay outlived the visit,
// it would pull the player from the other screen to the opener, and heard would have an entry.
TEST_F(shareScene, aBackKeyDelayEndsWithTheVisit) {
  open();
  heard.clear();
  EXPECT_TRUE(app.input().key("back", true));
  EXPECT_TRUE(app.input().key("back", false));
  std::vector<std::string> heardElsewhere;
  app.scenes().registerScene("elsewhere", [&] { return std::make_unique<OpenerScene>(heardElsewhere); });
  app.scenes().gotoScene("elsewhere");  // left another way before the delay ran out
  wait(320);
  EXPECT_EQ(app.scenes().currentSceneName(), "elsewhere");
  EXPECT_TRUE(heard.empty());
}

TEST_F(shareScene, theTitleScreensShareButtonOpensItAndItIsPurgedAfterwards) {
  go(game::MainScene::NAME);
  tap(270, 440);
  wait(320);
  ASSERT_EQ(app.scenes().currentSceneName(), ShareScene::NAME);
  tap(300, 20);
  wait(320);
  EXPECT_EQ(app.scenes().currentSceneName(), game::MainScene::NAME);
  // The purge comes some time after the title is back, hence the second wait. The scene can still
  // be looked up then; only its view is gone.
  wait(150);
  EXPECT_FALSE(scene<ShareScene>(ShareScene::NAME)->hasView()) << "built afresh on the next visit";
}

}  // namespace
