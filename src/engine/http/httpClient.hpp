// Asynchronous HTTP: transfers run on a worker thread; each callback runs once, on the main
// thread in step 1 of a tick, unless its owner is gone (then it is dropped). Destroy the client
// before its App: that aborts what still runs, without callbacks.
#pragma once

#include "engine/core/owner.hpp"
#include "engine/http/request.hpp"

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string_view>

namespace engine {
class App;
}

namespace engine::http {

class TransferWorker;
struct Job;

class HttpClient : public Owner {
 public:
  using Callback = std::function<void(const Response&)>;

  explicit HttpClient(App& app);
  ~HttpClient() override;

  RequestId send(Request request, OwnerId owner, Callback done);
  // Stores the body in `file` once it is complete with a 2xx status; otherwise `file` keeps
  // what it had. The answer carries no body, and `file` is set when it was stored.
  RequestId download(Request request, std::filesystem::path file, OwnerId owner, Callback done);
  // Answers without error when the host ("name" or "name:port") resolves and accepts a TCP
  // connection on its port (80 by default) within timeoutSec.
  RequestId probe(std::string_view host, double timeoutSec, OwnerId owner, Callback done);

  // The callback then gets ErrorKind::CANCELLED in the next tick. False when the id is not
  // pending (unknown, answered, or already cancelled).
  bool cancel(RequestId id);
  bool isPending(RequestId id) const { return pending.contains(id); }

  // Blocks until no transfer runs, at most `limit`; the callbacks then come in the next tick.
  // For tests and for shutting down.
  bool waitForTransfers(std::chrono::milliseconds limit);

 private:
  struct Pending {
    OwnerId owner;
    Callback done;
  };

  RequestId start(Job job, OwnerId owner, Callback done);
  void deliver(RequestId id, Response response);

  App& app;
  std::map<RequestId, Pending> pending;
  RequestId nextId = 1;
  std::unique_ptr<TransferWorker> worker;
};

}  // namespace engine::http
