/*
 * Decides from the settings whether the game may go online, and if so builds and wires the online
 * objects. connectScoreService is the entry: scoreServiceConfig checks the settings, the
 * constructor creates the objects that share one HTTP client, and install puts the score plug-in
 * into the library table and starts the reachability watch. Without a valid configuration no
 * object is made and the network state is set to false. The objects refer to each other, so the
 * order of teardown matters.
 */
#include "online/onlineServices.hpp"

#include "core/buildSettings.hpp"
#include "engine/app/app.hpp"
#include "engine/core/log.hpp"
#include "engine/http/httpClient.hpp"
#include "engine/http/reachability.hpp"
#include "engine/system/openUrl.hpp"
#include "online/avatarFetcher.hpp"
#include "online/cloudScoreStorage.hpp"
#include "online/loopbackLogin.hpp"
#include "online/player.hpp"
#include "online/scorePostQueue.hpp"
#include "online/webCallback.hpp"
#include "plugins/desktopScoreService.hpp"
#include "plugins/nativeLibraries.hpp"
#include "plugins/networkWatch.hpp"
#include "plugins/rankBox.hpp"

#include <algorithm>
#include <cctype>

namespace game {
namespace {

constexpr std::string_view HTTP = "http://";
constexpr std::string_view HTTPS = "https://";

// The host without its port: "[::1]:8080" gives "[::1]", "127.0.0.1:8080" gives "127.0.0.1".
std::string_view hostName(std::string_view host) {
  // An unclosed bracket gives an empty name, because npos + 1 wraps to 0; such a host never counts
  // as loopback.
  if (host.starts_with('[')) return host.substr(0, host.find(']') + 1);
  return host.substr(0, host.find(':'));
}

bool isLoopbackHost(std::string_view host) {
  const auto name = hostName(host);
  return name == "127.0.0.1" || name == "localhost" || name == "[::1]";
}

// Where reachability probes connect: the host with the port its scheme uses.
std::string probeAddress(const ScoreServiceConfig& config) {
  // A name shorter than the host means that something, normally a port, follows it, and the host
  // is used unchanged. Under http "localhost" becomes "localhost:80", while "localhost:8080"
  // stays.
  if (hostName(config.host).size() != config.host.size()) return config.host;
  return config.host + (config.scheme == HTTPS ? ":443" : ":80");
}

// Keeps out slashes, "@", "?" and spaces, so no path, user part or query can enter the address
// through the host; even "localhost/" is refused. The unsigned parameter matters, as std::isalnum
// is undefined for negative values other than EOF.
bool isPlainHost(std::string_view host) {
  return !host.empty() && std::all_of(host.begin(), host.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
  });
}

}  // namespace

// An empty host is the plain offline case and returns nothing without a log line; each later
// refusal warns first. A host given without a scheme keeps the default scheme of
// ScoreServiceConfig.
std::optional<ScoreServiceConfig> scoreServiceConfig(const BuildSettings& settings) {
  if (settings.scoreServiceHost.empty()) return std::nullopt;
  ScoreServiceConfig config;
  std::string_view host = settings.scoreServiceHost;
  if (host.starts_with(HTTPS)) {
    host.remove_prefix(HTTPS.size());
  } else if (host.starts_with(HTTP)) {
    host.remove_prefix(HTTP.size());
    config.scheme = HTTP;
  }
  if (!isPlainHost(host)) {
    engine::log::warn("settings: scoreServiceHost is not a host name; the game stays offline");
    return std::nullopt;
  }
  // Plain HTTP would carry tokens in clear: only a service on this machine may use it.
  if (config.scheme == HTTP && !isLoopbackHost(host)) {
    engine::log::warn("settings: scoreServiceHost may use http only on this machine; the game stays offline");
    return std::nullopt;
  }
  // The version passes the same character test as the host, so it cannot hold a slash. gameId and
  // developerId are copied below without a check.
  if (settings.scoreServiceVersion.empty() || !isPlainHost(settings.scoreServiceVersion) ||
      settings.clientId.empty() || settings.clientSecret.empty()) {
    engine::log::warn("settings: a score service needs scoreServiceVersion, clientId and clientSecret; the game stays offline");
    return std::nullopt;
  }
  config.host = host;
  config.version = settings.scoreServiceVersion;
  config.clientId = settings.clientId;
  config.clientSecret = settings.clientSecret;
  config.gameId = settings.gameId;
  config.developerId = settings.developerId;
  config.dumpRequests = settings.scoreServiceDebug;
  return config;
}

