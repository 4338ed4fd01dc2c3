/*
 * Feeds callback addresses to the web page handler and checks its answer for each: let the page
 * load, treat it as handled, or give no answer. The handler acts through ports, which the fixtures
 * replace with recorders of opened pages and hidden views. Much of that work happens after the
 * answer, so tests advance the app before checking that something did or did not happen. A second
 * fixture adds the loopback listener and plays the browser itself, following a desktop login from
 * the local page to the callback. A login answer counts only if it carries the state of the login
 * in progress.
 */
#include "online/loopbackLogin.hpp"
#include "online/webCallback.hpp"
#include "scoreService/clientFixture.hpp"
#include "support/logCapture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

class WebCallbackTest : public testing_support::ScoreClientFixture {
 protected:
  WebCallbackTest() {
    // Each event is kept as name, colon and leaderboard id, so one without an id reads
    // "webviewClosed:". These events arrive during handleRedirection itself, so they can be
    // checked without advancing the app.
    for (const char* name : {"webviewClosed", "scoreflexPlayLevel"}) {
      app.runtime().addListener(name, {}, [this](const engine::Event& e) {
        events.push_back(e.name + ":" + e.getText("leaderboardId"));
        return false;
      });
    }
  }

  // Builds an address in the form the handler reads, with data as URL-encoded JSON. Left out, data
  // is an empty object.
  std::string callbackUrl(int status, long code, const json& data = json::object()) const {
    return client->platformBaseUrl() + "/web/callback?status=" + std::to_string(status) +
           "&code=" + std::to_string(code) + "&data=" + game::net::urlEncode(data.dump());
  }

  // Exchanges a fresh code with the service, so it can be called again after a logout or an ended
  // session.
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
  // The ports look at the fixture's fields when called, so a test can change dialogShown after
  // construction. No login ports are set here, which is why loginUser in these tests goes through
  // openPage.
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
  // A different host, a different path or status 302 leaves the page to load. On the service's own
  // callback path, an unknown code and a missing or non-numeric status are still handled, so they
  // do not load as pages. The last case gets no answer because dialogShown is false.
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
  // Opening and hiding are put off, so the checks below would prove nothing without this.
  app.advance(2);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(hidden, 0);
}

TEST_F(WebCallbackTest, errorPagesCloseAndAnEndedSessionStartsAnew) {
  testing_support::LogCapture log;
  // Empty braces make a JSON null here, so the address carries data=null and not an empty object.
  EXPECT_EQ(pages.handleRedirection(callbackUrl(403, 10, {}) + "&message=denied", "v"), game::PAGE_HANDLED);
  app.advance(1);
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(log.countContaining(" webview error: 10: denied"), 1u);

  logIn();
  const int tokens = service.tokensIssued();
  // Unlike the 403 above, this answer lets the page load. The login is dropped and exactly one new
  // token is fetched, leaving the client with a session but no logged-in player.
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
  // Two pages were handled, but the view is hidden once.
  EXPECT_EQ(hidden, 1);
}

