#include "online/loopbackLogin.hpp"
#include "online/webCallback.hpp"
#include "scoreService/clientFixture.hpp"
#include "support/logCapture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

class WebCallbackTest : public testing_support::ScoreClientFixture {
 protected:
  WebCallbackTest() {
    for (const char* name : {"webviewClosed", "scoreflexPlayLevel"}) {
      app.runtime().addListener(name, {}, [this](const engine::Event& e) {
        events.push_back(e.name + ":" + e.getText("leaderboardId"));
        return false;
      });
    }
  }

  std::string callbackUrl(int status, long code, const json& data = json::object()) const {
    return client->platformBaseUrl() + "/web/callback?status=" + std::to_string(status) +
           "&code=" + std::to_string(code) + "&data=" + game::net::urlEncode(data.dump());
  }

  void logIn() {
    bool done = false;
    client->codeToAccessToken(service.issueLoginCode(), [&](const auto&) { done = true; });
    ASSERT_TRUE(runUntil([&] { return done; }));
    ASSERT_TRUE(client->isPlayerLogged());
  }

  bool dialogShown = false;
  int hidden = 0;
  std::vector<std::string> opened;
  std::vector<std::string> events;
  game::WebCallback pages{*client, app,
                          game::WebPagePorts{.hideWebView = [this](auto) { ++hidden; },
                                             .openPage = [this](const std::string& url) { opened.push_back(url); },
                                             .endLevelDialogShown = [this] { return dialogShown; }}};
};

TEST_F(WebCallbackTest, answersThePagesItReadsAndLetsOthersLoad) {
  struct Case {
    std::string url;
    std::optional<int> answer;
  };
  const std::vector<Case> cases = {
      {"https://elsewhere.example/web/callback?status=200&code=200001", game::PAGE_LOAD},
      {client->platformBaseUrl() + "/web/other", game::PAGE_LOAD},
      {callbackUrl(302, 1), game::PAGE_LOAD},
      {callbackUrl(200, 999999), game::PAGE_HANDLED},
      {client->platformBaseUrl() + "/web/callback?code=200001", game::PAGE_HANDLED},
      {client->platformBaseUrl() + "/web/callback?status=abc&code=1", game::PAGE_HANDLED},
      {callbackUrl(200, 200005, {{"url", client->platformBaseUrl() + "/web/x"}}), std::nullopt},
  };
  testing_support::LogCapture log;
  for (const auto& c : cases) EXPECT_EQ(pages.handleRedirection(c.url, "v"), c.answer) << c.url;
  app.advance(2);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(hidden, 0);
}

TEST_F(WebCallbackTest, errorPagesCloseAndAnEndedSessionStartsAnew) {
  testing_support::LogCapture log;
  EXPECT_EQ(pages.handleRedirection(callbackUrl(403, 10, {}) + "&message=denied", "v"), game::PAGE_HANDLED);
  app.advance(1);
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(log.countContaining(" webview error: 10: denied"), 1u);

  logIn();
  const int tokens = service.tokensIssued();
  EXPECT_EQ(pages.handleRedirection(callbackUrl(401, 12017), "v"), game::PAGE_LOAD);
  ASSERT_TRUE(runUntil([&] { return service.tokensIssued() == tokens + 1; }));
  EXPECT_FALSE(client->isPlayerLogged());
  EXPECT_EQ(hidden, 2);
}

TEST_F(WebCallbackTest, closeAndPlayPagesTellTheGame) {
  EXPECT_EQ(pages.handleRedirection(callbackUrl(200, 200001), "v"), game::PAGE_HANDLED);
  EXPECT_EQ(events, (std::vector<std::string>{"webviewClosed:"}));
  EXPECT_EQ(pages.handleRedirection(callbackUrl(200, 200002, {{"leaderboardId", "global.1.2"}}), "v"),
            game::PAGE_HANDLED);
  EXPECT_EQ(events.back(), "scoreflexPlayLevel:global.1.2");
  app.advance(1);
  EXPECT_EQ(hidden, 1);
}

TEST_F(WebCallbackTest, pagesAskedForOpenOnlyOnTheServiceItself) {
  logIn();
  dialogShown = true;
  const std::string own = client->platformBaseUrl() + "/web/scores/global.1.1";
  const std::vector<std::string> foreign = {"https://evil.example/phish", "javascript:alert(1)",
                                            "http://" + service.host() + ".evil.example/x", own + " x"};
  testing_support::LogCapture log;
  for (const auto& url : foreign) {
    EXPECT_EQ(pages.handleRedirection(callbackUrl(200, 200005, {{"url", url}}), "v"), game::PAGE_HANDLED) << url;
    EXPECT_EQ(pages.handleRedirection(callbackUrl(200, 200003, {{"nextUrl", url}}), "v"), game::PAGE_HANDLED) << url;
  }
  app.advance(2);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(log.countContaining("refused"), 2 * foreign.size());

  EXPECT_EQ(pages.handleRedirection(callbackUrl(200, 200005, {{"url", own}}), "v"), game::PAGE_HANDLED);
  EXPECT_EQ(pages.handleRedirection(callbackUrl(200, 200102, {{"nextUrl", own}}), "v"), game::PAGE_HANDLED);
  EXPECT_EQ(pages.handleRedirection(callbackUrl(200, 200003), "v"), game::PAGE_HANDLED);
  app.advance(3);
  const std::string sid = game::net::urlEncode(*client->getSID());
  std::sort(opened.begin(), opened.end());
  EXPECT_EQ(opened, (std::vector<std::string>{client->platformBaseUrl() + "/web/players/me?lang=en&sid=" + sid, own,
                                              own + "?lang=en&sid=" + sid}));
}

