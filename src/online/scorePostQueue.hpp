// Posts that must reach the score service some day ("postEventually"): each is a row of the
// save file until the service accepted it, so a restart or a kill loses none. They go one at a
// time, oldest first; a failed post waits and is tried again, and the ones behind it wait too.
// A post the service refuses for good is dropped, so that it holds back none behind it.
#pragma once

#include "engine/core/owner.hpp"
#include "engine/timer/timers.hpp"
#include "online/networkUtils.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class KeyValueStorage;
class ScoreClient;

inline constexpr std::string_view POST_QUEUE_PREFIX = "postQueue-";
inline constexpr double POST_RETRY_DELAY_MS = 30000;

class ScorePostQueue : public engine::Owner {
 public:
  ScorePostQueue(ScoreClient& client, KeyValueStorage& storage, engine::Timers& timers);

  // True when the service took the post, false when it refused it for good.
  using Delivered = std::function<void(bool taken)>;

  // Stored at once, unless the same post is queued already; false when the save file refused
  // the row. `delivered` runs when the service answered the post for good in this run.
  bool enqueue(std::string_view path, const net::Params& params, Delivered delivered = {});
  // Sends the oldest post unless one is on its way.
  void deliver();
  std::size_t size() const;
  bool isSending() const { return sending; }
  // Runs `then` once every post queued so far has been delivered, or as soon as one of them
  // could not be (the rest then wait for a retry); at once when none is on its way.
  void whenSettled(std::function<void()> then);

 private:
  struct Post {
    std::string key;
    std::string path;
    net::Params params;
  };
  struct Settling {
    std::string lastKey;  // the newest post when it was asked
    std::function<void()> then;
  };
  std::optional<Post> oldest();
  void retryLater();
  // Runs the waits for posts up to the key `upTo`; every wait without it (after a failure, or
  // once nothing more goes out).
  void settle(std::optional<std::string_view> upTo);

  ScoreClient& client;
  KeyValueStorage& storage;
  engine::Timers& timers;
  std::map<std::string, Delivered> waiting;
  std::vector<Settling> settling;
  bool sending = false;
  engine::TimerId retry;
};

}  // namespace game
