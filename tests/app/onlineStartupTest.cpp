/*
 * Starts the whole game against a score service run by the test and checks that the online part
 * comes up, or stays away when no host is set. configure() starts the service, puts its settings
 * in the environment and only then builds the context and the startup; each test then calls run()
 * itself. Answers of the service arrive in their own time, so the tests tick the app until a
 * condition holds.
 */
#include "app/startup.hpp"
#include "core/context.hpp"
#include "core/scrambler.hpp"
#include "online/cloudScoreStorage.hpp"
#include "online/onlineServices.hpp"
#include "online/player.hpp"
#include "scoreService/scoreService.hpp"
#include "support/tempFolder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using testing_support::ScopedEnv;

constexpr game::ScramblerKey KEY = {3, 5, 7, 11, 4};

// The settings come from the environment alone: no settings file of the machine is read.
class onlineStartup : public ::testing::Test {
 protected:
  // Must come first in a test, as context and boot are null until then. The two cases differ in
  // the host alone; the other settings are present in both.
  void configure(bool withService) {
    ASSERT_TRUE(service.start());
    const auto& s = service.settings();
    const auto set = [&](const char* name, std::optional<std::string> value) {
      env.push_back(std::make_unique<ScopedEnv>(name, std::move(value)));
    };
    set("XDG_CONFIG_HOME", config.path().string());
    set("XDG_CACHE_HOME", cache.path().string());
    set("QUORZEL_SCORE_SERVICE_HOST", withService ? std::optional("http://" + service.host()) : std::nullopt);
    set("QUORZEL_SCORE_SERVICE_VERSION", s.version);
    set("QUORZEL_CLIENT_ID", s.clientId);
    set("QUORZEL_CLIENT_SECRET", game::crypt(s.clientSecret, KEY));
    set("QUORZEL_CLIENT_SECRET_KEY", "3,5,7,11,4");
    set("QUORZEL_GAME_ID", s.gameId);
    context = std::make_unique<game::Context>(app);
    boot = std::make_unique<game::Startup>(*context);
    // Registered before run(), or a push made during the start would not be counted.
    app.runtime().addListener("storeScore", {}, [this](const engine::Event&) {
      ++storeScores;
      return false;
    });
  }

  // Ticks with short pauses while the game's own client talks to the service.
  bool ticksUntil(const std::function<bool()>& done) {
    // At most 1000 rounds of 5 ms, so about five seconds before the wait fails. The last line asks
    // once more, since the final tick may have met the condition.
    for (int i = 0; i < 1000 && !done(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      app.advance(1);
    }
    return done();
  }

  bool serviceHeard(const std::string& line) const {
    for (const auto& heard : service.requestLines()) {
      if (heard == line) return true;
    }
    return false;
  }

  // Members are destroyed in reverse order: the startup, the context and the app end before the
  // environment entries, the folders and the service they work with.
  testing_support::ScoreService service;
  testing_support::TempFolder config, cache, documents;
  std::vector<std::unique_ptr<ScopedEnv>> env;
  engine::App app;
  std::unique_ptr<game::Context> context;
  std::unique_ptr<game::Startup> boot;
  int storeScores = 0;
};

TEST_F(onlineStartup, withAServiceThePlayerAndTheCloudScoresStartAndLearnThePlayer) {
  configure(true);
  ASSERT_TRUE(boot->run({.documentsFolder = documents.path()}));
  ASSERT_TRUE(context->online);
  EXPECT_TRUE(context->online->player().isStarted());
  EXPECT_TRUE(context->online->cloudStorage().isStarted());
  EXPECT_EQ(storeScores, 1);  // pending best scores are pushed at once

  engine::Event started("system");
  started.set("type", "applicationStart");
  app.runtime().dispatch(started);
  ASSERT_TRUE(ticksUntil([&] { return context->online->player().getCurrentPlayer().has_value(); }));
  EXPECT_EQ(service.tokensIssued(), 1);  // the requests of the start share one anonymous player
  EXPECT_TRUE(ticksUntil([&] { return serviceHeard("GET /" + service.settings().version + "/scores/bests"); }));

  // The player's own avatar goes to the save file's folder.
  auto& group = app.stage().emplace<engine::Group>();
  ASSERT_TRUE(context->online->player().getAvatarImage(64, 64, {.group = group}));
  ASSERT_TRUE(ticksUntil([&] { return group.numChildren() == 1; }));
  const auto id = context->online->player().getCurrentPlayer()->at("id").get<std::string>();
  EXPECT_TRUE(std::filesystem::exists(documents.path() / ("avatarImg-" + id + "_64x64.png")));
}

TEST_F(onlineStartup, withoutAServiceTheGameStartsOfflineAsBefore) {
  configure(false);
  ASSERT_TRUE(boot->run({.documentsFolder = documents.path()}));
  EXPECT_FALSE(context->online);
  EXPECT_EQ(storeScores, 0);
  EXPECT_FALSE(context->app.scenes().currentSceneName().empty());
  app.advance(10);
  // The service runs in this case too, so an empty list shows that nothing was sent.
  EXPECT_TRUE(service.requestLines().empty());
}

}  // namespace
