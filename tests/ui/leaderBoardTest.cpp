/*
 * Checks the score formatter on its own, then builds leader boards from JSON records and looks at
 * what their rows, header and sticky copies draw. The fixture turns records into rows of a list
 * view and replaces the avatar loader with a callback that notes the size asked for. Drawn content
 * is read back from the display tree as picture names and texts, in child order, so the order in
 * which a row adds its parts matters to these tests.
 */
#include "ui/leaderBoard.hpp"

#include "engine/display/image.hpp"
#include "engine/display/text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Shortening starts at 100000 and keeps four digits, cut and not rounded: 999999 gives 999.9K, not
// 1000K. Trailing zeros go, as in 2.5G, and G is the largest suffix, so 1e12 reads 1000G. A string
// counts only if all of it is a finite number; anything else gives "--".
TEST(formatRankNumber, shortensLargeNumbersWithTheirSuffix) {
  struct Case {
    json input;
    const char* expected;
  };
  const Case CASES[] = {
      {99999, "99999"},         {100000, "100K"},        {123456, "123.4K"},      {999999, "999.9K"},
      {1234567, "1.234M"},      {12345678901.0, "12.34G"}, {1e12, "1000G"},       {2.5e9, "2.5G"},
      {"150000", "150K"},       {"42", "42"},            {0, "0"},               {-5, "-5"},
      {12.5, "12.5"},           {"12abc", "--"},         {"", "--"},             {nullptr, "--"},
      {json::object(), "--"},   {"nan", "--"},           {"inf", "--"},
  };
  for (const Case& c : CASES) EXPECT_EQ(game::formatRankNumber(c.input), c.expected) << c.input.dump();
}

struct Drawn {
  std::vector<std::string> pictures;
  std::vector<std::string> texts;
};

// Looks at direct children only, and skips those that are neither an image nor a text.
Drawn drawnIn(const engine::Group& group) {
  Drawn out;
  for (std::size_t i = 0; i < group.numChildren(); ++i) {
    const auto& child = group.child(i);
    if (const auto* image = dynamic_cast<const engine::Image*>(&child)) out.pictures.push_back(image->picture());
    if (const auto* text = dynamic_cast<const engine::Text*>(&child)) out.texts.push_back(text->text());
  }
  return out;
}

json record(int rank, json score, std::string name, bool me = false) {
  json r{{"rank", rank}, {"score", {{"score", std::move(score)}}}, {"player", {{"nickName", name}, {"avatarUrl", ""}}}};
  if (me) {
    // The two marks do different work: "me" in the player changes how the row is drawn, while the
    // category makes the list keep a sticky copy of it.
    r["player"]["me"] = true;
    r["stackableCategory"] = "me";
  }
  return r;
}

class leaderBoard : public ::testing::Test {
 protected:
  game::ListView& make(std::vector<json> records) {
    auto options = game::LeaderBoard::settings([this](engine::Group&, float w, float, float, float, const std::string&) {
      // Loads nothing; the width is kept so that a test can check it.
      avatarSizes.push_back(w);
    });
    for (auto& r : records) options.data.push_back(game::ListView::makeRow(std::move(r)));
    return game::LeaderBoard::newLeaderBoard(app, view, std::move(options));
  }

  engine::App app;
  // Lives in the app's stage, so it must be declared after app.
  engine::Group& view = app.stage().scenes().emplace<engine::Group>();
  std::vector<float> avatarSizes;
};

TEST_F(leaderBoard, rowsShowTrophiesForTheFirstThreeAndAlternateByIndex) {
  // Ranks tie (2, 2) so index and rank differ.
  auto& list = make({record(1, 5000, "ann"), record(2, 4000, "bob"), record(2, 4000, "cy"), record(3, 3000, "di"),
                     record(4, 150000, "ed")});
  // The background follows the index: odd rows take row_back_2, even ones row_back_1. Were it to
  // follow the rank, rows 2 and 3 would look alike.
  const char* BACKS[] = {"gfx/online/row_back_2.jpg", "gfx/online/row_back_1.jpg", "gfx/online/row_back_2.jpg",
                         "gfx/online/row_back_1.jpg", "gfx/online/row_back_2.jpg"};
  // The trophy follows the rank, so both rows of rank 2 get the second one and row 4, of rank 3,
  // the third.
  const char* TROPHIES[] = {"gfx/online/trophy_1.png", "gfx/online/trophy_2.png", "gfx/online/trophy_2.png",
                            "gfx/online/trophy_3.png", nullptr};
  for (int i = 1; i <= 5; ++i) {
    const Drawn d = drawnIn(*list.row(i)->view.get());
    ASSERT_FALSE(d.pictures.empty());
    EXPECT_EQ(d.pictures[0], BACKS[i - 1]) << i;
    // The background is always there, and the trophy adds a second picture.
    EXPECT_EQ(d.pictures.size(), TROPHIES[i - 1] ? 2u : 1u) << i;
    if (TROPHIES[i - 1]) {
      EXPECT_EQ(d.pictures[1], TROPHIES[i - 1]) << i;
    }
  }
  EXPECT_EQ(drawnIn(*list.row(5)->view.get()).texts, (std::vector<std::string>{"ed", "4", "150K"}));
  EXPECT_EQ(avatarSizes.front(), 28);
}

