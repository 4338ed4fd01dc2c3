/*
 * Talks to the score service: gets and stores access tokens, sends requests and sorts their
 * answers. A call that needs a token goes through doAuthRequest(), which waits for
 * getAccessToken(), adds the token and sends; a refused token is dropped and the request goes once
 * more with a new one. Token calls use platformRequest() directly. Both ways meet in send() and
 * answered(), which track each id in requestStates so that a cancelled request ends without a
 * callback. Tokens live in memory and in storage, and both copies must change together. Player
 * records and logouts are announced as runtime events.
 */
#include "online/scoreClient.hpp"

#include "core/keyValueStorage.hpp"
#include "engine/core/log.hpp"
#include "engine/events/dispatcher.hpp"
#include "engine/http/httpClient.hpp"
#include "engine/http/jsonBody.hpp"
#include "engine/json/jsonFile.hpp"
#include "engine/json/values.hpp"
#include "engine/system/deviceInfo.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace game {
namespace {

using engine::http::Method;

constexpr std::string_view PREFIX = "sfx-";
constexpr std::string_view ACCESS_TOKEN_KEY = "sgpAccessToken";
constexpr std::string_view SID_KEY = "sgpSID";
constexpr std::string_view PLAYER_KEY = "cachedJsonPlayer";
constexpr std::string_view LOGGED_KEY = "sgpPlayerLogged";

constexpr std::array<std::string_view, 60> SUPPORTED_LANGUAGES = {
    "af", "ar", "be", "bg", "bn", "ca", "cs", "da", "de", "el", "en", "en_GB", "en_US", "es", "es_ES",
    "es_MX", "et", "fa", "fi", "fr", "fr_FR", "fr_CA", "he", "hi", "hr", "hu", "id", "is", "it", "ja",
    "ko", "lt", "lv", "mk", "ms", "nb", "nl", "pa", "pl", "pt", "pt_PT", "pt_BR", "ro", "ru", "sk",
    "sl", "sq", "sr", "sv", "sw", "ta", "th", "tl", "tr", "uk", "vi", "zh", "zh_CN", "zh_TW", "zh_HK"};

// The shared prefix lets clearPersistentData() delete this client's entries with one pattern and
// leave the other keys of the storage alone.
std::string storageKey(std::string_view key) { return std::string(PREFIX) + std::string(key); }

// The login state must not be guessable: 128 random bits as hex.
std::string randomState() {
  std::random_device source;
  std::string out;
  // Each draw gives 32 bits, padded to eight digits, so the result has 32 characters even when a
  // draw starts with zeros.
  for (int i = 0; i < 4; ++i) out += fmt::format("{:08x}", source());
  return out;
}

// These limits count bytes, not characters: a name in a script that takes three bytes per letter
// in UTF-8 fits 42 letters into 128 bytes.
constexpr std::size_t MAX_ID_BYTES = 256;
constexpr std::size_t MAX_NAME_BYTES = 128;
constexpr std::size_t MAX_ADDRESS_BYTES = 2048;

bool hasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    // Where char is signed, bytes of UTF-8 text from 0x80 up are negative and would count as below
    // 0x20; the cast keeps accented names acceptable.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
}

// Tokens, sids and ids go into URLs, headers and file names: short visible ASCII only.
bool isSoundId(std::string_view text) {
  return !text.empty() && text.size() <= MAX_ID_BYTES && std::all_of(text.begin(), text.end(), [](char c) {
    return c > 0x20 && c < 0x7f;
  });
}

// An absent or null field passes, since the record may lack it; a value of another type, an
// overlong text or one with control characters does not.
bool isSoundText(const nlohmann::json& record, const char* field, std::size_t maxBytes) {
  const auto* value = engine::json::find(record, field);
  if (!value || value->is_null()) return true;
  if (!value->is_string()) return false;
  const auto& text = value->get_ref<const std::string&>();
  return text.size() <= maxBytes && !hasControlCharacter(text);
}

