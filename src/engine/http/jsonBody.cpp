/*
 * Passes a transport error on with its kind's name, and otherwise parses the body whatever the
 * HTTP status.
 */
#include "engine/http/jsonBody.hpp"

#include "engine/json/jsonFile.hpp"

#include <fmt/format.h>

namespace engine::http {

Result<nlohmann::json> parseJsonBody(const Response& response) {
  if (response.isError()) {
    return Error{fmt::format("{}: {}", errorKindName(response.error), response.errorMessage)};
  }
  return json::parse(response.body, fmt::format("HTTP answer {}", response.status));
}

}  // namespace engine::http
