// The game's link to a score service, when the settings name one (host, version segment,
// client id and secret): the HTTP client, the score-service client, the durable post queue,
// the desktop plug-in and the watch on the service's reachability. Without those settings the
// plug-ins keep their absent form and the online buttons show offline.
#pragma once

#include "engine/core/owner.hpp"
#include "online/scoreClient.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace engine {
class App;
}
namespace engine::http {
class HttpClient;
class Reachability;
}  // namespace engine::http

namespace game {

struct BuildSettings;
struct NativeLibraries;
class KeyValueStorage;
class ScorePostQueue;
class WebCallback;
class LoopbackLogin;
class CloudScoreStorage;
class RankBox;
class AvatarFetcher;
class Player;

// Nothing when the settings name no usable service (one line says why, unless none is named).
std::optional<ScoreServiceConfig> scoreServiceConfig(const BuildSettings& settings);

class OnlineServices : public engine::Owner {
 public:
  OnlineServices(engine::App& app, ScoreServiceConfig config, DeviceProfile device, KeyValueStorage& storage);
  ~OnlineServices() override;

  // Puts the desktop plug-in into the table and starts watching the service's host.
  // `nowMs`: milliseconds since the epoch. The watch reads the table on each report, which
  // comes with a tick of the app: the table must be there whenever the app ticks.
  void install(NativeLibraries& libraries, std::function<double()> nowMs);

  ScoreClient& client() { return *scoreClient; }
  ScorePostQueue& queue() { return *postQueue; }
  // The service's pages and the login: pages open in the system browser, and a login is
  // answered on a loopback listener.
  WebCallback& pages() { return *webCallback; }
  // Started by the start-up when the score service is enabled.
  CloudScoreStorage& cloudStorage() { return *cloudScores; }
  // The online player, started by the start-up; it shows avatars on the screens.
  Player& player() { return *onlinePlayer; }

 private:
  engine::App& app;
  std::unique_ptr<engine::http::HttpClient> http;
  std::unique_ptr<ScoreClient> scoreClient;
  std::unique_ptr<ScorePostQueue> postQueue;
  std::unique_ptr<WebCallback> webCallback;
  std::unique_ptr<LoopbackLogin> loopbackLogin;
  std::unique_ptr<AvatarFetcher> avatars;
  std::unique_ptr<Player> onlinePlayer;
  std::unique_ptr<engine::http::Reachability> reachability;
  std::unique_ptr<CloudScoreStorage> cloudScores;
  std::unique_ptr<RankBox> rankBox;
};

// Wires what the settings name: the desktop plug-in with a service, else the absent form
// with the network flag down.
std::unique_ptr<OnlineServices> connectScoreService(engine::App& app, const BuildSettings& settings,
                                                    KeyValueStorage& storage, NativeLibraries& libraries,
                                                    std::string_view deviceId, std::function<double()> nowMs);

}  // namespace game