// The fields of the player record the game reads and keeps.
bool isSoundPlayer(const nlohmann::json& player) {
  // The id is the one field that must be there; name and address are optional.
  const auto* id = engine::json::find(player, "id");
  return id && id->is_string() && isSoundId(id->get_ref<const std::string&>()) &&
         isSoundText(player, "nickName", MAX_NAME_BYTES) && isSoundText(player, "avatarUrl", MAX_ADDRESS_BYTES);
}

const nlohmann::json* errorRecord(const nlohmann::json& answer) {
  const auto it = answer.find("error");
  return it == answer.end() ? nullptr : &*it;
}

// Expired or unknown: either way only a new token helps.
bool isTokenRefused(const nlohmann::json& answer) {
  // The error code is checked for its type before it is read, so an error given as plain text or
  // with a textual code counts as some other failure and does not cost the player their token.
  const auto* error = errorRecord(answer);
  if (!error || !error->is_object()) return false;
  const auto code = error->find("code");
  if (code == error->end() || !code->is_number_integer()) return false;
  const auto value = code->get<long long>();
  return value == TOKEN_EXPIRED || value == TOKEN_INVALID;
}

// A client error that asking again cannot mend; a timeout or a rate limit may pass.
bool isRefusedForGood(int status) { return status >= 400 && status < 500 && status != 408 && status != 429; }

// A "body" text wins over the "message" inside the error record; with neither, the message is
// empty.
std::string errorMessage(const nlohmann::json& answer) {
  if (const auto body = answer.find("body"); body != answer.end() && body->is_string()) return body->get<std::string>();
  if (const auto* error = errorRecord(answer); error && error->is_object()) {
    const auto message = error->find("message");
    if (message != error->end() && message->is_string()) return message->get<std::string>();
  }
  return "";
}

// Assignment by name replaces what the caller has put in already, and `extra` comes last, so it
// wins over the defaults and over the named options here.
void addScoreOptions(net::Params& params, const ScoreOptions& options) {
  if (options.time) params["time"] = *options.time;
  if (options.meta) params["meta"] = *options.meta;
  if (options.latLng) params["location"] = fmt::format("{},{}", options.latLng->first, options.latLng->second);
  for (const auto& [name, value] : options.extra) params[name] = value;
}

}  // namespace

bool isValidLanguage(std::string_view code) {
  return std::find(SUPPORTED_LANGUAGES.begin(), SUPPORTED_LANGUAGES.end(), code) != SUPPORTED_LANGUAGES.end();
}

DeviceProfile desktopDeviceProfile(std::string_view deviceId) {
  const auto info = engine::system::deviceInfo();
  // The profile knows two platforms: systems other than these two are reported as "Android".
  const bool apple = info.platformName == "iPhone OS" || info.platformName == "Mac OS X";
  return DeviceProfile{.platform = apple ? "iOS" : "Android",
                       .model = info.model,
                       .name = info.name,
                       .id = std::string(deviceId),
                       .language = isValidLanguage(info.language) ? info.language : "en"};
}

ScoreClient::ScoreClient(ScoreServiceConfig config, DeviceProfile device, engine::http::HttpClient& http,
                         engine::EventDispatcher& runtime, KeyValueStorage& storage)
    : settings(std::move(config)), profile(std::move(device)), http(http), runtime(runtime), storage(storage) {
  // Known from the start, so that even the first dumped request has it blanked.
  secrets.add(settings.clientSecret);
}

std::string ScoreClient::platformBaseUrl() const { return settings.scheme + settings.host + "/" + settings.version; }

std::optional<std::string> ScoreClient::getPersistentData(std::string_view key) const {
  return storage.getData(storageKey(key));
}

