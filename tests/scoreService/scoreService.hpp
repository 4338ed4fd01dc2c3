// A score service for tests and local play: the REST interface the game's client speaks
// (tokens, scores, bulk post, bests, ranks, leaderboards, players, storage config) on
// 127.0.0.1 with a free port. It checks every signature and token, keeps its data in memory,
// and can be told to misbehave for the next requests.
#pragma once

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace testing_support {

enum class Fault {
  SERVER_ERROR,    // HTTP 500 with an error record
  EXPIRED_TOKEN,   // the token-expired error, whatever the token
  SLOW,            // answers normally after slowAnswer
  MALFORMED_JSON,  // status 200, a cut JSON text
  HTML,            // status 200, an HTML page
  WRONG_TYPES,     // status 200, JSON whose fields have the wrong types
  HUGE_BODY,       // status 200, a body far larger than any answer
  DROP,            // the connection closes halfway through the body
  REDIRECT,        // 307 to the same path at the redirect target
  ENDLESS_BODY,    // status 200, a chunked body that never ends
  GZIP_BOMB,       // status 200, a small gzip body that unpacks far larger than any answer
  DEEP_NESTING,    // status 200, JSON nested far deeper than any answer
  OVERLONG_TOKEN,  // a token answer whose token is overlong with a line break
  OVERLONG_FIELDS,  // a token answer with a sound token, an overlong sid and a player name with control characters
};

struct ScoreServiceSettings {
  std::string version = "v1";
  std::string clientId = "0123456789abcdef0123456789abcdef01234567";
  std::string clientSecret = "test-client-secret";
  std::string gameId = "quorzeltestgame1";
  std::chrono::milliseconds slowAnswer{1500};
};

inline constexpr int TOKEN_EXPIRED_CODE = 11003;

struct StoredScore {
  std::string playerId;
  long long score = 0;
  std::string meta;
  std::string time;
};

class ScoreService {
 public:
  explicit ScoreService(ScoreServiceSettings settings = {});
  ~ScoreService();
  ScoreService(const ScoreService&) = delete;
  ScoreService& operator=(const ScoreService&) = delete;

  // Binds 127.0.0.1 (port 0: a free one) and serves on its own thread; false when it cannot bind.
  bool start(int port = 0);
  void stop();
  int port() const { return boundPort; }
  std::string host() const;     // "127.0.0.1:port"
  std::string apiBase() const;  // "http://127.0.0.1:port/v1"
  const ScoreServiceSettings& settings() const { return config; }

  // `count` other players with falling scores on the leaderboard; every seventh has no name,
  // every fifth no avatar (the others' are served at their record's `avatarUrl`), every tenth
  // ties with the one before it, and every twenty-fifth is every player's friend.
  // From then on a new anonymous player is put halfway down it, to find their own row there.
  void seedPlayers(const std::string& leaderboardId, int count);

  // The next `count` requests (whose path holds `pathPart`) misbehave so.
  void failNext(Fault fault, int count = 1, std::string pathPart = "");
  // Every token issued so far answers the token-expired error from now on.
  void expireTokens();
  // Every token issued so far is unknown from now on, as after a restart of the service.
  void forgetTokens();
  void setStorageConfig(nlohmann::json config);
  // Where REDIRECT sends the request: "http://host:port".
  void setRedirectTarget(std::string origin);
  // A one-time code the code exchange accepts, as the login page would hand it out.
  std::string issueLoginCode();

  // What it holds, for the tests to look at.
  std::vector<StoredScore> scores(const std::string& leaderboardId) const;
  int tokensIssued() const;
  int refusedSignatures() const;
  int refusedTokens() const;
  std::vector<std::string> requestLines() const;
  std::vector<nlohmann::json> bulkPosts() const;  // each accepted bulk post's records, in order  // "POST /v1/scores/bulk/json" in arrival order

 private:
  struct Player {
    std::string id;
    std::string nickName;
    bool logged = false;
    bool hasAvatar = true;
  };
  struct Token {
    std::string playerId;
    bool expired = false;
  };

  void routes();
  bool misbehave(const httplib::Request& req, httplib::Response& res);
  bool signatureHolds(const httplib::Request& req);
  const Player* playerOf(const httplib::Request& req, httplib::Response& res);
  nlohmann::json issueToken(const std::string& playerId);
  nlohmann::json playerRecord(const Player& player) const;
  void storeScore(const std::string& leaderboardId, const std::string& playerId, long long score,
                  const std::string& meta, const std::string& time);
  nlohmann::json ranksOf(const std::string& leaderboardId, const std::string& playerId) const;
  // The board's entries, best first; `friendsOnly` keeps the player and their friends.
  std::vector<StoredScore> sortedBoard(const std::string& leaderboardId, const std::string& playerId,
                                       bool friendsOnly) const;

  ScoreServiceSettings config;
  std::unique_ptr<httplib::Server> server;
  std::thread serving;
  std::atomic<bool> listening = false;  // from start() until the serving thread leaves
  int boundPort = 0;

  mutable std::mutex lock;
  std::string seededBoard;
  long long seededMiddle = 0;
  std::condition_variable stopping;
  bool stopped = false;
  struct PlannedFault {
    Fault fault;
    std::string pathPart;
  };
  std::vector<PlannedFault> faults;
  std::map<std::string, Player> players;
  std::map<std::string, Token> tokens;
  std::map<std::string, std::string> loginCodes;  // code -> "" (not yet used)
  std::map<std::string, std::vector<StoredScore>> boards;
  std::set<std::string> friendIds;  // the friends every player has
  std::string redirectTarget = "http://127.0.0.1:9";
  nlohmann::json storageConfig = {{"showBanner", true}, {"showInterstitial", true}, {"scoreflexEnabled", true}};
  std::vector<std::string> lines;
  std::vector<nlohmann::json> bulks;
  int issued = 0;
  int badSignatures = 0;
  int badTokens = 0;
  long long counter = 0;
};

}  // namespace testing_support
