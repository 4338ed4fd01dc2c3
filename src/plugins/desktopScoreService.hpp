// The score-service plug-in on the desktop: requests go to the configured service through the
// game's client, "postEventually" through the durable post queue, pages open in the system
// browser, and reachability of the service is reported as the plug-in's connectivity event.
#pragma once

#include "engine/core/owner.hpp"
#include "online/networkUtils.hpp"
#include "plugins/nativeLibraries.hpp"
#include "plugins/rankBox.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {
class EventDispatcher;
}

namespace game {

class ScoreClient;
class ScorePostQueue;

// Opens a page in the user's browser; false when it could not.
using PageOpener = std::function<bool(const std::string& url)>;

class DesktopScoreService : public ScoreServicePlugin, public engine::Owner {
 public:
  // Without a rank box, afterLevel shows nothing.
  DesktopScoreService(ScoreClient& client, ScorePostQueue& queue, engine::EventDispatcher& runtime,
                      PageOpener openPage, RankBox* rankBox = nullptr);

  int initialize(std::string_view clientId, std::string_view clientSecret) override;
  int registerForPushNotification() override;
  int checkNotification() override;
  // The callback gets {isError, response}; the fields of the answer are on the result too.
  int api(std::string_view method, std::string_view path, const nlohmann::json& parameters, engine::OwnerId owner,
          PluginCallback callback) override;
  int view(std::string_view path, const nlohmann::json* parameters) override;
  // Asks the level's ranks, once the posts queued so far have landed, and shows the best one in
  // the rank box.
  int afterLevel(std::string_view leaderboardId, int mode, double score) override;
  // Hides the box and ends its ask; the box can be shown again.
  int hideRankbox() override;
  // The last box since afterLevel, with the answer it had; without one yet, asked again.
  int showRankboxAgain() override;
  int closeRankbox() override;

  // Reachability of the service's host: raises "scoreflexConnectivityChanged" on each change
  // and sends the queued posts once the service is back.
  void reachabilityChanged(bool reachable);

 private:
  // Queues the post; a bulk score post goes in parts the service takes.
  void postEventually(std::string_view path, const net::Params& params, std::function<void(const nlohmann::json&)> reply);
  void askRanksAfterPosts(const std::string& leaderboardId);
  void askRanks(const std::string& leaderboardId);

  // The rank box of the level that ended last, kept across a hide.
  struct LastRankbox {
    std::string leaderboardId;
    bool answered = false;
    std::optional<BestRank> best;  // once answered: the box shown, nothing when it had no rank
  };

  ScoreClient& client;
  ScorePostQueue& queue;
  engine::EventDispatcher& runtime;
  PageOpener openPage;
  std::optional<bool> reachable;
  RankBox* rankBox;
  std::optional<std::uint64_t> rankRequest;
  std::uint64_t rankAsks = 0;  // counts the asks and hides: a wait that was overtaken asks nothing
  std::optional<LastRankbox> lastRankbox;
};

// A parameter record as request parameters: texts as they are, flags as "true"/"false",
// numbers as JSON writes them; nothing for a record that is not an object of such values.
std::optional<std::map<std::string, std::string>> requestParams(const nlohmann::json& parameters);

}  // namespace game