TEST_F(leaderBoard, theOwnRowReadsMeOnRedAndSoDoesItsCopyOnThePlayerBar) {
  std::vector<json> records;
  for (int rank = 1; rank <= 40; ++rank) records.push_back(record(rank, 100000 - rank, "p" + std::to_string(rank), rank == 30));
  auto& list = make(records);
  ASSERT_EQ(list.nbRows(), 40);
  list.scrollTo(30);
  // Lets the scrolling come to rest, for at most 200 frames, so that row 30 is in sight and has a
  // view.
  for (int i = 0; i < 200 && list.velocity() != 0; ++i) app.advance(1);
  ASSERT_TRUE(list.row(30)->view);
  const Drawn own = drawnIn(*list.row(30)->view.get());
  EXPECT_EQ(own.pictures[0], "gfx/online/row_red.jpg");
  EXPECT_EQ(own.texts[0], "me");

  // A new list stands at its top with row 30 out of sight below, which is when the copy at the
  // bottom is needed.
  auto& fresh = make(records);
  ASSERT_EQ(fresh.bottomStackables().count("me"), 1u);
  const Drawn copy = drawnIn(*fresh.row(30)->stackableView.get());
  EXPECT_EQ(copy.pictures, (std::vector<std::string>{"gfx/online/player_bar.png"}));
  // The copy draws rank, name, score, whereas a row draws the name first. The score is 100000 - 30
  // = 99970, just too small to be shortened.
  EXPECT_EQ(copy.texts, (std::vector<std::string>{"30", "me", "99970"})) << "one name for the player";
}

// The name is centred on the row; the top three's trophy stands from x 66 to 94.
TEST_F(leaderBoard, aLongNameKeepsClearOfTheTrophyAndTheScore) {
  const std::string longName = "Anonymous player with a very long name 1234";
  std::vector<json> records = {record(1, 100000, "short"), record(2, 99000, longName)};
  auto& list = make(records);
  ASSERT_TRUE(list.row(2)->view);
  const auto& view = *list.row(2)->view.get();
  std::vector<const engine::Text*> names;
  for (std::size_t i = 0; i < view.numChildren(); ++i) {
    const auto* text = dynamic_cast<const engine::Text*>(&view.child(i));
    if (text && (text->text() == longName || text->text() == "short")) names.push_back(text);
  }
  ASSERT_EQ(names.size(), 1u);
  const engine::Text& name = *names[0];
  // width() does not include the scale, so the drawn width is the product of both; half of it lies
  // on each side of x.
  const float halfWidth = name.width() * name.xScale() / 2;
  EXPECT_GE(name.x() - halfWidth, 94) << "off the trophy";
  EXPECT_LE(name.x() + halfWidth, 250) << "off the score";
  EXPECT_FLOAT_EQ(name.xScale(), name.yScale()) << "shrunk evenly";

  const auto& first = *list.row(1)->view.get();
  for (std::size_t i = 0; i < first.numChildren(); ++i) {
    if (const auto* text = dynamic_cast<const engine::Text*>(&first.child(i)); text && text->text() == "short") {
      // Shrinking is only for names that do not fit.
      EXPECT_FLOAT_EQ(text->xScale(), 1) << "a name that fits is kept";
    }
  }
}

TEST_F(leaderBoard, aTapOnTheStickyCopyScrollsToItsRowOrAsksForIt) {
  std::vector<json> records;
  for (int rank = 1; rank <= 40; ++rank) records.push_back(record(rank, 1000, "p" + std::to_string(rank)));
  auto& list = make(records);
  std::vector<int> required;
  list.events().addListener("dataRequired", {}, [&](const engine::Event& e) {
    required.push_back(static_cast<int>(e.getNumber("index")));
    return false;
  });
  // Row 500 is not among the 40 loaded ones, so the list cannot scroll to it and has to ask for
  // its data.
  list.addForcedStackables({{500, game::ListView::makeRow(record(500, 10, "far", true))}});
  // Ten units above the list's lower edge, where the sticky copy lies.
  const float bottomCopy = game::LeaderBoard::TOP + game::LeaderBoard::HEIGHT - 10;
  app.input().touch(0, engine::TouchPhase::BEGAN, 160, bottomCopy, 0);
  // Released where it was pressed, so it counts as a tap and not as a drag of the list.
  app.input().touch(0, engine::TouchPhase::ENDED, 160, bottomCopy, 50);
  EXPECT_EQ(required, (std::vector<int>{500}));
  // Asking for the data must not set the list moving.
  EXPECT_FLOAT_EQ(list.velocity(), 0);
}

TEST_F(leaderBoard, theHeaderNamesTheColumnsAboveTheFirstRow) {
  // The header does not depend on rows: it is drawn for an empty list too.
  auto& list = make({});
  const Drawn header = drawnIn(list.headerView());
  EXPECT_EQ(header.pictures, (std::vector<std::string>{"gfx/online/header_info.png"}));
  EXPECT_EQ(header.texts, (std::vector<std::string>{"Rank", "Name", "Score"}));
  // The first row starts at y = 0, so a negative y puts the header above it.
  EXPECT_LT(list.headerView().child(0).y(), 0);
}

}  // namespace
