#include "engine/http/httpClient.hpp"

#include "engine/app/app.hpp"
#include "engine/http/transferWorker.hpp"

namespace engine::http {

HttpClient::HttpClient(App& a) : app(a) {
  // Runs on the worker thread: only hands the answer over to the main thread.
  worker = std::make_unique<TransferWorker>([this, owner = ownerId()](RequestId id, Response r) {
    app.post(owner, [this, id, response = std::move(r)]() mutable { deliver(id, std::move(response)); });
  });
}

HttpClient::~HttpClient() {
  // Joins the worker while this object is still whole; answers posted by then die with our id.
  worker.reset();
}

RequestId HttpClient::start(Job job, OwnerId owner, Callback done) {
  const RequestId id = nextId++;
  pending.emplace(id, Pending{owner, std::move(done)});
  worker->start(id, std::move(job));
  return id;
}

RequestId HttpClient::send(Request request, OwnerId owner, Callback done) {
  return start(Job{TransferKind::FETCH, std::move(request), {}, {}}, owner, std::move(done));
}

RequestId HttpClient::download(Request request, std::filesystem::path file, OwnerId owner,
                               Callback done) {
  return start(Job{TransferKind::DOWNLOAD, std::move(request), std::move(file), {}}, owner,
               std::move(done));
}

RequestId HttpClient::probe(std::string_view host, double timeoutSec, OwnerId owner,
                            Callback done) {
  Request request;
  request.timeoutSec = timeoutSec;
  return start(Job{TransferKind::PROBE, std::move(request), {}, std::string(host)}, owner,
               std::move(done));
}

bool HttpClient::cancel(RequestId id) {
  const auto it = pending.find(id);
  if (it == pending.end()) return false;
  Pending cancelled = std::move(it->second);
  pending.erase(it);
  worker->abort(id);
  // Never from inside cancel(): the caller may be in the middle of its own bookkeeping.
  app.post(cancelled.owner, [id, done = std::move(cancelled.done)] {
    Response response;
    response.id = id;
    response.error = ErrorKind::CANCELLED;
    response.errorMessage = "cancelled";
    if (done) done(response);
  });
  return true;
}

void HttpClient::deliver(RequestId id, Response response) {
  const auto it = pending.find(id);
  if (it == pending.end()) return;  // cancelled meanwhile: that answer went out already
  const Pending waiting = std::move(it->second);
  pending.erase(it);
  if (!waiting.done || !Owner::isAlive(waiting.owner)) return;
  response.id = id;
  waiting.done(response);
}

bool HttpClient::waitForTransfers(std::chrono::milliseconds limit) {
  return worker->waitUntilIdle(limit);
}

}  // namespace engine::http