TEST_F(WebCallbackTest, aLoginAnswerCountsOnlyWithTheStateOfThisLogin) {
  std::vector<std::string> codes;
  ASSERT_TRUE(pages.loginUser([&](const std::string& code) { codes.push_back(code); }));
  ASSERT_EQ(opened.size(), 1u);
  const std::string state = client->loginState();
  EXPECT_NE(opened[0].find("state=" + state), std::string::npos);

  testing_support::LogCapture log;
  for (const json& data : {json{{"code", "c1"}, {"state", "guess"}}, json{{"code", "c1"}}, json{{"code", "c1"}, {"state", 7}}}) {
    EXPECT_EQ(pages.handleRedirection(callbackUrl(200, 200004, data), "v"), game::PAGE_HANDLED);
  }
  app.advance(5);
  EXPECT_TRUE(codes.empty());
  EXPECT_EQ(log.countContaining("refused"), 3u);

  pages.handleRedirection(callbackUrl(200, 200004, {{"code", "c2"}, {"state", state}}), "v");
  app.advance(5);
  EXPECT_EQ(codes, (std::vector<std::string>{"c2"}));
  // The same answer again is no longer this login's.
  pages.handleRedirection(callbackUrl(200, 200004, {{"code", "c3"}, {"state", state}}), "v");
  app.advance(5);
  EXPECT_EQ(codes.size(), 1u);
}

class DesktopLoginTest : public WebCallbackTest {
 protected:
  DesktopLoginTest() { listener = std::make_unique<game::LoopbackLogin>(app, *client, desktop); }

  // What a browser does with an address: fetches it, following redirections.
  std::optional<engine::http::Response> browse(const std::string& url) {
    std::optional<engine::http::Response> page;
    http.send(engine::http::Request{.url = url, .timeoutSec = 5}, {}, [&](const auto& r) { page = r; });
    EXPECT_TRUE(ticksUntil([&] { return page.has_value(); }));
    return page;
  }

  std::unique_ptr<game::LoopbackLogin> listener;
  game::WebCallback desktop{*client, app,
                            game::WebPagePorts{.openPage = [this](const std::string& url) { opened.push_back(url); },
                                               .prepareLogin = [this] { return listener->listen(); }}};
};

TEST_F(DesktopLoginTest, theBrowserComesBackToTheLoopbackListenerAndThePlayerIsLoggedIn) {
  std::optional<bool> success;
  desktop.loginUserForAccessToken([&](bool ok) { success = ok; });
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find("redirectUri=" + game::net::urlEncode(listener->redirectUri())), std::string::npos);

  const auto page = browse(opened[0]);
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("go back to Quorzel"), std::string::npos);
  ASSERT_TRUE(ticksUntil([&] { return success.has_value(); }));
  EXPECT_TRUE(*success);
  EXPECT_TRUE(client->isPlayerLogged());
}

TEST_F(DesktopLoginTest, aForgedAnswerOnTheListenerIsRefused) {
  bool called = false;
  desktop.loginUser([&](const std::string&) { called = true; });
  testing_support::LogCapture log;
  const json forged = {{"code", service.issueLoginCode()}, {"state", "forged"}};
  const auto page = browse(listener->redirectUri() + "?status=200&code=200004&data=" + game::net::urlEncode(forged.dump()));
  ASSERT_TRUE(page.has_value());
  const std::string uri = listener->redirectUri();
  const auto other = browse(uri.substr(0, uri.rfind("/web/callback")) + "/elsewhere");
  ASSERT_TRUE(other.has_value());
  EXPECT_EQ(other->status, 404);
  app.advance(5);
  EXPECT_FALSE(called);
  EXPECT_FALSE(client->isPlayerLogged());
  EXPECT_EQ(log.countContaining("refused"), 1u);
}

}  // namespace

namespace {

// The settings screen's log out and the service's logout page end the login alike.
TEST_F(WebCallbackTest, aLogoutEndsTheLoginAndTheNextRequestIsAnonymous) {
  int loggedOut = 0;
  app.runtime().addListener("platformLoggedOut", {}, [&](const engine::Event&) {
    ++loggedOut;
    return false;
  });
  const std::function<void()> ways[] = {
      [&] { pages.logout(); },
      [&] {
        EXPECT_EQ(pages.handleRedirection("logout", "view-1"), game::PAGE_HANDLED);
        app.advance(2);
      },
  };
  for (const auto& logOut : ways) {
    logIn();
    const auto loggedToken = client->getPersistentData("sgpAccessToken");
    loggedOut = 0;
    logOut();
    EXPECT_EQ(loggedOut, 1);
    EXPECT_FALSE(client->isPlayerLogged());
    EXPECT_EQ(client->getPersistentData("sgpAccessToken"), std::nullopt);

    bool answered = false;
    client->getPlayerInformation("", [&](const std::optional<json>& me) {
      answered = me.has_value() && me->value("logged", true) == false;
    });
    ASSERT_TRUE(runUntil([&] { return answered; }));
    EXPECT_NE(client->getPersistentData("sgpAccessToken"), loggedToken);
  }
}

}  // namespace
