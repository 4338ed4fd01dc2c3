// A tiny HTTP/1.1 server on 127.0.0.1 for tests: answers each path from a route table, or stays
// silent, or resets the connection, and records the requests it read. Every wait it makes is
// bounded, and stopping it ends all of them.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

enum class Behaviour { ANSWER, SILENT, RESET };

struct Route {
  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  Behaviour behaviour = Behaviour::ANSWER;
};

struct ReceivedRequest {
  std::string method;
  std::string target;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  std::string header(std::string_view name) const;  // "" when absent; names ignore case
};

class LoopbackServer {
 public:
  LoopbackServer();
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Unknown paths answer 404. The query is not part of the path.
  void route(std::string path, Route answer);
  int port() const { return boundPort; }
  std::string host() const;                      // "127.0.0.1:port"
  std::string url(std::string_view path) const;  // "http://127.0.0.1:port/path"
  std::vector<ReceivedRequest> received() const;
  // Closes the listening socket; later connections are refused.
  void stop();

  // A loopback port that nothing listens on.
  static int unusedPort();

 private:
  void acceptLoop();
  void serve(int connection);
  Route routeFor(const std::string& target) const;

  int listener = -1;
  int stopSignal = -1;  // an eventfd: readable once stop() was called
  int boundPort = 0;
  std::atomic<bool> stopped = false;
  mutable std::mutex lock;
  std::vector<std::pair<std::string, Route>> routes;
  std::vector<ReceivedRequest> requests;
  std::vector<std::thread> connections;
  std::thread acceptor;
};

}  // namespace testing_support