// WebCallback and LoopbackLogin need each other. WebCallback gets lambdas that look up
// loopbackLogin only when they are called, so it can be built before that object exists, while
// LoopbackLogin takes a direct reference. The lambdas capture this, so they are valid only while
// this object lives.
OnlineServices::OnlineServices(engine::App& app, ScoreServiceConfig config, DeviceProfile device,
                               KeyValueStorage& storage)
    : app(app),
      http(std::make_unique<engine::http::HttpClient>(app)),
      scoreClient(std::make_unique<ScoreClient>(std::move(config), std::move(device), *http, app.runtime(), storage)),
      postQueue(std::make_unique<ScorePostQueue>(*scoreClient, storage, app.timers())),
      webCallback(std::make_unique<WebCallback>(
          *scoreClient, app,
          WebPagePorts{.openPage = [](const std::string& url) { engine::system::openUrl(url); },
                       .prepareLogin = [this] { return loopbackLogin->listen(); },
                       .openLoginPage = [this](const std::string& url) { return loopbackLogin->openAuthorizePage(url); }})),
      loopbackLogin(std::make_unique<LoopbackLogin>(app, *scoreClient, *webCallback)),
      avatars(std::make_unique<AvatarFetcher>(app, *http)),
      onlinePlayer(std::make_unique<Player>(app.runtime(), *avatars)) {}

OnlineServices::~OnlineServices() {
  // The watch and the users of the HTTP client go before it.
  cloudScores.reset();
  // From here users go before what they use: the player before the avatars, the login listener
  // before the callback it refers to, the post queue before the client. The HTTP client is not
  // reset here and goes with the remaining members after this body.
  reachability.reset();
  onlinePlayer.reset();
  avatars.reset();
  loopbackLogin.reset();
  webCallback.reset();
  postQueue.reset();
  scoreClient.reset();
}

// Run once after construction, as connectScoreService does. The library table is captured by
// reference in the watch below and must outlive it. The rank box comes first because the score
// plug-in takes a pointer to it, and this object stays its owner.
void OnlineServices::install(NativeLibraries& libraries, std::function<double()> nowMs) {
  rankBox = std::make_unique<RankBox>(app);
  auto desktop = std::make_unique<DesktopScoreService>(
      *scoreClient, *postQueue, app.runtime(), [](const std::string& url) { return engine::system::openUrl(url); },
      rankBox.get());
  libraries.scoreflex = std::move(desktop);
  cloudScores = std::make_unique<CloudScoreStorage>(app, libraries, std::move(nowMs));
  libraries.networkState = false;  // until the first report
  watchConnectivity(libraries, app.runtime(), ownerId());
  reachability = std::make_unique<engine::http::Reachability>(app, *http);
  // The table's plug-in may have been swapped since (the one installed here is then gone):
  // the report goes to the one it holds at the time.
  reachability->watch(probeAddress(scoreClient->config()), ownerId(),
                      [&libraries](const engine::http::ReachabilityReport& report) {
                        // The cast gives null for an empty entry or another kind of plug-in, and
                        // the report is then dropped.
                        if (auto* current = dynamic_cast<DesktopScoreService*>(libraries.scoreflex.get())) {
                          current->reachabilityChanged(report.isReachable);
                        }
                      });
}

std::unique_ptr<OnlineServices> connectScoreService(engine::App& app, const BuildSettings& settings,
                                                    KeyValueStorage& storage, NativeLibraries& libraries,
                                                    std::string_view deviceId, std::function<double()> nowMs) {
  // A null result means offline play, so callers must test it. In that case the score plug-in in
  // the table is left as it was, and nowMs is not used.
  const auto config = scoreServiceConfig(settings);
  if (!config) {
    libraries.networkState = false;
    return nullptr;
  }
  auto online = std::make_unique<OnlineServices>(app, *config, desktopDeviceProfile(deviceId), storage);
  online->install(libraries, std::move(nowMs));
  return online;
}

}  // namespace game
