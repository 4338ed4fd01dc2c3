/*
 * Calls the plug-ins of a fresh context with no native side behind them and checks that they
 * report their absence through the return value alone, so game code can call them without a null
 * check but must not wait for a callback.
 */
#include "core/context.hpp"
#include "plugins/nativeLibraries.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

TEST(nativeLibraries, withoutTheNativeSideEveryCallAnswersAbsentAndNeverCallsBack) {
  engine::App app;
  game::Context context{app};
  auto& plugins = context.nativeLibraries;
  // With no score service configured the online buttons show offline.
  EXPECT_FALSE(plugins.networkState);

  int callbacks = 0;
  const auto count = [&](const nlohmann::json&) { ++callbacks; };
  const nlohmann::json none = nlohmann::json::object();
  // The two api calls hand in a callback, and even there PLUGIN_ABSENT is the whole answer.
  const int answers[] = {
      plugins.scoreflex->initialize("id", "secret"),
      plugins.scoreflex->registerForPushNotification(),
      plugins.scoreflex->checkNotification(),
      plugins.scoreflex->api("get", "/storage/game/config", none, {}, count),
      plugins.scoreflex->api("get", "/scores/bests", none, {}, count),
      plugins.scoreflex->view("/web/players/me", nullptr),
      plugins.scoreflex->afterLevel("global.1.1", 2, 1200),
      plugins.scoreflex->hideRankbox(),
      plugins.scoreflex->showRankboxAgain(),
      plugins.scoreflex->closeRankbox(),
      plugins.facebook->share("link", "", "title", "message"),
      plugins.adutils->startChartboostSession("app", "signature", "default"),
      plugins.adutils->showChartboostInterstitial("default"),
      plugins.adutils->openStoreRating(),
  };
  for (const int answer : answers) EXPECT_EQ(answer, game::PLUGIN_ABSENT);
  // Runs 120 ticks so that a callback put off to a later tick would be counted too.
  app.advance(120);
  EXPECT_EQ(callbacks, 0);
}

}  // namespace