void ScoreClient::setPersistentData(std::string_view key, std::optional<std::string_view> value) {
  // Without a value the key is written with a default StorageValue instead of being deleted.
  storage.addOrUpdateData(storageKey(key), value ? StorageValue(*value) : StorageValue());
}

// The memory copies go too: getAccessToken() looks at accessToken first and would hand out the
// dropped token again.
void ScoreClient::clearPersistentData() {
  accessToken.reset();
  isLogged = false;
  storage.deleteMatching(std::string(PREFIX) + "%");
}

void ScoreClient::rememberSecrets() {
  if (const auto token = getPersistentData(ACCESS_TOKEN_KEY)) secrets.add(*token);
  if (const auto sid = getPersistentData(SID_KEY)) secrets.add(*sid);
}

// Storage is asked only while the flag is down, so a login from an earlier run is picked up on the
// first call. Whoever writes LOGGED_KEY must therefore set isLogged as well.
bool ScoreClient::isPlayerLogged() {
  if (!isLogged && getPersistentData(LOGGED_KEY) == "1") isLogged = true;
  return isLogged;
}

// Stores the record first, then announces it. Callers check it with isSoundPlayer() beforehand, as
// listeners get it as it is.
void ScoreClient::keepPlayer(const nlohmann::json& player) {
  setPersistentData(PLAYER_KEY, player.dump());
  engine::Event fetched("playerInfoFetched");
  fetched.set("player", std::make_shared<const nlohmann::json>(player));
  runtime.dispatch(fetched);
}

// Looks in memory, then in storage, then asks the service. In the first two cases `done` runs
// before this function returns, so callers must have their own state ready before the call. A
// token read from storage also brings back the stored player, which is announced once, because
// later calls end at the first line.
void ScoreClient::getAccessToken(TokenCallback done) {
  if (accessToken) return done(accessToken);
  if (const auto stored = getPersistentData(ACCESS_TOKEN_KEY)) {
    accessToken = stored;
    rememberSecrets();
    if (const auto text = getPersistentData(PLAYER_KEY)) {
      const auto player = engine::json::parse(*text, "the stored player");
      // The stored text is checked like a fresh answer; a bad record is left out, but the token is
      // still used.
      if (player && player->is_object() && isSoundPlayer(*player)) {
        keepPlayer(*player);
      } else {
        engine::log::warn("score service: the stored player is unreadable; not used");
      }
    }
    return done(accessToken);
  }
  requestAnonymousToken(std::move(done));
}

std::optional<std::string> ScoreClient::getSID() const {
  auto sid = getPersistentData(SID_KEY);
  if (!sid) engine::log::warn("score service: no sid stored yet");
  return sid;
}

// The common description of this device, used for the anonymous token and for the login page.
net::Params ScoreClient::deviceParams() const {
  return {{"deviceId", profile.id},     {"devicePlatform", profile.platform}, {"deviceModel", profile.model},
          {"deviceName", profile.name}, {"clientId", settings.clientId},     {"lang", profile.language}};
}

net::ServiceRequest ScoreClient::signedPost(std::string_view path, net::Params params) const {
  return net::ServiceRequest{.url = platformBaseUrl() + std::string(path),
                             .method = Method::POST,
                             .params = std::move(params),
                             .secret = settings.clientSecret,
                             .timeoutSec = settings.timeoutSec};
}

void ScoreClient::requestAnonymousToken(TokenCallback done) {
  // Requests made before the first token came share its answer: one anonymous player a start.
  waitingForToken.push_back(std::move(done));
  // A longer list means a request is already on its way, and its answer will serve this caller
  // too.
  if (waitingForToken.size() > 1) return;
  platformRequest(signedPost("/oauth/anonymousAccessToken", deviceParams()),
                  [this](const std::optional<nlohmann::json>& answer) {
                    const auto token = keepToken(answer);
                    // The list is emptied before the callbacks run. One of them may ask for a
                    // token again, and must then start a new request instead of growing the list
                    // being walked.
                    for (const auto& waiting : std::exchange(waitingForToken, {})) waiting(token);
                  });
}

