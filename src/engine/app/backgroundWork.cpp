/*
 * Runs queued jobs one at a time on a worker thread, which takes each job under the lock and posts
 * its answer to the app.
 */
#include "engine/app/backgroundWork.hpp"

#include "engine/app/app.hpp"

namespace engine {

BackgroundWork::BackgroundWork(App& app) : app(app), thread([this] { work(); }) {}

BackgroundWork::~BackgroundWork() {
  {
    const std::lock_guard guard(lock);
    stopping = true;
    jobs.clear();
  }
  arrived.notify_all();
  thread.join();
}

void BackgroundWork::run(OwnerId owner, Job job) {
  {
    const std::lock_guard guard(lock);
    jobs.emplace_back(owner, std::move(job));
  }
  arrived.notify_all();
}

bool BackgroundWork::waitUntilIdle(std::chrono::milliseconds limit) {
  std::unique_lock guard(lock);
  return idle.wait_for(guard, limit, [this] { return jobs.empty() && !running; });
}

void BackgroundWork::work() {
  for (;;) {
    std::pair<OwnerId, Job> next;
    {
      std::unique_lock guard(lock);
      // Cleared only after the previous answer was posted, so a caller released from waitUntilIdle
      // finds that answer already queued.
      running = false;
      idle.notify_all();
      arrived.wait(guard, [this] { return stopping || !jobs.empty(); });
      if (stopping) return;
      next = std::move(jobs.front());
      jobs.pop_front();
      running = true;
    }
    // The job runs with the lock released, so run can queue more meanwhile.
    if (auto then = next.second()) app.post(next.first, std::move(then));
  }
}

}  // namespace engine
