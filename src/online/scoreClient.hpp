// The score-service client: access tokens (anonymous, then logged in), signed and authorized
// requests to the service's REST interface, and its endpoints. Every request is asynchronous
// through the engine's HTTP client, so nothing here blocks a frame; each callback runs once on
// the main thread, with the decoded answer or with nothing when the request failed (the reason
// is one console line). Tokens and the sid are kept in the save file, never logged.
#pragma once

#include "engine/core/owner.hpp"
#include "engine/http/request.hpp"
#include "online/networkUtils.hpp"
#include "online/requestDump.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class EventDispatcher;
}
namespace engine::http {
class HttpClient;
}

namespace game {

class KeyValueStorage;

// Where the service is and who the game is on it.
struct ScoreServiceConfig {
  std::string scheme = "https://";
  std::string host;     // "api.example.com" or "127.0.0.1:8080"
  std::string version;  // the API version segment, "v1"
  std::string clientId;
  std::string clientSecret;
  std::string gameId;
  std::string developerId;
  bool dumpRequests = false;
  double timeoutSec = engine::http::DEFAULT_TIMEOUT_SEC;
};

// What the service may know about the device.
struct DeviceProfile {
  std::string platform;  // "iOS" or "Android", as the service knows platforms
  std::string model;
  std::string name;
  std::string id;
  std::string language;  // one of the accepted codes, else "en"
};

bool isValidLanguage(std::string_view code);
// The engine's platform name and locale language as the service wants them.
DeviceProfile desktopDeviceProfile(std::string_view deviceId);

using ClientRequestId = std::uint64_t;
using AnswerCallback = std::function<void(const std::optional<nlohmann::json>& answer)>;
using TokenCallback = std::function<void(const std::optional<std::string>& token)>;
using SuccessCallback = std::function<void(bool success)>;
// A request the service refused for good: no retry can change its answer (the HTTP status).
using RefusedCallback = std::function<void(int status)>;

inline constexpr int TOKEN_EXPIRED = 11003;
inline constexpr int TOKEN_INVALID = 11001;  // a token the service does not know (any more)
// Answers are cut off here as they arrive, unpacked bytes counted: no answer of the service
// comes near it.
inline constexpr std::size_t MAX_ANSWER_BYTES = 1024 * 1024;

struct ScoreOptions {
  std::optional<std::string> time;
  std::optional<std::string> meta;
  std::optional<std::pair<double, double>> latLng;
  net::Params extra;  // copied over the defaults
};

class ScoreClient : public engine::Owner {
 public:
  ScoreClient(ScoreServiceConfig config, DeviceProfile device, engine::http::HttpClient& http,
              engine::EventDispatcher& runtime, KeyValueStorage& storage);

  const ScoreServiceConfig& config() const { return settings; }
  const DeviceProfile& device() const { return profile; }
  // The API base: scheme, host, "/" and the version segment.
  std::string platformBaseUrl() const;
  std::string platformHost() const { return settings.host; }

  // Stored client data ("sfx-" rows of the save file).
  std::optional<std::string> getPersistentData(std::string_view key) const;
  void setPersistentData(std::string_view key, std::optional<std::string_view> value);
  // Forgets the token and the login; game progress is untouched.
  void clearPersistentData();

  bool isPlayerLogged();
  void getAccessToken(TokenCallback done);
  // The stored sid; without one the callback gets nothing and nothing is cleared.
  std::optional<std::string> getSID() const;

  // Plain request: the callback gets the decoded JSON answer, or the decoded error answer of a
  // status other than 200, or nothing on a transport failure or an answer that is no JSON object.
  ClientRequestId platformRequest(net::ServiceRequest request, AnswerCallback done);
  // Signed request with the access token; an expired or unknown token is forgotten (with the
  // login), a new anonymous one fetched and the request retried once. The callback gets nothing
  // on any error answer; with `refused`, a 4xx answer other than a token error goes there instead.
  ClientRequestId doAuthRequest(std::string_view path, engine::http::Method method, net::Params params,
                                AnswerCallback done, RefusedCallback refused = {});
  // The answer of a known request is then dropped.
  void cancel(ClientRequestId id);
  bool isPending(ClientRequestId id) const { return requestStates.contains(id); }

  // Login: the authorize page's address (with a fresh random state) and the code exchange.
  std::string getAuthorizeRequestUrl();
  const std::string& loginState() const { return state; }
  void codeToAccessToken(std::string_view code, TokenCallback done);

  // Endpoints.
  ClientRequestId getPlayerInformation(std::string_view playerId, AnswerCallback done);
  ClientRequestId submitScore(std::string_view leaderboardId, std::string_view score, const ScoreOptions& options,
                              AnswerCallback done);
  ClientRequestId getLeaderboard(std::string_view leaderboardId, const net::Params& options, AnswerCallback done);
  ClientRequestId submitDeviceToken(std::string_view token, AnswerCallback done);
  ClientRequestId submitBulkScores(std::string_view body, AnswerCallback done);
  ClientRequestId getStorageJsonValue(std::string_view path, AnswerCallback done);
  void logoutUser(SuccessCallback done);
  // The ranks page of a score, with the sid when there is one.
  std::string buildScoreUrl(std::string_view leaderboardId, std::string_view score, const ScoreOptions& options);

 private:
  enum class RequestState { PENDING, CANCELLED, WAITING_FOR_TOKEN };

  // The HTTP status (0 on a transport failure) with the answer.
  using StatusCallback = std::function<void(int status, const std::optional<nlohmann::json>& answer)>;

  ClientRequestId send(ClientRequestId id, net::ServiceRequest request, StatusCallback done);
  void answered(ClientRequestId id, const engine::http::Response& response, const StatusCallback& done);
  void authorized(ClientRequestId id, std::string path, engine::http::Method method, net::Params params,
                  AnswerCallback done, RefusedCallback refused, bool retried);
  void requestAnonymousToken(TokenCallback done);
  // Stores the token, sid and player of a token answer; nothing when it holds no token.
  std::optional<std::string> keepToken(const std::optional<nlohmann::json>& answer);
  void keepPlayer(const nlohmann::json& player);
  net::ServiceRequest signedPost(std::string_view path, net::Params params) const;
  net::Params deviceParams() const;
  void rememberSecrets();
  // A token answer's secrets, before its text is dumped.
  void learnSecrets(const nlohmann::json& answer);

  ScoreServiceConfig settings;
  DeviceProfile profile;
  engine::http::HttpClient& http;
  engine::EventDispatcher& runtime;
  KeyValueStorage& storage;
  net::SecretFilter secrets;
  std::map<ClientRequestId, RequestState> requestStates;
  ClientRequestId nextRequestId = 1;
  std::optional<std::string> accessToken;
  std::vector<TokenCallback> waitingForToken;  // while an anonymous token is asked for
  bool isLogged = false;
  std::string state;
};

}  // namespace game