// Takes over a token answer. Without a usable token nothing is stored; a bad sid or player record
// is skipped with a warning and the token is kept all the same. The token is in place before
// keepPlayer() announces the player, so a listener that sends a request at once finds it.
std::optional<std::string> ScoreClient::keepToken(const std::optional<nlohmann::json>& answer) {
  if (!answer) return std::nullopt;
  const auto token = answer->find("accessToken");
  const nlohmann::json* text = token != answer->end() && token->is_object() ? engine::json::find(*token, "token") : nullptr;
  if (!text || !text->is_string() || !isSoundId(text->get_ref<const std::string&>())) {
    engine::log::error("score service: the token answer holds no usable token");
    return std::nullopt;
  }
  accessToken = text->get<std::string>();
  secrets.add(*accessToken);
  setPersistentData(ACCESS_TOKEN_KEY, *accessToken);
  if (const auto sid = answer->find("sid"); sid != answer->end() && sid->is_string()) {
    if (isSoundId(sid->get_ref<const std::string&>())) {
      secrets.add(sid->get_ref<const std::string&>());
      setPersistentData(SID_KEY, sid->get_ref<const std::string&>());
    } else {
      engine::log::warn("score service: an unusable sid was skipped");
    }
  }
  if (const auto me = answer->find("me"); me != answer->end() && me->is_object()) {
    if (isSoundPlayer(*me)) {
      keepPlayer(*me);
    } else {
      engine::log::warn("score service: a player record with unusable fields was skipped");
    }
  }
  return accessToken;
}

// For calls that carry no access token: they get a new id, and the callback hears only the answer,
// not the status.
ClientRequestId ScoreClient::platformRequest(net::ServiceRequest request, AnswerCallback done) {
  return send(nextRequestId++, std::move(request),
              [done = std::move(done)](int, const std::optional<nlohmann::json>& answer) { done(answer); });
}

ClientRequestId ScoreClient::send(ClientRequestId id, net::ServiceRequest request, StatusCallback done) {
  auto [entry, added] = requestStates.try_emplace(id, RequestState::PENDING);
  // An authorized request arrives here as WAITING_FOR_TOKEN and moves on to PENDING. A cancelled
  // one keeps its mark, so that answered() still drops its answer.
  if (!added && entry->second != RequestState::CANCELLED) entry->second = RequestState::PENDING;
  auto httpRequest = net::toHttpRequest(request);
  httpRequest.maxBodyBytes = MAX_ANSWER_BYTES;
  if (settings.dumpRequests) {
    // A GET carries its parameters in the query and other methods in the body, so the dump shows
    // whichever holds them.
    net::dumpRequest(secrets, request.url, request.timeoutSec,
                     request.method == Method::GET ? net::buildQueryString(request.params) : httpRequest.body);
  }
  http.send(std::move(httpRequest), ownerId(),
            [this, id, done = std::move(done)](const engine::http::Response& response) { answered(id, response, done); });
  return id;
}

