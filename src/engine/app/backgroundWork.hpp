// Work that must not hold up a frame (decoding a downloaded picture), done in order on a thread
// of its own. What a job answers runs on the main thread in step 1 of a later tick, while the
// job's owner lives. Destroying it drops the jobs not begun and waits for the one running.
#pragma once

#include "engine/core/owner.hpp"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace engine {

class App;

class BackgroundWork {
 public:
  // Runs on the worker; answers what then runs on the main thread (or nothing).
  using Job = std::function<std::function<void()>()>;

  explicit BackgroundWork(App& app);
  ~BackgroundWork();
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  void run(OwnerId owner, Job job);
  // Blocks until no job is queued or running, at most `limit`; what they answered then runs in
  // the next tick. For tests and for shutting down.
  bool waitUntilIdle(std::chrono::milliseconds limit);

 private:
  void work();

  App& app;
  std::mutex lock;
  std::condition_variable arrived;
  std::condition_variable idle;
  std::deque<std::pair<OwnerId, Job>> jobs;
  bool running = false;
  bool stopping = false;
  std::thread thread;  // last: starts once everything above exists
};

}  // namespace engine
