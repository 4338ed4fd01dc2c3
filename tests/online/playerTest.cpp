/*
 * Follows avatars from a loopback score service through download, decoding and caching to the
 * picture on the stage. The fixture starts a player with two folders: the player's own avatar goes
 * to the documents folder, other players' avatars to the temporary one. Downloads and decoding
 * finish away from the frame, so a test has to wait for both and then advance the app before it
 * looks at the display tree. Most tests first fetch the anonymous player. The last two need no
 * service and check the start-up cleanup and the size and name helpers.
 */
#include "online/player.hpp"

#include "engine/display/filePicture.hpp"
#include "engine/display/shapes.hpp"
#include "engine/files/folders.hpp"
#include "online/avatarFetcher.hpp"
#include "scoreService/clientFixture.hpp"
#include "support/logCapture.hpp"
#include "support/tempFolder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using testing_support::Fault;

// A folder that can't be listed gives an empty list, the same as a folder without files.
std::vector<std::string> filesIn(const std::filesystem::path& folder) {
  const auto names = engine::files::listFolder(folder);
  return names ? *names : std::vector<std::string>{};
}

// Looks at direct children only and tells pictures from placeholders by their type, so a Rect
// doesn't count.
int picturesIn(const engine::Group& group) {
  int n = 0;
  for (std::size_t i = 0; i < group.numChildren(); ++i) n += dynamic_cast<engine::FilePicture*>(&group.child(i)) != nullptr;
  return n;
}

class PlayerTest : public testing_support::ScoreClientFixture {
 protected:
  PlayerTest() {
    player.start({.documents = folder.path(), .temporary = temporary.path()});
    service.seedPlayers("global", 10);
  }

  // The anonymous player the service made for this client.
  nlohmann::json fetchPlayer() {
    bool done = false;
    // The callback may come frames later and writes to a local, so the wait below has to finish
    // before this method returns.
    client->getAccessToken([&](const auto&) { done = true; });
    EXPECT_TRUE(runUntil([&] { return done; }));
    return player.getCurrentPlayer().value_or(nlohmann::json());
  }

  // Ends in a slash because the size, such as 64x64, is appended directly to it. The cache name is
  // the segment before "avatar".
  std::string avatarOf(const std::string& playerId) const { return service.apiBase() + "/players/" + playerId + "/avatar/"; }

  // A placeholder in its own group, as a leaderboard row has it.
  engine::Rect& placeholder() {
    auto& row = app.stage().emplace<engine::Group>();
    return row.emplace<engine::Rect>(28, 28);
  }

  // Every download ended, its picture decoded and handed over.
  void settle() {
    // Several rounds, so that work started by the callbacks of one frame is waited for in the
    // next.
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(http.waitForTransfers(std::chrono::seconds(10)));
      EXPECT_TRUE(avatars.waitForDecoding(std::chrono::seconds(10)));
      app.advance(1);
    }
  }
  // The same for pictures: downloads, then their decoding, bounded.
  bool runUntil(const std::function<bool()>& done) {
    // Hides the base fixture's runUntil for the tests of this class, including the call in
    // fetchPlayer. It gives up after 20 frames or as soon as one wait runs out, and done() is
    // asked once more after the last frame.
    for (int i = 0; i < 20 && !done(); ++i) {
      if (!http.waitForTransfers(std::chrono::seconds(10)) || !avatars.waitForDecoding(std::chrono::seconds(10))) {
        return false;
      }
      app.advance(1);
    }
    return done();
  }

  testing_support::TempFolder temporary;
  // Declared before the player, which keeps using it: members are destroyed in reverse order, so
  // the player goes first.
  game::AvatarFetcher avatars{app, http};
  game::Player player{app.runtime(), avatars};
};

TEST_F(PlayerTest, theOwnAvatarIsKeptInTheDocumentsFolderAndShownInTheGroup) {
  const auto me = fetchPlayer();
  ASSERT_TRUE(me.is_object());
  auto& group = app.stage().emplace<engine::Group>();
  ASSERT_TRUE(player.getAvatarImage(64, 64, {.group = group, .x = 40, .y = 96}));
  ASSERT_TRUE(runUntil([&] { return picturesIn(group) == 1; }));
  const auto& shown = group.child(0);
  EXPECT_EQ(shown.x(), 40);
  EXPECT_EQ(shown.y(), 96);
  EXPECT_EQ(shown.width(), 64);
  const std::string file = "avatarImg-" + me["id"].get<std::string>() + "_64x64.png";
  EXPECT_TRUE(std::filesystem::exists(folder.path() / file));
}

