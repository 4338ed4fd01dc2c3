// Watches whether hosts accept connections. A watched host is probed at once and then every
// interval; its listener hears the first result and every change after it, on the main thread.
// A listener ends with its owner; the watch itself must be destroyed before the client.
#pragma once

#include "engine/core/owner.hpp"
#include "engine/http/request.hpp"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class App;
}

namespace engine::http {

class HttpClient;

struct ReachabilityReport {
  std::string address;  // the host as it was watched
  bool isReachable = false;
};

inline constexpr double REACHABILITY_INTERVAL_MS = 10000;
inline constexpr double REACHABILITY_PROBE_TIMEOUT_SEC = 3;

class Reachability : public Owner {
 public:
  using Listener = std::function<void(const ReachabilityReport&)>;

  Reachability(App& app, HttpClient& client, double intervalMs = REACHABILITY_INTERVAL_MS,
               double probeTimeoutSec = REACHABILITY_PROBE_TIMEOUT_SEC);

  // One listener per host: watching a host again replaces its listener and starts afresh.
  void watch(std::string host, OwnerId owner, Listener listener);
  void unwatch(std::string_view host);

 private:
  struct Watch {
    OwnerId owner;
    Listener listener;
    std::optional<bool> reachable;
    RequestId probe = 0;
  };

  void probe(const std::string& host, Watch& watch);
  void probeAll();
  void answered(const std::string& host, bool reachable);

  HttpClient& client;
  double probeTimeoutSec;
  std::map<std::string, Watch, std::less<>> watches;
};

}  // namespace engine::http
