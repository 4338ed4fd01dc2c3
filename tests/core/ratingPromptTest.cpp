/*
 * Checks when the rating box appears and what each answer leads to. Setup swaps in a responder
 * that records every alert and answers with the fixture's answer, and a counter in place of
 * opening the store. The tests write star totals to storage, call prompt and read these records
 * together with the saved marks.
 */
#include "core/context.hpp"

#include "support/tempFolder.hpp"

#include <gtest/gtest.h>

namespace {

class ratingPrompt : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(context.openStorage(folder.path()));
    context.alerts.setResponder([this](const engine::system::Alert& alert) {
      shown.push_back(alert);
      return answer;
    });
    context.ratingPrompt.setOpenStoreRating([this] { ++storeOpened; });
  }

  // Stars spread over levels of 3 stars at most.
  void setStars(int total) {
    // Old entries go first, or a smaller total would keep stars of an earlier one.
    context.keyValueStorage.deleteMatching("level-nbStar-%");
    for (int level = 1; total > 0; ++level) {
      const int stars = std::min(3, total);
      // A world holds 25 levels, so level 26 becomes level 1 of world 2. A total of 17 gives five
      // levels of 3 stars and one of 2.
      context.keyValueStorage.addData("level-nbStar-" + game::makeLevelId(1 + (level - 1) / 25, 1 + (level - 1) % 25), stars);
      total -= stars;
    }
  }

  void prompt() {
    context.ratingPrompt.showRateUsDialogIfRequired();
    app.advance(1);
  }

  testing_support::TempFolder folder;
  engine::App app;
  game::Context context{app};
  std::vector<engine::system::Alert> shown;
  int answer = 2;
  int storeOpened = 0;
};

TEST_F(ratingPrompt, oncePerThresholdReached) {
  // One star short of the first threshold, 18.
  setStars(17);
  prompt();
  EXPECT_TRUE(shown.empty());

  // 40 passes both 18 and 36, yet only one box is shown and both thresholds are marked.
  setStars(40);
  prompt();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "Help us !");
  EXPECT_EQ(shown[0].message, "Enjoy this game? Please rate us!");
  EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"Sure !", "I'm too busy now", "Sorry, no"}));
  EXPECT_TRUE(context.databaseHelper.hasShownRatingBox(18));
  EXPECT_TRUE(context.databaseHelper.hasShownRatingBox(36));
  EXPECT_FALSE(context.databaseHelper.isRatingMuted());  // "too busy"

  prompt();
  EXPECT_EQ(shown.size(), 1u);
  setStars(54);
  prompt();
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_EQ(storeOpened, 0);
}

TEST_F(ratingPrompt, answersThatMuteForGood) {
  struct Case {
    int button;
    bool muted;
    int storeOpened;
  };
  const Case cases[] = {{1, true, 1}, {2, false, 0}, {3, true, 0}};
  for (const auto& c : cases) {
    // Without clearing the mute and the shown marks, the 18 stars would prompt in the first case
    // only.
    context.keyValueStorage.deleteKey("isRatingMuted");
    context.keyValueStorage.deleteMatching("has-shown-rating-%");
    storeOpened = 0;
    answer = c.button;
    setStars(18);
    prompt();
    EXPECT_EQ(context.databaseHelper.isRatingMuted(), c.muted) << c.button;
    EXPECT_EQ(storeOpened, c.storeOpened) << c.button;
  }
  const auto before = shown.size();
  setStars(270);
  prompt();  // muted by the last case
  EXPECT_EQ(shown.size(), before);
}

}  // namespace