TEST_F(PlayerTest, anotherPlayersAvatarReplacesThePlaceholderAndIsCachedInTheTemporaryFolder) {
  fetchPlayer();
  auto& spot = placeholder();
  spot.setPosition(14, 14.5f);
  // Taken before the request, because the placeholder leaves the row when the picture arrives and
  // can't be used to find it afterwards.
  auto& row = *spot.parent();
  ASSERT_TRUE(player.getAvatarImage(28, 28, {.defaultDisplay = spot}, avatarOf("seeded-1")));
  ASSERT_TRUE(runUntil([&] { return picturesIn(row) == 1; }));
  EXPECT_EQ(row.numChildren(), 1u);  // the placeholder went
  EXPECT_EQ(row.child(0).x(), 14);
  EXPECT_EQ(row.child(0).width(), 28);
  // The file carries the stock size, not the asked one: 28x28 is 784 pixels in area, closest to
  // 32x32 with 1024.
  EXPECT_EQ(filesIn(temporary.path()), std::vector<std::string>{"seeded-1_32x32.png"});

  // Again, from the cache: shown once decoded, before the fresh copy behind it comes, which
  // adds no second picture.
  auto& again = app.stage().emplace<engine::Group>();
  ASSERT_TRUE(player.getAvatarImage(28, 28, {.group = again}, avatarOf("seeded-1")));
  EXPECT_EQ(picturesIn(again), 0) << "decoded away from the frame";
  // Waits for decoding but not for transfers, so the picture doesn't depend on the fresh download
  // having ended.
  ASSERT_TRUE(avatars.waitForDecoding(std::chrono::seconds(10)));
  app.advance(1);
  EXPECT_EQ(picturesIn(again), 1);
  settle();
  EXPECT_EQ(picturesIn(again), 1);
  EXPECT_EQ(filesIn(temporary.path()), std::vector<std::string>{"seeded-1_32x32.png"});
}

TEST_F(PlayerTest, namesFromTheServiceNeverLeaveTheirFolder) {
  struct Case {
    const char* id;
    std::optional<std::string> file;  // nothing: not fetched at all
  };
  // Dots and slashes are dropped from the id, so "../../x" becomes "x" and "a/b" becomes "ab". An
  // id with nothing left, like "../..", is refused just as an empty one is.
  const Case cases[] = {{"../../x", "avatarImg-x_64x64.png"},
                        {"a/b", "avatarImg-ab_64x64.png"},
                        {"/etc/passwd", "avatarImg-etcpasswd_64x64.png"},
                        {"", std::nullopt},
                        {"../..", std::nullopt}};
  fetchPlayer();
  for (const auto& c : cases) {
    // Set directly, so the id reaches the file name as written here, while the address belongs to
    // a seeded player whose picture can be downloaded.
    player.setCurrentPlayer(nlohmann::json{{"id", c.id}, {"avatarUrl", avatarOf("seeded-2")}});
    auto& group = app.stage().emplace<engine::Group>();
    EXPECT_EQ(player.getAvatarImage(64, 64, {.group = group}), c.file.has_value()) << c.id;
    settle();
    if (c.file) {
      EXPECT_TRUE(std::filesystem::exists(folder.path() / *c.file)) << c.id;
    }
  }
  // Only the save file and the avatars sit in the documents folder, nothing beside or above it.
  for (const auto& name : filesIn(folder.path())) {
    // A prefix test, because SQLite may keep companion files such as data.db-journal beside the
    // database.
    EXPECT_TRUE(name.starts_with("data.db") || name.starts_with("avatarImg-")) << name;
  }
  EXPECT_TRUE(filesIn(temporary.path()).empty());
  for (const std::string address : {"http://127.0.0.1/", "http://127.0.0.1/../", "http://127.0.0.1/%2e%2e/x/"}) {
    // An empty stem passes too: the check is that no character outside the list appears.
    EXPECT_EQ(game::safeFileStem(game::avatarCacheName(address)).find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-"),
              std::string::npos)
        << address;
  }
}

TEST_F(PlayerTest, avatarsThatFailOrAreNoPictureLeaveThePlaceholderAndNothingInTheFolder) {
  struct Case {
    const char* what;
    std::string url;
    std::optional<Fault> fault;
  };
  fetchPlayer();
  const Case cases[] = {
      {"no address", "", std::nullopt},
      {"not found", avatarOf("seeded-5"), std::nullopt},  // every fifth player has no avatar
      {"a page", avatarOf("seeded-3"), Fault::HTML},
      {"huge", avatarOf("seeded-4"), Fault::HUGE_BODY},
      {"endless", avatarOf("seeded-8"), Fault::ENDLESS_BODY},
      {"huge once unpacked", avatarOf("seeded-9"), Fault::GZIP_BOMB},
      {"server error", avatarOf("seeded-6"), Fault::SERVER_ERROR},
      {"cut off", avatarOf("seeded-7"), Fault::DROP},
      {"no web address", "file:///etc/", std::nullopt},
  };
  for (const auto& c : cases) {
    // Armed for one avatar request only, so it isn't spent on another kind of request.
    if (c.fault) service.failNext(*c.fault, 1, "/avatar/");
    testing_support::LogCapture log;
    auto& spot = placeholder();
    auto& row = *spot.parent();
    player.getAvatarImage(28, 28, {.defaultDisplay = spot}, c.url);
    settle();
    EXPECT_EQ(row.numChildren(), 1u) << c.what;
    // Compares addresses: the very same placeholder must still be there, not another child in its
    // place.
    EXPECT_EQ(&row.child(0), &spot) << c.what;
    EXPECT_LE(log.captured().size(), 1u) << c.what;
    EXPECT_TRUE(filesIn(temporary.path()).empty()) << c.what;
  }
}