TEST_F(WebCallbackTest, pagesAskedForOpenOnlyOnTheServiceItself) {
  logIn();
  // With the dialog shown, code 200005 does open its page, unlike in the earlier test where the
  // same code gives no answer.
  dialogShown = true;
  const std::string own = client->platformBaseUrl() + "/web/scores/global.1.1";
  // Another host, a scheme that is not http, the service's host as the mere start of a longer one,
  // and an own address with a space in it. The third would pass a plain prefix comparison.
  const std::vector<std::string> foreign = {"https://evil.example/phish", "javascript:alert(1)",
                                            "http://" + service.host() + ".evil.example/x", own + " x"};
  testing_support::LogCapture log;
  for (const auto& url : foreign) {
    EXPECT_EQ(pages.handleRedirection(callbackUrl(200, 200005, {{"url", url}}), "v"), game::PAGE_HANDLED) << url;
    EXPECT_EQ(pages.handleRedirection(callbackUrl(200, 200003, {{"nextUrl", url}}), "v"), game::PAGE_HANDLED) << url;
  }
  app.advance(2);
  EXPECT_TRUE(opened.empty());
  // Four addresses, each sent under two codes, make eight refusals.
  EXPECT_EQ(log.countContaining("refused"), 2 * foreign.size());

  EXPECT_EQ(pages.handleRedirection(callbackUrl(200, 200005, {{"url", own}}), "v"), game::PAGE_HANDLED);
  EXPECT_EQ(pages.handleRedirection(callbackUrl(200, 200102, {{"nextUrl", own}}), "v"), game::PAGE_HANDLED);
  // No nextUrl is given, so this one falls back to the player's own page.
  EXPECT_EQ(pages.handleRedirection(callbackUrl(200, 200003), "v"), game::PAGE_HANDLED);
  app.advance(3);
  const std::string sid = game::net::urlEncode(*client->getSID());
  // The order of opening is not under test, so the list is sorted and the expected one must be
  // written in sorted order. The service's address is opened once as it stands and once with
  // language and session id added.
  std::sort(opened.begin(), opened.end());
  EXPECT_EQ(opened, (std::vector<std::string>{client->platformBaseUrl() + "/web/players/me?lang=en&sid=" + sid, own,
                                              own + "?lang=en&sid=" + sid}));
}

TEST_F(WebCallbackTest, aLoginAnswerCountsOnlyWithTheStateOfThisLogin) {
  std::vector<std::string> codes;
  ASSERT_TRUE(pages.loginUser([&](const std::string& code) { codes.push_back(code); }));
  ASSERT_EQ(opened.size(), 1u);
  // The state belongs to the login just started, so it is read after loginUser, and the page
  // already opened must carry the same one.
  const std::string state = client->loginState();
  EXPECT_NE(opened[0].find("state=" + state), std::string::npos);

  testing_support::LogCapture log;
  // A wrong state, no state at all, and a number where text belongs. All three are answered as
  // handled, yet the code must not reach the callback.
  for (const json& data : {json{{"code", "c1"}, {"state", "guess"}}, json{{"code", "c1"}}, json{{"code", "c1"}, {"state", 7}}}) {
    EXPECT_EQ(pages.handleRedirection(callbackUrl(200, 200004, data), "v"), game::PAGE_HANDLED);
  }
  app.advance(5);
  EXPECT_TRUE(codes.empty());
  EXPECT_EQ(log.countContaining("refused"), 3u);

  // The three refusals above did not use up the state, so the real answer still gets through.
  pages.handleRedirection(callbackUrl(200, 200004, {{"code", "c2"}, {"state", state}}), "v");
  app.advance(5);
  EXPECT_EQ(codes, (std::vector<std::string>{"c2"}));
  // The same answer again is no longer this login's.
  pages.handleRedirection(callbackUrl(200, 200004, {{"code", "c3"}, {"state", state}}), "v");
  app.advance(5);
  EXPECT_EQ(codes.size(), 1u);
}

// Adds the desktop path, in which the login page opens in a browser and the answer returns through
// a listener on this machine. The launcher only records its command line, and browse() does the
// browser's part.
class DesktopLoginTest : public WebCallbackTest {
 protected:
  DesktopLoginTest() {
    listener = std::make_unique<game::LoopbackLogin>(app, *client, desktop, [this](const std::vector<std::string>& argv) {
      launched.push_back(argv);
      return true;
    });
  }

  // What a browser does with an address: fetches it, following redirections.
  std::optional<engine::http::Response> browse(const std::string& url) {
    std::optional<engine::http::Response> page;
    http.send(engine::http::Request{.url = url, .timeoutSec = 5}, {}, [&](const auto& r) { page = r; });
    EXPECT_TRUE(ticksUntil([&] { return page.has_value(); }));
    return page;
  }

