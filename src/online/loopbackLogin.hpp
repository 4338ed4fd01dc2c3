// The desktop's way to finish a web login: the authorize page opens in the system browser and
// the service sends the browser back to a listener on 127.0.0.1 here, whose callback page is
// then read like the phone's web view reads it. Polled from a timer: it never blocks a frame.
// Any local program can reach the listener: only a callback with the state of the login in
// progress is read, and the listener closes after it. The authorize address (with the state)
// never shows on a command line: the browser opens a private local page that forwards to it.
#pragma once

#include "engine/core/owner.hpp"
#include "engine/system/openUrl.hpp"
#include "engine/system/spawnDetached.hpp"
#include "engine/timer/timers.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class App;
}

namespace game {

class WebCallback;
class ScoreClient;

inline constexpr double LOGIN_LISTEN_MS = 5 * 60 * 1000;
inline constexpr std::string_view LOGIN_PAGE_NAME = "login.html";

class LoopbackLogin : public engine::Owner {
 public:
  // `launch` starts the browser on the local page (xdg-open by default).
  LoopbackLogin(engine::App& app, ScoreClient& client, WebCallback& callback,
                engine::system::Launcher launch = engine::system::spawnDetached);
  ~LoopbackLogin() override;
  LoopbackLogin(const LoopbackLogin&) = delete;
  LoopbackLogin& operator=(const LoopbackLogin&) = delete;

  // Listens on a free loopback port for LOGIN_LISTEN_MS (again from now when it already
  // listens) and points the login's redirect at it. False when no port could be opened.
  bool listen();
  // Also takes the local page away.
  void stop();
  bool isListening() const { return listener >= 0; }
  std::string redirectUri() const;
  // Writes a page only this user can read (0600, in the temporary folder) that forwards the
  // browser to `url`, and opens it. False (one line) when it could not.
  bool openAuthorizePage(const std::string& url);

 private:
  struct Connection {
    int socket = -1;
    std::string request;
    int polls = 0;
  };
  void poll();
  // True when the connection is done with.
  bool serve(Connection& connection);
  void answer(int socket, bool found);

  // Whether the callback page carries the state of the login in progress.
  bool isThisLogin(std::string_view target) const;
  void removePage();

  engine::App& app;
  ScoreClient& client;
  WebCallback& callback;
  engine::system::Launcher launch;
  std::filesystem::path page;  // the local page while a login is in progress
  bool finished = false;       // a callback was read: the listener closes after this poll
  int listener = -1;
  int port = 0;
  std::vector<Connection> connections;
  engine::TimerId polling;
  engine::TimerId deadline;
};

}  // namespace game
