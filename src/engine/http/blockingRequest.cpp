/*
 * Runs one Transfer on the calling thread; a request refused during set-up is answered without
 * starting curl.
 */
#include "engine/http/blockingRequest.hpp"

#include "engine/http/transfer.hpp"

#include <curl/curl.h>

#include <utility>

namespace engine::http {

Response sendBlocking(Request request) {
  Transfer transfer(Job{TransferKind::FETCH, std::move(request), {}, {}});
  if (const auto& refusal = transfer.refusal()) return *refusal;
  return transfer.finish(curl_easy_perform(transfer.handle()));
}

}  // namespace engine::http