void ScoreClient::answered(ClientRequestId id, const engine::http::Response& response, const StatusCallback& done) {
  const auto entry = requestStates.find(id);
  const bool cancelled = entry == requestStates.end() || entry->second == RequestState::CANCELLED;
  // The entry goes before any callback runs, so the table holds only requests still under way. A
  // retry has to put its id back.
  if (entry != requestStates.end()) requestStates.erase(entry);
  if (cancelled) return;
  if (response.isError()) {
    engine::log::error("transport error when requesting platform ({})", engine::http::errorKindName(response.error));
    // Status 0 stands for "no answer at all". It lies outside the range of isRefusedForGood(), so
    // a broken connection is not taken for a refusal.
    return done(0, std::nullopt);
  }
  if (response.status >= 300 && response.status < 400) {
    engine::log::error("platform api error: the service answered {} (a redirect), not followed", response.status);
    return done(response.status, std::nullopt);
  }
  // The engine's reader: answers nested deeper than the game's own files are refused.
  const auto decoded = engine::http::parseJsonBody(response);
  if (settings.dumpRequests) {
    // Must come before the dump: a token answer holds secrets the filter has not met yet, and they
    // would be printed in full.
    if (decoded) learnSecrets(*decoded);
    net::dumpAnswer(secrets, response.body);
  }
  // There is no body to decode, so the status is logged here instead of a parse error.
  if (response.status != 200 && response.body.empty()) {
    engine::log::error("platform api error: status {}", response.status);
    engine::log::error("response IS NIL OMG");
    return done(response.status, std::nullopt);
  }
  if (!decoded) {
    engine::log::error("platform api error: {}", decoded.error());
    return done(response.status, std::nullopt);
  }
  if (!decoded->is_object()) {
    engine::log::error("platform api error: status {} with an answer that is no JSON object", response.status);
    return done(response.status, std::nullopt);
  }
  if (response.status != 200) {
    engine::log::error("platform api error: {}", engine::log::excerpt(secrets.scrub(errorMessage(*decoded))));
    // The decoded object is passed on despite the status, because authorized() has to read the
    // error code in it to spot a refused token.
    return done(response.status, *decoded);
  }
  done(response.status, *decoded);
}

// Reads the same fields as keepToken() but without its checks, so a token or sid that will be
// turned down is blanked in the dump as well.
void ScoreClient::learnSecrets(const nlohmann::json& answer) {
  if (!answer.is_object()) return;
  if (const auto sid = answer.find("sid"); sid != answer.end() && sid->is_string()) secrets.add(sid->get<std::string>());
  if (const auto token = answer.find("accessToken"); token != answer.end() && token->is_object()) {
    if (const auto text = token->find("token"); text != token->end() && text->is_string()) {
      secrets.add(text->get<std::string>());
    }
  }
}

// Only marks the request; the transfer is not stopped. The entry is cleared once the token or the
// answer arrives, and the callback is not called. An id that is finished or unknown is ignored.
void ScoreClient::cancel(ClientRequestId id) {
  if (const auto entry = requestStates.find(id); entry != requestStates.end()) entry->second = RequestState::CANCELLED;
}

ClientRequestId ScoreClient::doAuthRequest(std::string_view path, Method method, net::Params params,
                                           AnswerCallback done, RefusedCallback refused) {
  const ClientRequestId id = nextRequestId++;
  // Set before authorized() runs: with a token at hand its callback comes at once, and without an
  // entry it would take the request for a cancelled one.
  requestStates[id] = RequestState::WAITING_FOR_TOKEN;
  authorized(id, std::string(path), method, std::move(params), std::move(done), std::move(refused), false);
  return id;
}

