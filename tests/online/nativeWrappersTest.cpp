/*
 * Runs the game's wrappers around native modules in a game context where only the ad plugin is
 * installed, and checks what each wrapper does without its module. The fixture puts a recording ad
 * plugin into the context, so a call that gets through leaves an entry in a list, while a call
 * without its module is judged by the lines it adds to the captured log. The web view test
 * replaces the function that opens a page, so no browser starts.
 */
#include "core/context.hpp"

#include "online/googleAPIHelper.hpp"
#include "online/nativeHelper.hpp"
#include "plugins/nativeLibraries.hpp"
#include "support/logCapture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::string_view NO_GOOGLE = "no google returning";
constexpr std::string_view NO_TOOLS = "no nativeTools returning";

// Holds a reference to the test's list, not a copy, so entries can still be read after the plugin
// itself has been moved into the context.
struct RecordingAds : game::AdPlugin {
  std::vector<std::string>& calls;
  explicit RecordingAds(std::vector<std::string>& calls) : calls(calls) {}
  int showChartboostInterstitial(std::string_view location) override {
    calls.push_back("interstitial:" + std::string(location));
    return 0;
  }
  int openStoreRating() override {
    calls.push_back("rating");
    return 0;
  }
};

class nativeWrappers : public ::testing::Test {
 protected:
  void SetUp() override { context.nativeLibraries.adutils = std::make_unique<RecordingAds>(adCalls); }

  engine::App app;
  game::Context context{app};
  std::vector<std::string> adCalls;
  testing_support::LogCapture log;
};

struct MessageCase {
  const char* call;
  std::function<void(game::Context&)> run;
  std::size_t google;
  std::size_t tools;
};

TEST_F(nativeWrappers, callsWithoutTheirModulePrintTheirMessage) {
  // The last two numbers are the lines a call must add for each message. A web view covering
  // 320x480 adds one analytics line, while the 300x400 one adds none.
  const MessageCase cases[] = {
      {"trackEvent", [](game::Context& c) { c.googleAPIHelper.trackEvent("LoadLevel-3"); }, 1, 0},
      {"showAd", [](game::Context& c) { c.googleAPIHelper.showAd(50); }, 1, 0},
      {"hideAd", [](game::Context& c) { c.googleAPIHelper.hideAd(); }, 1, 0},
      {"full-size web view", [](game::Context& c) { c.nativeHelper.showWebView("u", 0, 0, 320, 480, {}); }, 1, 0},
      {"small web view", [](game::Context& c) { c.nativeHelper.showWebView("u", 10, 10, 300, 400, {}); }, 0, 0},
      {"hideWebView", [](game::Context& c) { c.nativeHelper.hideWebView(); }, 0, 1},
      {"showPreviousWebview", [](game::Context& c) { c.nativeHelper.showPreviousWebview("rankbox"); }, 0, 1},
      {"clearHistory", [](game::Context& c) { c.nativeHelper.clearHistory("rankbox"); }, 0, 1},
      {"cleanCookies", [](game::Context& c) { c.nativeHelper.cleanCookies(); }, 0, 1},
  };
  for (const auto& c : cases) {
    // A fresh game for each call: the missing analytics module is told once a run.
    game::Context fresh{app};
    // The log is shared by the whole table, so each case compares the counts before and after its
    // own call.
    const std::size_t google = log.countContaining(NO_GOOGLE);
    const std::size_t tools = log.countContaining(NO_TOOLS);
    c.run(fresh);
    EXPECT_EQ(log.countContaining(NO_GOOGLE) - google, c.google) << c.call;
    EXPECT_EQ(log.countContaining(NO_TOOLS) - tools, c.tools) << c.call;
  }
}

TEST_F(nativeWrappers, theMissingAnalyticsModuleIsToldOnceARun) {
  for (int level = 1; level <= 5; ++level) {
    context.googleAPIHelper.trackEvent("LoadLevel-" + std::to_string(level));
    context.googleAPIHelper.showAd(50);
    context.googleAPIHelper.hideAd();
  }
  // Fifteen calls, three for each of five levels, leave a single line because they share one
  // context.
  EXPECT_EQ(log.countContaining(NO_GOOGLE), 1u);
}

TEST_F(nativeWrappers, aWebViewsPageOpensInTheBrowserOnlyWhenItsListenerLetsItLoad) {
  std::vector<std::string> opened;
  context.nativeHelper.openPage = [&](std::string_view url) {
    opened.emplace_back(url);
    return true;
  };
  struct Case {
    const char* url;
    game::WebViewListener listener;
    bool opens;
  };
  // A listener answering 0 lets the page open and 1 stops it. An empty listener counts as
  // permission.
  const Case cases[] = {
      {"https://a.example/load", [](std::string_view, std::string_view) { return 0; }, true},
      {"https://a.example/handled", [](std::string_view, std::string_view) { return 1; }, false},
      {"https://a.example/nolistener", {}, true},
  };
  for (const auto& c : cases) {
    opened.clear();
    context.nativeHelper.showWebView(c.url, 0, 0, 320, 480, c.listener);
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
  }
}

TEST_F(nativeWrappers, theInterstitialFollowsItsSwitchAtTheMomentOfTheCall) {
  context.googleAPIHelper.showInterstitial();
  context.gameConfiguration.showAdInterstitial = false;
  // The switch is off by now, so this call adds nothing and the one recorded entry comes from the
  // first call.
  context.googleAPIHelper.showInterstitial();
  EXPECT_EQ(adCalls, std::vector<std::string>{"interstitial:default"});
}

TEST_F(nativeWrappers, theStoreRatingGoesThroughTheAdPlugin) {
  context.nativeHelper.openStoreRating();
  EXPECT_EQ(adCalls, std::vector<std::string>{"rating"});
}

}  // namespace