  // The address the local page the browser was started on forwards to.
  std::string forwardedAddress() const {
    EXPECT_EQ(launched.size(), 1u);
    // The command line must be exactly a program and the path of the page, or there is nothing to
    // read.
    if (launched.empty() || launched.back().size() != 2) return "";
    const std::filesystem::path page = launched.back()[1];
    // The page holds the login's state, so its owner alone may read or write it.
    EXPECT_EQ(std::filesystem::status(page).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::ifstream in(page);
    const std::string html{std::istreambuf_iterator<char>(in), {}};
    const auto start = html.find("url=");
    if (start == std::string::npos) return "";
    // Takes the text between url= and the next double quote; the 4 is the length of "url=".
    std::string address = html.substr(start + 4, html.find('"', start) - start - 4);
    // Undoes the HTML escaping, so "a=1&amp;b=2" becomes "a=1&b=2". The search resumes one past
    // the restored ampersand, so "&amp;amp;" is unescaped once, to "&amp;", and not twice.
    for (auto at = address.find("&amp;"); at != std::string::npos; at = address.find("&amp;", at + 1)) {
      address.replace(at, 5, "&");
    }
    return address;
  }

  std::vector<std::vector<std::string>> launched;
  std::unique_ptr<game::LoopbackLogin> listener;
  // This object and the listener need each other. The listener takes this one by reference in the
  // constructor body, when all members exist, while the lambdas here look the listener up only
  // when a login starts.
  game::WebCallback desktop{
      *client, app,
      game::WebPagePorts{.openPage = [this](const std::string& url) { opened.push_back(url); },
                         .prepareLogin = [this] { return listener->listen(); },
                         .openLoginPage = [this](const std::string& url) { return listener->openAuthorizePage(url); }}};
};

TEST_F(DesktopLoginTest, theBrowserComesBackToTheLoopbackListenerAndThePlayerIsLoggedIn) {
  std::optional<bool> success;
  desktop.loginUserForAccessToken([&](bool ok) { success = ok; });
  // The login page goes out through openLoginPage and the launcher, so openPage must stay unused.
  EXPECT_TRUE(opened.empty());
  const std::string address = forwardedAddress();
  EXPECT_NE(address.find("redirectUri=" + game::net::urlEncode(listener->redirectUri())), std::string::npos);
  // The command line names the page only: the login's state is on none.
  EXPECT_EQ(launched.at(0).at(1).find(std::string(*desktop.pendingLoginState())), std::string::npos);

  // One fetch covers the whole trip: the service's login page redirects to the listener, whose
  // answer is the page checked here.
  const auto page = browse(address);
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("go back to Quorzel"), std::string::npos);
  // The browser has its page before the code has been exchanged for a token, so the outcome needs
  // its own wait.
  ASSERT_TRUE(ticksUntil([&] { return success.has_value(); }));
  EXPECT_TRUE(*success);
  EXPECT_TRUE(client->isPlayerLogged());
  EXPECT_FALSE(listener->isListening());
  EXPECT_FALSE(std::filesystem::exists(launched.at(0).at(1)));
}

