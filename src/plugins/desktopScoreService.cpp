/*
 * Carries the game's score-service calls to the network client, the post queue, the browser opener
 * and the rank box. Requests are checked first, then sent at once or queued, and their outcome
 * comes back through the callback rather than the return value. The rank box follows a longer
 * path: the end of a level waits for the queue to settle, asks for the ranks, and shows the best
 * one. The last box's record and a counter of hides tie these steps together, so that an overtaken
 * wait does nothing and a hidden box can return.
 */
#include "plugins/desktopScoreService.hpp"

#include "engine/core/log.hpp"
#include "engine/events/dispatcher.hpp"
#include "online/bulkScoreParts.hpp"
#include "online/scoreClient.hpp"
#include "online/scorePostQueue.hpp"
#include "plugins/rankBox.hpp"

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace game {
namespace {

constexpr int PLUGIN_DONE = 0;
constexpr std::string_view BULK_SCORES_PATH = "/scores/bulk/json";

// The flag is written after the copy, so it replaces a field of the same name in the answer;
// "response" keeps the answer unchanged.
nlohmann::json resultOf(const std::optional<nlohmann::json>& answer) {
  if (!answer) return {{"isError", true}};
  nlohmann::json result = *answer;
  result["isError"] = false;
  result["response"] = *answer;
  return result;
}

// Only the all-lower and all-upper spellings match; "Get" gives nothing, and the caller reports an
// unknown method.
std::optional<engine::http::Method> methodOf(std::string_view word) {
  if (word == "get" || word == "GET") return engine::http::Method::GET;
  if (word == "post" || word == "POST") return engine::http::Method::POST;
  return std::nullopt;
}

}  // namespace

// Null means no parameters and gives an empty map, which differs from the empty optional for
// unusable input. One nested object, list or null value refuses the whole record. {"score": 120,
// "final": true} becomes "120" and "true".
std::optional<std::map<std::string, std::string>> requestParams(const nlohmann::json& parameters) {
  if (parameters.is_null()) return std::map<std::string, std::string>{};
  if (!parameters.is_object()) return std::nullopt;
  std::map<std::string, std::string> params;
  for (const auto& [name, value] : parameters.items()) {
    if (value.is_string()) {
      params[name] = value.get<std::string>();
    } else if (value.is_boolean() || value.is_number()) {
      params[name] = value.dump();
    } else {
      return std::nullopt;
    }
  }
  return params;
}

DesktopScoreService::DesktopScoreService(ScoreClient& client, ScorePostQueue& queue, engine::EventDispatcher& runtime,
                                         PageOpener openPage, RankBox* rankBox)
    : client(client), queue(queue), runtime(runtime), openPage(std::move(openPage)), rankBox(rankBox) {}

int DesktopScoreService::initialize(std::string_view, std::string_view) {
  queue.deliver();
  return PLUGIN_DONE;
}

// The desktop has no push notifications.
int DesktopScoreService::registerForPushNotification() { return PLUGIN_ABSENT; }
int DesktopScoreService::checkNotification() { return PLUGIN_ABSENT; }

int DesktopScoreService::api(std::string_view method, std::string_view path, const nlohmann::json& parameters,
                             engine::OwnerId owner, PluginCallback callback) {
  const auto params = requestParams(parameters);
  // Every answer goes through this wrapper, which drops it when there is no callback or the owner
  // has died in the meantime. It is copied into the pending request, so it outlives this call.
  const auto reply = [owner, callback = std::move(callback)](const nlohmann::json& result) {
    if (callback && engine::Owner::isAlive(owner)) callback(result);
  };
  // A refused request answers through the callback before this method returns, and still returns
  // PLUGIN_DONE. The check must stay ahead of the branches below, which dereference the
  // parameters.
  if (!params || path.empty() || path.front() != '/') {
    engine::log::warn("score service: a request with unusable parameters was not sent");
    reply({{"isError", true}});
    return PLUGIN_DONE;
  }
  if (method == "postEventually") {
    postEventually(path, *params, reply);
    return PLUGIN_DONE;
  }
  const auto verb = methodOf(method);
  if (!verb) {
    engine::log::warn("score service: unknown request method '{}'", method);
    reply({{"isError", true}});
    return PLUGIN_DONE;
  }
  client.doAuthRequest(path, *verb, *params,
                       [reply](const std::optional<nlohmann::json>& answer) { reply(resultOf(answer)); });
  return PLUGIN_DONE;
}

void DesktopScoreService::postEventually(std::string_view path, const net::Params& params,
                                         std::function<void(const nlohmann::json&)> reply) {
  std::vector<net::Params> posts;
  const auto body = params.find("body");
  // Only a post to the bulk path that has a body is split. Each part becomes a copy of all the
  // parameters with its own body.
  const auto parts = path == BULK_SCORES_PATH && body != params.end() ? splitBulkScores(body->second)
                                                                      : std::vector<std::string>{};
  for (const auto& part : parts) {
    posts.push_back(params);
    posts.back()["body"] = part;
  }
  // Guarantees at least one post. With none, the countdown below would never reach zero and the
  // caller would get no answer.
  if (posts.empty()) posts.push_back(params);
  // One answer for the whole: taken when every part was.
  struct Outcome {
    std::size_t left;
    bool taken = true;
    std::function<void(const nlohmann::json&)> reply;
  };
  // Shared by the callbacks of all parts, since they may finish after this method has returned.
  auto outcome = std::make_shared<Outcome>(Outcome{posts.size(), true, std::move(reply)});
  // With three parts the count goes 3, 2, 1, 0 and the reply leaves at 0. One refused part makes
  // the whole an error, whatever the others bring.
  const auto partDone = [outcome](bool taken) {
    outcome->taken = outcome->taken && taken;
    if (--outcome->left == 0) outcome->reply({{"isError", !outcome->taken}});
  };
  // If the second of three parts is not kept, i is 1 and two refusals are counted, for parts 1 and
  // 2. The count is then held open by part 0 alone, and its outcome triggers the reply.
  for (std::size_t i = 0; i < posts.size(); ++i) {
    if (!queue.enqueue(path, posts[i], partDone)) {
      // The parts not kept count as refused; those kept still go.
      for (std::size_t rest = i; rest < posts.size(); ++rest) partDone(false);
      return;
    }
  }
}

// A null pointer means no parameters. There is no callback here, so failure shows in the return
// value, unlike in api.
int DesktopScoreService::view(std::string_view path, const nlohmann::json* parameters) {
  auto params = parameters ? requestParams(*parameters) : std::map<std::string, std::string>{};
  if (!params || path.empty() || path.front() != '/') {
    engine::log::warn("score service: a page with unusable parameters was not opened");
    return PLUGIN_ABSENT;
  }
  // The session id and language are written last and replace values the caller gave under these
  // names. Without a session the page opens with no "sid".
  if (const auto sid = client.getSID()) (*params)["sid"] = *sid;
  (*params)["lang"] = client.device().language;
  const std::string url =
      net::concatenateUrlArguments(client.platformBaseUrl() + std::string(path), net::buildQueryString(*params));
  return openPage(url) ? PLUGIN_DONE : PLUGIN_ABSENT;
}

int DesktopScoreService::afterLevel(std::string_view leaderboardId, int, double) {
  if (!rankBox) return PLUGIN_ABSENT;
  // Ends the previous level's wait or request before the record is replaced, so that a late answer
  // is not stored for the new board. It also moves the counter on before the new wait copies it.
  hideRankbox();
  lastRankbox = LastRankbox{std::string(leaderboardId)};
  askRanksAfterPosts(lastRankbox->leaderboardId);
  return PLUGIN_DONE;
}

void DesktopScoreService::askRanksAfterPosts(const std::string& leaderboardId) {
  // The level's score post leaves just before: ranks asked while it is on its way would come
  // without it. They wait for it, and go anyway when it could not be delivered.
  queue.whenSettled([this, self = ownerId(), ask = rankAsks, board = leaderboardId] {
    if (engine::Owner::isAlive(self) && ask == rankAsks) askRanks(board);
  });
}

void DesktopScoreService::askRanks(const std::string& leaderboardId) {
  const net::Params params = {{"locationMode", "worldwide"}, {"addGeo", "true"},        {"addFriends", "true"},
                              {"bestScoreOnly", "true"},     {"sameRankScoreEq", "true"}};
  // The request's number is kept so that hideRankbox can cancel it; the callback clears it once
  // the answer is in.
  rankRequest = client.doAuthRequest(
      "/scores/" + net::percentEncode(leaderboardId) + "/ranks", engine::http::Method::GET, params,
      [this](const std::optional<nlohmann::json>& answer) {
        rankRequest.reset();
        // Set for any answer, even one without ranks. A failed request leaves it false, so showing
        // the box again asks anew.
        if (answer && lastRankbox) lastRankbox->answered = true;
        const auto ranks = answer ? answer->find("ranks") : nlohmann::json::const_iterator();
        if (!answer || ranks == answer->end()) return;
        const auto places = ranks->find("geo");
        // getBestScore would turn an empty list into NO_RANK "worldwide", and the box would show
        // 12345. A list whose places are all at or beyond RANK_LIMIT does still show that.
        if (places != ranks->end() && places->is_array() && places->empty()) {
          engine::log::notice("score service: no rank on this board yet; no rank box");
          return;
        }
        if (const auto best = getBestScore(*ranks)) {
          // Kept so that showRankboxAgain can redraw the box without another request.
          if (lastRankbox) lastRankbox->best = best;
          rankBox->show(*best);
        } else {
          engine::log::warn("score service: a ranks answer without places; no rank box");
        }
      });
}

// Leaves the last box's record in place, which is what lets it be shown again.
int DesktopScoreService::hideRankbox() {
  if (!rankBox) return PLUGIN_ABSENT;
  ++rankAsks;  // a wait for the post ends here too
  if (rankRequest) client.cancel(*rankRequest);
  rankRequest.reset();
  rankBox->hide();
  return PLUGIN_DONE;
}

int DesktopScoreService::showRankboxAgain() {
  if (!rankBox) return PLUGIN_ABSENT;
  if (!lastRankbox) {
    engine::log::notice("score service: no rank box to show again");
    return PLUGIN_DONE;
  }
  // Drops a wait or request still running, so that asking again does not leave two under way. An
  // answered board without a best rank shows nothing and is not asked again.
  hideRankbox();
  if (!lastRankbox->answered) {
    askRanksAfterPosts(lastRankbox->leaderboardId);
  } else if (lastRankbox->best) {
    rankBox->show(*lastRankbox->best);
  }
  return PLUGIN_DONE;
}

// Forgetting the record makes this final: showRankboxAgain then only logs a notice, until
// afterLevel sets a new one.
int DesktopScoreService::closeRankbox() {
  lastRankbox.reset();
  return hideRankbox();
}

void DesktopScoreService::reachabilityChanged(bool now) {
  // Nothing is known at first, and an empty optional equals neither true nor false, so the first
  // report always raises the event.
  if (reachable == now) return;
  reachable = now;
  engine::Event changed("scoreflexConnectivityChanged");
  changed.set("state", now ? "true" : "false");
  runtime.dispatch(changed);
  if (now) queue.deliver();
}

}  // namespace game
