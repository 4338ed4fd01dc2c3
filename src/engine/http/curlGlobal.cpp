/*
 * call_once makes other threads wait for the first; a failure is logged and not tried again.
 */
#include "engine/http/curlGlobal.hpp"

#include "engine/core/log.hpp"

#include <curl/curl.h>

#include <mutex>

namespace engine::http {

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) log::error("http: curl did not initialise");
  });
}

}  // namespace engine::http