// One round of an authorized request: get a token, send, judge the answer. `retried` is true in
// the second round, which is the last.
void ScoreClient::authorized(ClientRequestId id, std::string path, Method method, net::Params params,
                             AnswerCallback done, RefusedCallback refused, bool retried) {
  getAccessToken([this, id, path = std::move(path), method, params = std::move(params), done = std::move(done),
                  refused = std::move(refused), retried](const std::optional<std::string>& token) mutable {
    const auto entry = requestStates.find(id);
    // The caller may have cancelled while the token was being fetched; then nothing is sent.
    if (entry == requestStates.end() || entry->second == RequestState::CANCELLED) {
      if (entry != requestStates.end()) requestStates.erase(entry);
      return;
    }
    if (!token) {
      requestStates.erase(entry);
      engine::log::warn("cannot perform authorized request. AccessToken is nil");
      return done(std::nullopt);
    }
    // The token goes into a copy. `params` stays without it, so a second round starts from the
    // caller's own parameters.
    net::Params withToken = params;
    withToken["accessToken"] = *token;
    net::ServiceRequest request{.url = platformBaseUrl() + path,
                                .method = method,
                                .params = std::move(withToken),
                                .secret = settings.clientSecret,
                                .timeoutSec = settings.timeoutSec};
    send(id, std::move(request),
         [this, id, path, method, params, done, refused, retried, sentWith = *token](
             int status, const std::optional<nlohmann::json>& answer) {
           if (answer && isTokenRefused(*answer)) {
             // One retry per request: a service that refuses every token would otherwise keep the
             // client fetching new ones forever.
             if (retried) {
               engine::log::error("score service: a fresh token was refused at once; request dropped");
               return done(std::nullopt);
             }
             // Requests that left with the same token all hear this: the first one forgets it,
             // the others go again with the token that replaced it.
             if (accessToken == sentWith || (!accessToken && getPersistentData(ACCESS_TOKEN_KEY) == sentWith)) {
               engine::log::warn("score service: the access token was refused; a new anonymous one is fetched");
               // Say A and B both left with token T1. A's refusal finds T1 still current, clears
               // it and later gets T2. B's refusal then finds T2, or no token while T2 is on its
               // way, so it skips this block and T2 survives. Clearing comes before the event, so
               // listeners no longer find the refused token.
               clearPersistentData();
               runtime.dispatch(engine::Event("platformLoggedOut"));
             }
             // answered() has erased the entry. Putting it back under the same id lets the caller
             // cancel the second round with the id it already holds.
             requestStates[id] = RequestState::WAITING_FOR_TOKEN;
             return authorized(id, path, method, params, done, refused, true);
           }
           // Only one of the two callbacks is called: `refused` gets a lasting client error such
           // as 404, while 408, 429, server errors and lost connections go on to `done`.
           if (refused && isRefusedForGood(status)) return refused(status);
           if (!answer || errorRecord(*answer)) return done(std::nullopt);
           done(answer);
         });
  });
}

std::string ScoreClient::getAuthorizeRequestUrl() {
  // Each call draws a new value and overwrites the last, so the member matches only the address
  // built most recently.
  state = randomState();
  net::Params params = deviceParams();
  params.erase("lang");
  params.insert({{"responseType", "code"},
                 {"state", state},
                 {"forceMerge", "true"},
                 {"scope", "player"},
                 {"lang", profile.language}});
  // With an anonymous token in storage, the login page is told which anonymous player is logging
  // in.
  if (const auto token = getPersistentData(ACCESS_TOKEN_KEY)) params["anonymousAccessToken"] = *token;
  return net::concatenateUrlArguments(platformBaseUrl() + "/oauth/web/authorize", net::buildQueryString(params));
}

void ScoreClient::codeToAccessToken(std::string_view code, TokenCallback done) {
  // The code can be exchanged for a token, so the filter learns it before the request is dumped.
  secrets.add(code);
  const net::Params params = {{"code", std::string(code)}, {"clientId", settings.clientId}, {"lang", profile.language}};
  platformRequest(signedPost("/oauth/accessToken", params),
                  [this, done = std::move(done)](const std::optional<nlohmann::json>& answer) {
                    const auto token = keepToken(answer);
                    // The login is marked in storage and in memory, and only once a usable token
                    // was kept; a failed exchange leaves the earlier token and flag as they were.
                    if (token) {
                      setPersistentData(LOGGED_KEY, "1");
                      isLogged = true;
                    }
                    done(token);
                  });
}

ClientRequestId ScoreClient::getPlayerInformation(std::string_view playerId, AnswerCallback done) {
  // An empty id asks for the player the token belongs to.
  const std::string id = playerId.empty() ? "me" : std::string(playerId);
  return doAuthRequest("/players/" + id, Method::GET, {}, std::move(done));
}

