// Runs transfers on its own thread with curl's multi interface. `done` is called on that thread
// once for every transfer that ends; an aborted transfer ends without it. Destroying the worker
// aborts what still runs and joins the thread.
#pragma once

#include "engine/http/request.hpp"
#include "engine/http/transfer.hpp"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

using CURLM = void;

namespace engine::http {

class TransferWorker {
 public:
  using Done = std::function<void(RequestId, Response)>;

  explicit TransferWorker(Done done);
  ~TransferWorker();
  TransferWorker(const TransferWorker&) = delete;
  TransferWorker& operator=(const TransferWorker&) = delete;

  // Thread-safe.
  void start(RequestId id, Job job);
  void abort(RequestId id);
  // Blocks until no transfer is queued or running (every `done` has returned), at most `limit`.
  bool waitUntilIdle(std::chrono::milliseconds limit);

 private:
  void run();
  void begin(RequestId id, Job job);
  void drop(RequestId id);
  void collectFinished();
  void ended(RequestId id, const Response* response);
  void wake();

  Done done;
  CURLM* multi = nullptr;
  std::mutex lock;
  std::condition_variable idle;
  std::condition_variable workArrived;  // used only when curl has no multi handle
  std::vector<std::pair<RequestId, Job>> queued;
  std::vector<RequestId> aborts;
  std::size_t active = 0;  // queued + running
  bool stopping = false;
  std::map<RequestId, std::unique_ptr<Transfer>> running;  // the worker thread's own
  std::thread thread;  // last: starts once everything above exists
};

}  // namespace engine::http