// Any local program can call the listener: without the state of the login in progress no
// callback does anything, whatever its code, and the player's own answer still logs them in.
TEST_F(DesktopLoginTest, callbacksWithoutThisLoginsStateAreRefusedWhateverTheirCode) {
  // An anonymous token is fetched first, so that the test can show the forged calls leave it
  // unchanged.
  bool hasToken = false;
  client->getAccessToken([&](const auto& t) { hasToken = t.has_value(); });
  ASSERT_TRUE(runUntil([&] { return hasToken; }));
  const auto token = client->getPersistentData("sgpAccessToken");
  std::optional<bool> success;
  desktop.loginUserForAccessToken([&](bool ok) { success = ok; });
  const std::string address = forwardedAddress();
  // This code is one the service really issued, so only the wrong or missing state can be the
  // reason for its refusal.
  const std::string forgedCode = service.issueLoginCode();
  const std::vector<std::string> forged = {
      "?status=200&code=200000",
      "?status=400&code=12017",
      "?status=200&code=200002&data=" + game::net::urlEncode(json{{"leaderboardId", "global.1.3"}}.dump()),
      "?status=200&code=200003",
      "?status=200&code=200004&data=" + game::net::urlEncode(json{{"code", forgedCode}, {"state", "forged"}}.dump()),
      "?status=200&code=200004&data=" + game::net::urlEncode(json{{"code", forgedCode}}.dump()),
  };
  testing_support::LogCapture log;
  for (const auto& query : forged) {
    const auto page = browse(listener->redirectUri() + query);
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->status, 404) << query;
  }
  // Gives any put-off effect time to show before the checks that nothing happened.
  app.advance(60);
  EXPECT_EQ(log.countContaining("without this login's state was refused"), forged.size());
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(launched.size(), 1u);
  EXPECT_EQ(client->getPersistentData("sgpAccessToken"), token);
  // No value means the login is still waiting: the forged calls neither completed it nor made it
  // fail.
  EXPECT_FALSE(success.has_value());

  ASSERT_TRUE(browse(address).has_value());
  ASSERT_TRUE(ticksUntil([&] { return success.has_value(); }));
  EXPECT_TRUE(*success);
  EXPECT_FALSE(listener->isListening());
}

TEST_F(DesktopLoginTest, aLoginThatFailsClosesTheListener) {
  desktop.loginUser([](const std::string&) {});
  // No browser runs here, so the state is taken from the handler. An error that carries it is
  // accepted with status 200, where a forged call gets 404, and it ends the login: the listener
  // closes and the local page is deleted.
  const json data = {{"state", std::string(*desktop.pendingLoginState())}};
  testing_support::LogCapture log;
  const auto page = browse(listener->redirectUri() + "?status=400&code=10001&message=denied&data=" +
                           game::net::urlEncode(data.dump()));
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(log.countContaining(" webview error: 10001: denied"), 1u);
  EXPECT_FALSE(listener->isListening());
  EXPECT_TRUE(launched.size() == 1 && !std::filesystem::exists(launched[0].at(1)));
}

TEST_F(DesktopLoginTest, pathsOtherThanTheCallbackAreNotFound) {
  desktop.loginUser([](const std::string&) {});
  const std::string uri = listener->redirectUri();
  // Cuts the callback path off the listener's address and puts another in its place, keeping host
  // and port.
  const auto other = browse(uri.substr(0, uri.rfind("/web/callback")) + "/elsewhere");
  ASSERT_TRUE(other.has_value());
  EXPECT_EQ(other->status, 404);
  // A stray request must not end the login, so the listener still waits for the real callback.
  EXPECT_TRUE(listener->isListening());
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
  // The first way takes effect within the call. The second passes the bare word "logout" as the
  // address, and needs the app advanced before the logout has happened.
  const std::function<void()> ways[] = {
      [&] { pages.logout(); },
      [&] {
        EXPECT_EQ(pages.handleRedirection("logout", "view-1"), game::PAGE_HANDLED);
        app.advance(2);
      },
  };
  for (const auto& logOut : ways) {
    // Each pass logs in again, since the one before ended the login, and resets the counter so
    // that exactly one event is expected per logout.
    logIn();
    const auto loggedToken = client->getPersistentData("sgpAccessToken");
    loggedOut = 0;
    logOut();
    EXPECT_EQ(loggedOut, 1);
    EXPECT_FALSE(client->isPlayerLogged());
    EXPECT_EQ(client->getPersistentData("sgpAccessToken"), std::nullopt);

    bool answered = false;
    client->getPlayerInformation("", [&](const std::optional<json>& me) {
      // A reply without a logged field counts as logged in, so only an explicit false ends the
      // wait.
      answered = me.has_value() && me->value("logged", true) == false;
    });
    ASSERT_TRUE(runUntil([&] { return answered; }));
    // The request had to fetch a token of its own, and it must not be the one the logged-in player
    // had.
    EXPECT_NE(client->getPersistentData("sgpAccessToken"), loggedToken);
  }
}

}  // namespace
