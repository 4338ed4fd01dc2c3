/*
 * Drives many curl transfers from one thread. Callers only queue jobs and abort requests under
 * `lock` and wake the worker; a pass of `run` swaps both lists out, starts the jobs, drops the
 * aborted ones, lets curl make progress, reports what finished and sleeps in the poll. `running`
 * belongs to the worker until it is joined, so it needs no lock. `active` rises in `start` and is
 * lowered by `ended` or, for a job still queued, by `abort`.
 */
#include "engine/http/transferWorker.hpp"

#include "engine/core/log.hpp"
#include "engine/http/curlGlobal.hpp"

#include <curl/curl.h>

#include <algorithm>

namespace engine::http {
namespace {

// New work wakes the poll at once; the limit only bounds how long curl's own timers can wait.
constexpr int POLL_LIMIT_MS = 1000;

}  // namespace

TransferWorker::TransferWorker(Done onDone) : done(std::move(onDone)) {
  initCurlOnce();
  multi = curl_multi_init();
  if (!multi) log::error("http: curl multi handle could not be created");
  // Started only after `multi` is set, because `run` reads it without the lock.
  thread = std::thread([this] { run(); });
}

TransferWorker::~TransferWorker() {
  {
    const std::lock_guard guard(lock);
    stopping = true;
  }
  wake();
  thread.join();
  // The worker has been joined, so `running` can be touched here. Each easy handle leaves the
  // multi handle before its Transfer is destroyed; neither these transfers nor jobs still queued
  // get a `done`.
  for (auto& [id, transfer] : running) curl_multi_remove_handle(multi, transfer->handle());
  running.clear();
  if (multi) curl_multi_cleanup(multi);
}

void TransferWorker::wake() {
  if (multi) {
    // curl remembers a wakeup sent while no poll is running and ends the next poll at once, so
    // work queued between the swap and the poll does not wait out the limit.
    curl_multi_wakeup(multi);
  } else {
    workArrived.notify_all();
  }
}

void TransferWorker::start(RequestId id, Job job) {
  {
    const std::lock_guard guard(lock);
    queued.emplace_back(id, std::move(job));
    ++active;
  }
  wake();
}

void TransferWorker::abort(RequestId id) {
  {
    const std::lock_guard guard(lock);
    // A job still queued has not reached curl and can be removed on the caller's thread. Otherwise
    // the id goes to the worker, and `drop` ignores it if the transfer has ended by then.
    const auto it = std::ranges::find(queued, id, &std::pair<RequestId, Job>::first);
    if (it != queued.end()) {
      queued.erase(it);
      --active;
      idle.notify_all();
      return;
    }
    aborts.push_back(id);
  }
  wake();
}

bool TransferWorker::waitUntilIdle(std::chrono::milliseconds limit) {
  std::unique_lock guard(lock);
  return idle.wait_for(guard, limit, [this] { return active == 0; });
}

void TransferWorker::ended(RequestId id, const Response* response) {
  // Called without the lock, so the callback may itself start or abort transfers, and before
  // `active` falls, so `waitUntilIdle` cannot return while the callback still runs.
  if (response) done(id, *response);
  const std::lock_guard guard(lock);
  --active;
  idle.notify_all();
}

void TransferWorker::begin(RequestId id, Job job) {
  auto transfer = std::make_unique<Transfer>(std::move(job));
  if (const auto& refusal = transfer->refusal()) {
    ended(id, &*refusal);
    return;
  }
  if (!multi || curl_multi_add_handle(multi, transfer->handle()) != CURLM_OK) {
    Response failed;
    failed.error = ErrorKind::OTHER;
    failed.errorMessage = "could not start the transfer";
    ended(id, &failed);
    return;
  }
  running.emplace(id, std::move(transfer));
}

void TransferWorker::drop(RequestId id) {
  const auto it = running.find(id);
  if (it == running.end()) return;  // already ended
  curl_multi_remove_handle(multi, it->second->handle());
  running.erase(it);
  ended(id, nullptr);
}

void TransferWorker::collectFinished() {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    const auto it = std::ranges::find_if(running, [&](const auto& entry) {
      return entry.second->handle() == message->easy_handle;
    });
    if (it == running.end()) continue;
    const RequestId id = it->first;
    const auto transfer = std::move(it->second);
    running.erase(it);
    curl_multi_remove_handle(multi, transfer->handle());
    const Response response = transfer->finish(message->data.result);
    ended(id, &response);
  }
}

void TransferWorker::run() {
  for (;;) {
    std::vector<std::pair<RequestId, Job>> starting;
    std::vector<RequestId> aborting;
    {
      std::unique_lock guard(lock);
      // Without a multi handle every job is refused, so there is only the queue to wait on.
      if (!multi) workArrived.wait(guard, [this] { return stopping || !queued.empty(); });
      if (stopping) return;
      starting.swap(queued);
      aborting.swap(aborts);
    }
    for (auto& [id, job] : starting) begin(id, std::move(job));
    // An abort that arrives after its job was swapped out is handled one pass later, when `begin`
    // has already put the transfer into `running` or ended it.
    for (const RequestId id : aborting) drop(id);
    if (!multi) continue;

    int stillRunning = 0;
    if (const CURLMcode code = curl_multi_perform(multi, &stillRunning); code != CURLM_OK) {
      log::error("http: {}", curl_multi_strerror(code));
    }
    collectFinished();
    if (const CURLMcode code = curl_multi_poll(multi, nullptr, 0, POLL_LIMIT_MS, nullptr);
        code != CURLM_OK) {
      log::error("http: {}", curl_multi_strerror(code));
    }
  }
}

}  // namespace engine::http
