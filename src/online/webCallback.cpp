/*
 * Turns addresses handed to it into game actions. handleRedirection picks out the logout word and
 * the callback page, onCallback checks status and code, and onSuccess acts on the code; the result
 * tells the caller whether the page may load. Hiding the view or opening a page is left to a short
 * timer, so the caller has its answer first. loginUser stores a state and a listener, which a
 * matching login answer uses up, and pages that carry the sid go through that login first when the
 * player is not logged in.
 */
#include "online/webCallback.hpp"

#include "engine/app/app.hpp"
#include "engine/core/log.hpp"
#include "engine/json/jsonFile.hpp"
#include "online/networkUtils.hpp"
#include "online/scoreClient.hpp"

#include <nlohmann/json.hpp>

#include <charconv>

namespace game {
namespace {

constexpr double SOON_MS = 1;
constexpr double LOGOUT_DELAY_MS = 10;
constexpr double LOGIN_ANSWER_DELAY_MS = 30;
constexpr long SESSION_ENDED = 12017;
constexpr long NEW_ANONYMOUS_PLAYER = 200000;
constexpr long CLOSE = 200001;
constexpr long PLAY = 200002;
constexpr long GO_ON = 200003;
constexpr long LOGIN_ANSWER = 200004;
constexpr long OPEN_PAGE = 200005;
constexpr long GO_ON_TOO = 200102;

// The whole text must be one number that fits a long: "200" gives 200, while "200x", "+200", an
// empty text or an overflowing one gives nothing.
std::optional<long> wholeNumber(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  long value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
  return value;
}

// Integers are accepted as well as strings, so an id sent as 42 comes back as "42". Fractions,
// booleans and null count as missing.
std::optional<std::string> textField(const nlohmann::json& data, const char* name) {
  if (!data.is_object()) return std::nullopt;
  const auto it = data.find(name);
  if (it == data.end()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number_integer()) return it->dump();
  return std::nullopt;
}

}  // namespace

WebCallback::WebCallback(ScoreClient& client, engine::App& app, WebPagePorts ports)
    : client(client), app(app), ports(std::move(ports)) {}

void WebCallback::later(double delayMs, std::function<void()> work) {
  app.timers().performWithDelay(ownerId(), delayMs, std::move(work));
}

void WebCallback::hide(std::optional<std::string> viewId) {
  if (ports.hideWebView) ports.hideWebView(std::move(viewId));
}

bool WebCallback::isServicePage(std::string_view url) const {
  // The closing slash makes the host match as a whole; without it, a longer host that merely
  // begins with the configured one would pass too.
  const std::string origin = client.config().scheme + client.config().host + "/";
  return url.starts_with(origin) && url.find_first_of(" \r\n\t\\") == std::string_view::npos;
}

std::optional<int> WebCallback::handleRedirection(std::string_view url, std::string_view viewId) {
  if (url == "logout") {
    // The view id is copied into the timer's work, because the string_view may no longer be valid
    // when it runs.
    later(LOGOUT_DELAY_MS, [this, id = std::string(viewId)] {
      logout();
      hide(id);
    });
    return PAGE_HANDLED;
  }
  const std::string callbackPath = client.config().host + "/" + client.config().version + "/web/callback";
  // Both schemes count as the callback page, whichever one the configuration names.
  const bool isCallback = url.starts_with("http://" + callbackPath) || url.starts_with("https://" + callbackPath);
  if (!isCallback) return PAGE_LOAD;
  const auto question = url.find('?');
  // Without a question mark the query is empty, and onCallback deals with it like any query that
  // lacks its fields.
  return onCallback(question == std::string_view::npos ? std::string_view{} : url.substr(question + 1), viewId);
}

std::optional<int> WebCallback::onCallback(std::string_view query, std::string_view viewId) {
  const auto fields = net::parseQueryString(query);
  const auto status = wholeNumber(net::firstField(fields, "status"));
  const auto code = wholeNumber(net::firstField(fields, "code"));
  if (!status || !code) {
    engine::log::warn("score service: a callback page without a status or code was ignored");
    return PAGE_HANDLED;
  }
  if (*status >= 400) {
    if (*code == SESSION_ENDED) {
      // The data is cleared before the token is asked for, so that the client does not go on with
      // the old login. The page itself may still load meanwhile.
      later(SOON_MS, [this] {
        client.clearPersistentData();
        client.getAccessToken([](const auto&) { engine::log::info("got new accessToken"); });
        hide(std::nullopt);
      });
      return PAGE_LOAD;
    }
    engine::log::error(" webview error: {}: {}", *code, engine::log::excerpt(net::firstField(fields, "message").value_or("")));
    later(SOON_MS, [this] { hide(std::nullopt); });
    return PAGE_HANDLED;
  }
  // Statuses below 400 other than 200 carry nothing to act on here, so a 302, for example, just
  // lets the page load.
  if (*status != 200) return PAGE_LOAD;
  const auto data = engine::json::parse(net::firstField(fields, "data").value_or("{}"), "the callback page's data");
  // Missing or unparsable data becomes an empty object, so codes that need no field still work and
  // the others find their fields absent.
  return onSuccess(*code, data ? *data : nlohmann::json::object(), viewId);
}

std::optional<int> WebCallback::onSuccess(long code, const nlohmann::json& data, std::string_view viewId) {
  switch (code) {
    case NEW_ANONYMOUS_PLAYER:
      later(SOON_MS, [this] {
        client.clearPersistentData();
        // The event waits for the end of the token request, whether or not a token came; the
        // hiding below does not wait for it.
        client.getAccessToken([this](const auto&) { app.runtime().dispatch(engine::Event("webviewClosed")); });
        if (ports.cleanCookies) ports.cleanCookies();
        later(SOON_MS, [this] { hide(std::nullopt); });
      });
      return PAGE_HANDLED;
    case CLOSE:
      later(SOON_MS, [this] { hide(std::nullopt); });
      app.runtime().dispatch(engine::Event("webviewClosed"));
      return PAGE_HANDLED;
    case PLAY:
      if (const auto board = textField(data, "leaderboardId")) {
        // The start-up module's deep-link rules do the jump (and hide the page).
        app.runtime().dispatch(engine::Event("scoreflexPlayLevel").set("leaderboardId", *board));
      }
      return PAGE_HANDLED;
    case GO_ON:
    case GO_ON_TOO: {
      const auto next = textField(data, "nextUrl");
      // The address is checked before anything is scheduled. A missing nextUrl is no error: it
      // leads to the settings page.
      if (next && !isServicePage(*next)) {
        engine::log::warn("score service: a callback page asked to open a page off the service; refused");
        return PAGE_HANDLED;
      }
      later(SOON_MS, [this, next] { next ? openUrlAfterAuthentication(*next) : openSettings(); });
      return PAGE_HANDLED;
    }
    case LOGIN_ANSWER: {
      const auto sent = textField(data, "state");
      const auto loginCode = textField(data, "code");
      // The empty check matters when no login is in progress: an answer with an empty state would
      // otherwise equal the cleared one. A missing state field compares as unequal.
      if (state.empty() || sent != state || !loginCode || !loginListener) {
        engine::log::warn("score service: a login answer without this login's state was refused");
        return PAGE_HANDLED;
      }
      // State and listener are used up before the delay, so a second copy of the same answer is
      // refused, and a login started within those 30 ms keeps its own listener.
      state.clear();
      later(LOGIN_ANSWER_DELAY_MS, [this, id = std::string(viewId), code = *loginCode,
                                    listener = std::exchange(loginListener, {})] {
        if (ports.clearHistory) ports.clearHistory(id);
        listener(code);
      });
      return PAGE_HANDLED;
    }
    case OPEN_PAGE: {
      // Outside the end-level dialog this code gets no answer at all, which differs from both
      // PAGE_LOAD and PAGE_HANDLED.
      if (!ports.endLevelDialogShown || !ports.endLevelDialogShown()) return std::nullopt;
      const auto page = textField(data, "url");
      if (!page || !isServicePage(*page)) {
        engine::log::warn("score service: a callback page asked to open a page off the service; refused");
        return PAGE_HANDLED;
      }
      later(SOON_MS, [this, page = *page] {
        if (ports.openPage) ports.openPage(page);
      });
      return PAGE_HANDLED;
    }
    default:
      return PAGE_HANDLED;
  }
}

bool WebCallback::loginUser(LoginListener listener) {
  // This runs before loginQuery is read, so a query set during the preparation is already part of
  // the address. A refusal here leaves a login in progress as it was.
  if (ports.prepareLogin && !ports.prepareLogin()) return false;
  std::string url = client.getAuthorizeRequestUrl();
  if (!loginQuery.empty()) url = net::concatenateUrlArguments(url, loginQuery);
  loginListener = std::move(listener);
  // The state is read after getAuthorizeRequestUrl, which creates a fresh one, and stored before
  // the page opens, so that even an immediate answer can be matched.
  state = client.loginState();
  if (ports.openLoginPage && !ports.openLoginPage(url)) {
    // The page did not open, so the login is undone and pendingLoginState reports none.
    loginListener = {};
    state.clear();
    return false;
  }
  if (ports.openLoginPage) return true;
  if (ports.openPage) ports.openPage(url);
  return true;
}

// `done` hears false at once when no login could start; otherwise it hears the outcome of the code
// exchange, which begins when the login answer arrives.
void WebCallback::loginUserForAccessToken(std::function<void(bool success)> done) {
  const bool started = loginUser([this, done](const std::string& code) {
    client.codeToAccessToken(code, [done](const std::optional<std::string>& token) { done(token.has_value()); });
  });
  if (!started) done(false);
}

void WebCallback::logout() {
  client.clearPersistentData();
  app.runtime().dispatch(engine::Event("platformLoggedOut"));
}

void WebCallback::openWithSid(const std::string& url, double delayMs) {
  // The url is captured by value, as a login can outlast this call. The sid is read when the work
  // runs, so one gained by that login is included.
  const auto open = [this, url, delayMs] {
    net::Params params = {{"lang", client.device().language}};
    if (const auto sid = client.getSID()) params["sid"] = *sid;
    const std::string page = net::concatenateUrlArguments(url, net::buildQueryString(params));
    if (delayMs > 0) {
      later(delayMs, [this, page] {
        if (ports.openPage) ports.openPage(page);
      });
    } else if (ports.openPage) {
      ports.openPage(page);
    }
  };
  if (client.isPlayerLogged()) return open();
  // The login's result is ignored: after a failed login, or one that could not start, the page
  // still opens, without a sid if none is stored.
  loginUserForAccessToken([open](bool) { open(); });
}

void WebCallback::openSettings() { openWithSid(client.platformBaseUrl() + "/web/players/me", 0); }
void WebCallback::openInviteFriend() { openWithSid(client.platformBaseUrl() + "/web/friends", 0); }
void WebCallback::openUrlAfterAuthentication(const std::string& url) { openWithSid(url, SOON_MS); }

}  // namespace game
