/*
 * Keeps outgoing posts as rows in storage and sends them through the client one at a time. enqueue
 * writes a row and calls deliver, which takes the oldest readable row and sets `sending`. The
 * answer clears that flag, then either removes the row and goes on to the next, or leaves it and
 * starts the retry timer. The `delivered` callbacks live in memory under the row's key, so a post
 * left from an earlier run is sent without one.
 */
#include "online/scorePostQueue.hpp"

#include "core/keyValueStorage.hpp"
#include "engine/core/log.hpp"
#include "online/scoreClient.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>

namespace game {
namespace {

std::vector<StorageRow> queuedRows(const KeyValueStorage& storage) {
  auto rows = storage.getDatas(std::string(POST_QUEUE_PREFIX) + "%");
  // The keys carry a zero-padded sequence number: their order is the order of arrival.
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
  return rows;
}

// A key with no digits after the prefix gives 0, because from_chars leaves the number untouched
// when it fails.
std::uint64_t sequenceOf(std::string_view key) {
  key.remove_prefix(std::min(key.size(), POST_QUEUE_PREFIX.size()));
  std::uint64_t number = 0;
  std::from_chars(key.data(), key.data() + key.size(), number);
  return number;
}

}  // namespace

ScorePostQueue::ScorePostQueue(ScoreClient& client, KeyValueStorage& storage, engine::Timers& timers)
    : client(client), storage(storage), timers(timers) {}

bool ScorePostQueue::enqueue(std::string_view path, const net::Params& params, Delivered delivered) {
  const auto rows = queuedRows(storage);
  // With rows 3 and 4 queued the next number is 5. An emptied queue starts again at 1, so a key
  // can come back for a different post.
  const std::uint64_t next = rows.empty() ? 1 : sequenceOf(rows.back().key) + 1;
  const nlohmann::json post = {{"path", path}, {"params", params}};
  // Invalid UTF-8 is replaced, where the default handler would throw. This text is also what the
  // search for a duplicate compares.
  const std::string value = post.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // The same post asked again (each start asks for what is still pending) is the one queued.
  if (const auto same = std::ranges::find(rows, value, &StorageRow::value); same != rows.end()) {
    if (delivered) {
      auto& told = waiting[same->key];
      if (told) {
        // The map holds one callback per key, so the earlier one is wrapped together with the new
        // one and both hear the result, in the order they asked.
        told = [first = std::move(told), then = std::move(delivered)](bool taken) {
          first(taken);
          then(taken);
        };
      } else {
        told = std::move(delivered);
      }
    }
    deliver();
    return true;
  }
  const std::string key = fmt::format("{}{:016}", POST_QUEUE_PREFIX, next);
  if (!storage.addData(key, value)) {
    engine::log::error("score service: a post could not be kept in the save file");
    return false;
  }
  if (delivered) waiting[key] = std::move(delivered);
  deliver();
  return true;
}

std::size_t ScorePostQueue::size() const { return queuedRows(storage).size(); }

std::optional<ScorePostQueue::Post> ScorePostQueue::oldest() {
  for (const auto& row : queuedRows(storage)) {
    // With exceptions off, bad text parses to a discarded value, which fails is_object like any
    // other wrong shape.
    const auto post = nlohmann::json::parse(row.value, nullptr, false);
    const bool readable = post.is_object() && post.contains("path") && post["path"].is_string() &&
                          post.contains("params") && post["params"].is_object() &&
                          std::all_of(post["params"].begin(), post["params"].end(), [](const auto& v) { return v.is_string(); });
    if (readable) return Post{row.key, post["path"].get<std::string>(), post["params"].get<net::Params>()};
    // It can never be sent: keeping it would hold back every post behind it.
    engine::log::warn("score service: dropped an unreadable queued post");
    storage.deleteKey(row.key);
    waiting.erase(row.key);
  }
  return std::nullopt;
}

void ScorePostQueue::deliver() {
  if (sending) return;
  const auto post = oldest();
  if (!post) return;
  sending = true;
  // This attempt replaces a scheduled retry, so a new enqueue also tries a waiting oldest post
  // again at once.
  timers.cancel(retry);
  const auto done = [this, key = post->key](bool taken) {
    // The row goes first, or deliver would pick the same post again. The callback leaves the map
    // before it runs, since it may enqueue a post that gets the same key. settle comes after
    // deliver because `sending` then tells whether another post went out; if none did, all waits
    // run.
    storage.deleteKey(key);
    if (const auto told = waiting.extract(key)) told.mapped()(taken);
    deliver();
    settle(sending ? std::optional<std::string_view>(key) : std::nullopt);
  };
  client.doAuthRequest(
      post->path, engine::http::Method::POST, post->params,
      [this, self = ownerId(), done](const std::optional<nlohmann::json>& answer) {
        // The client can answer after this queue is gone, so no member is touched before this
        // check.
        if (!engine::Owner::isAlive(self)) return;
        sending = false;
        if (!answer) {
          // The row and its callback stay, so the retry sends the same post and can still report
          // its result.
          retryLater();
          return settle(std::nullopt);
        }
        done(true);
      },
      [this, self = ownerId(), done, path = post->path](int status) {
        if (!engine::Owner::isAlive(self)) return;
        sending = false;
        engine::log::warn("score service: a queued post to {} was refused for good (HTTP {}); dropped", path, status);
        done(false);
      });
}

void ScorePostQueue::whenSettled(std::function<void()> then) {
  const auto rows = queuedRows(storage);
  if (!sending || rows.empty()) return then();
  settling.push_back({rows.back().key, std::move(then)});
}

void ScorePostQueue::settle(std::optional<std::string_view> upTo) {
  // Posts go oldest first: once one is delivered, every post queued before it is gone too.
  std::vector<Settling> still;
  std::vector<std::function<void()>> due;
  for (auto& wait : settling) {
    // Keys compare as text: a wait for post 2 stays when post 1 is done and runs when post 2 is.
    if (upTo && wait.lastKey > *upTo) {
      still.push_back(std::move(wait));
    } else {
      due.push_back(std::move(wait.then));
    }
  }
  settling = std::move(still);
  // `settling` already has its new content here, so a callback may call whenSettled without
  // disturbing the loop.
  for (const auto& then : due) then();
}

void ScorePostQueue::retryLater() {
  // Cancelling first keeps a single retry timer running.
  timers.cancel(retry);
  retry = timers.performWithDelay(ownerId(), POST_RETRY_DELAY_MS, [this] { deliver(); });
}

}  // namespace game
