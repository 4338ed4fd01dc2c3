// The desktop's way to finish a web login: the authorize page opens in the system browser and
// the service sends the browser back to a listener on 127.0.0.1 here, whose callback page is
// then read like the phone's web view reads it. Polled from a timer: it never blocks a frame.
#pragma once

#include "engine/core/owner.hpp"
#include "engine/timer/timers.hpp"

#include <string>
#include <vector>

namespace engine {
class App;
}

namespace game {

class WebCallback;
class ScoreClient;

inline constexpr double LOGIN_LISTEN_MS = 5 * 60 * 1000;

class LoopbackLogin : public engine::Owner {
 public:
  LoopbackLogin(engine::App& app, ScoreClient& client, WebCallback& callback);
  ~LoopbackLogin() override;
  LoopbackLogin(const LoopbackLogin&) = delete;
  LoopbackLogin& operator=(const LoopbackLogin&) = delete;

  // Listens on a free loopback port for LOGIN_LISTEN_MS (again from now when it already
  // listens) and points the login's redirect at it. False when no port could be opened.
  bool listen();
  void stop();
  bool isListening() const { return listener >= 0; }
  std::string redirectUri() const;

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

  engine::App& app;
  ScoreClient& client;
  WebCallback& callback;
  int listener = -1;
  int port = 0;
  std::vector<Connection> connections;
  engine::TimerId polling;
  engine::TimerId deadline;
};

}  // namespace game