ClientRequestId ScoreClient::submitScore(std::string_view leaderboardId, std::string_view score,
                                         const ScoreOptions& options, AnswerCallback done) {
  net::Params params = {{"score", std::string(score)}, {"computeRanks", "true"}, {"addGeo", "true"},
                        {"addFriends", "true"},        {"topFriends", "1"},      {"scoreMode", "best"}};
  // Runs after the defaults are set, so an `extra` entry named "scoreMode" replaces "best".
  addScoreOptions(params, options);
  return doAuthRequest("/scores/" + std::string(leaderboardId), Method::POST, std::move(params), std::move(done));
}

ClientRequestId ScoreClient::getLeaderboard(std::string_view leaderboardId, const net::Params& options,
                                            AnswerCallback done) {
  net::Params params = {{"addMe", "true"}, {"addFirst", "true"}};
  // The caller's options come second and win: passing "addMe" as "false" replaces the default.
  for (const auto& [name, value] : options) params[name] = value;
  return doAuthRequest("/leaderboards/" + std::string(leaderboardId), Method::GET, std::move(params), std::move(done));
}

ClientRequestId ScoreClient::submitDeviceToken(std::string_view token, AnswerCallback done) {
  return doAuthRequest("/notifications/deviceTokens", Method::POST, {{"token", std::string(token)}}, std::move(done));
}

ClientRequestId ScoreClient::submitBulkScores(std::string_view body, AnswerCallback done) {
  // The scores arrive as finished text and travel in one parameter named "body"; nothing is
  // checked here.
  return doAuthRequest("/scores/bulk/json", Method::POST, {{"body", std::string(body)}}, std::move(done));
}

ClientRequestId ScoreClient::getStorageJsonValue(std::string_view path, AnswerCallback done) {
  // Values are kept per game: with game id "g1" and path "a/b" the request goes to
  // "/storage/g1/a/b".
  return doAuthRequest("/storage/" + settings.gameId + "/" + std::string(path), Method::GET, {}, std::move(done));
}

void ScoreClient::logoutUser(SuccessCallback done) {
  // Without a login there is nothing to end, so the caller hears false at once and no request is
  // sent.
  if (!isPlayerLogged()) return done(false);
  doAuthRequest("/oauth/logout", Method::POST, {}, [this, done = std::move(done)](const std::optional<nlohmann::json>& answer) {
    // Without an answer `flag` is an empty iterator that must not be compared or read; the test of
    // `answer` comes first in the next line and stops there.
    const auto flag = answer ? answer->find("success") : nlohmann::json::const_iterator();
    const bool success = answer && flag != answer->end() && flag->is_boolean() && flag->get<bool>();
    // Only a confirmed logout changes the local state. Token and flag are each reset in storage
    // and in memory, because getAccessToken() and isPlayerLogged() consult both and would bring
    // back the copy left behind.
    if (success) {
      setPersistentData(ACCESS_TOKEN_KEY, std::nullopt);
      accessToken.reset();
      setPersistentData(LOGGED_KEY, "0");
      isLogged = false;
    }
    done(success);
  });
}

// Builds the address of the ranks page and sends nothing. The page gets the sid instead of an
// access token; when none is stored, the parameter is left out and the address is still returned.
std::string ScoreClient::buildScoreUrl(std::string_view leaderboardId, std::string_view score,
                                       const ScoreOptions& options) {
  net::Params params = {{"score", std::string(score)}, {"computeRanks", "true"},
                        {"addGeo", "true"},            {"addFriends", "true"},
                        {"topFriends", "1"},           {"locationMode", "playerHomeNearby"},
                        {"scoreMode", "best"},         {"template", "1"},
                        {"model", "1"},                {"lang", profile.language}};
  addScoreOptions(params, options);
  if (const auto sid = getSID()) params["sid"] = *sid;
  return platformBaseUrl() + "/web/scores/" + std::string(leaderboardId) + "/ranks?" + net::buildQueryString(params);
}

}  // namespace game