TEST_F(PlayerTest, aPlaceThatLeftTheScreenGetsNoPicture) {
  fetchPlayer();
  auto& spot = placeholder();
  auto& row = *spot.parent();
  ASSERT_TRUE(player.getAvatarImage(28, 28, {.defaultDisplay = spot}, avatarOf("seeded-8")));
  // Removed after the request was accepted but before its picture can be handed over. From here on
  // only the row is used.
  spot.removeFromParent();
  settle();
  EXPECT_EQ(picturesIn(row), 0);
}

TEST_F(PlayerTest, aNewPlayerOrALogoutDeletesTheOwnAvatarFiles) {
  const auto me = fetchPlayer();
  auto& group = app.stage().emplace<engine::Group>();
  ASSERT_TRUE(player.getAvatarImage(64, 64, {.group = group}));
  ASSERT_TRUE(runUntil([&] { return picturesIn(group) == 1; }));
  const auto own = folder.path() / ("avatarImg-" + me["id"].get<std::string>() + "_64x64.png");
  ASSERT_TRUE(std::filesystem::exists(own));

  // The same player again: the old files go before it is set.
  engine::Event fetched("playerInfoFetched");
  fetched.set("player", std::make_shared<const nlohmann::json>(me));
  // The file is checked right after this without advancing a frame, so the deletion has to happen
  // during the dispatch.
  app.runtime().dispatch(fetched);
  EXPECT_FALSE(std::filesystem::exists(own));
  EXPECT_EQ(player.getCurrentPlayer(), me);

  ASSERT_TRUE(player.getAvatarImage(64, 64, {.group = group}));
  // Waits for the file and not for a picture, since the group still holds the one from the first
  // request.
  ASSERT_TRUE(runUntil([&] { return std::filesystem::exists(own); }));
  app.runtime().dispatch(engine::Event("platformLoggedOut"));
  EXPECT_FALSE(std::filesystem::exists(own));
  EXPECT_FALSE(player.getCurrentPlayer());
  // Without a current player there is no own avatar to ask for, so the request is refused at once.
  EXPECT_FALSE(player.getAvatarImage(64, 64, {.group = group}));
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "data.db"));
}

// Builds its own player instead of using the fixture, whose constructor has already called start:
// the leftovers must be in place before that call. Unfinished ".part" files go from both folders,
// while a finished cached picture stays.
TEST(avatarFolders, aPartFileLeftByTheLastExitGoesWhenThePlayerStarts) {
  engine::App app;
  engine::http::HttpClient http{app};
  game::AvatarFetcher avatars{app, http};
  game::Player player{app.runtime(), avatars};
  const testing_support::TempFolder documents, temporary;
  documents.write("avatarImg-p_64x64.png.part", "half");
  temporary.write("p_32x32.png.part", "half");
  temporary.write("p_32x32.png", "kept");
  player.start({.documents = documents.path(), .temporary = temporary.path()});
  EXPECT_TRUE(filesIn(documents.path()).empty());
  EXPECT_EQ(filesIn(temporary.path()), std::vector<std::string>{"p_32x32.png"});
}

TEST(avatarSizes, theClosestStockSizeByAreaIsAsked) {
  struct Case {
    game::AvatarSize asked;
    int stock;
  };
  // Area decides, not side length. 50x50 is 2500, which is 1476 away from 32x32 and 1596 from
  // 64x64, so 32 wins although 50 is nearer to 64 as a side. In the same way 100x100 goes to 64:
  // 5904 against 6384.
  const Case cases[] = {{{28, 28}, 32}, {{29, 29}, 32}, {{50, 50}, 32}, {{64, 64}, 64}, {{100, 100}, 64}, {{120, 120}, 128}, {{500, 500}, 128}};
  for (const auto& c : cases) {
    EXPECT_EQ(game::findClosestSize(c.asked).w, c.stock) << c.asked.w;
    // The address helper writes the size it is given and doesn't round it to a stock size.
    EXPECT_EQ(game::getAvatarUrlSize("http://h/a/", c.asked), "http://h/a/" + std::to_string(c.asked.w) + "x" + std::to_string(c.asked.h));
  }
  EXPECT_EQ(game::avatarCacheName("http://h/v1/players/p-1/avatar/"), "p-1");
  // Too few segments to hold a player id, so the name is empty.
  EXPECT_EQ(game::avatarCacheName("avatar"), "");
}

}  // namespace
