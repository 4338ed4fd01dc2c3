// The service's callback page, the way its web pages talk back to the game: a page that asks
// for "<api base>/web/callback?status=..&code=..&data=.." is read here instead of being loaded.
// Also the pages that need the player logged in first, and the login itself.
#pragma once

#include "engine/core/owner.hpp"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class App;
}

namespace game {

class ScoreClient;

// What the pages act on; each may be left empty.
struct WebPagePorts {
  std::function<void(std::optional<std::string> viewId)> hideWebView;
  std::function<void(const std::string& url)> openPage;  // the desktop: the system browser
  std::function<void(std::string_view viewId)> clearHistory;
  std::function<void()> cleanCookies;
  std::function<bool()> endLevelDialogShown;
  std::function<bool()> prepareLogin;  // readies the login's redirect; false: no login now
  // Opens the authorize page (the desktop: through a private local page, so that the login's
  // state is on no command line); without it, openPage does.
  std::function<bool(const std::string& url)> openLoginPage;
};

inline constexpr int PAGE_LOAD = 0;
inline constexpr int PAGE_HANDLED = 1;

using LoginListener = std::function<void(const std::string& code)>;

class WebCallback : public engine::Owner {
 public:
  WebCallback(ScoreClient& client, engine::App& app, WebPagePorts ports);

  // PAGE_HANDLED: the page must not load; PAGE_LOAD: it may; nothing: no answer.
  std::optional<int> handleRedirection(std::string_view url, std::string_view viewId);

  // Opens the authorize page; `listener` gets the code once the callback page brings it with
  // the state this login sent. A new login replaces the one in progress. False when no login
  // could start.
  bool loginUser(LoginListener listener);
  // The login, then the code exchange; `done` hears whether a logged-in token came.
  void loginUserForAccessToken(std::function<void(bool success)> done);
  // Ends the login, as the service's logout page asks: the client's data and the player are
  // forgotten, and the next request fetches a new anonymous token.
  void logout();
  // Pages that carry the sid; they open once a login ran when the player is not logged in.
  void openSettings();
  void openInviteFriend();
  void openUrlAfterAuthentication(const std::string& url);
  // Only https pages of the service's own host (or the configured local service) may open.
  bool isServicePage(std::string_view url) const;

  // The state the login in progress waits for; nothing when no login is in progress.
  std::optional<std::string_view> pendingLoginState() const {
    return state.empty() ? std::nullopt : std::optional<std::string_view>(state);
  }

  // Added to every authorize address (the desktop's loopback redirect).
  void setLoginQuery(std::string query) { loginQuery = std::move(query); }

 private:
  std::optional<int> onCallback(std::string_view query, std::string_view viewId);
  std::optional<int> onSuccess(long code, const nlohmann::json& data, std::string_view viewId);
  void openWithSid(const std::string& url, double delayMs);
  void later(double delayMs, std::function<void()> work);
  void hide(std::optional<std::string> viewId);
  void renewAnonymousToken(std::function<void()> then);

  ScoreClient& client;
  engine::App& app;
  WebPagePorts ports;
  LoginListener loginListener;
  std::string state;
  std::string loginQuery;
};

}  // namespace game
