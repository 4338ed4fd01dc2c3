#include "engine/http/jsonBody.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine::http {

JsonResult parseJsonBody(const Response& response) {
  JsonResult result;
  result.status = response.status;
  if (response.isError()) {
    result.error = fmt::format("{}: {}", errorKindName(response.error), response.errorMessage);
    return result;
  }
  try {
    result.value = std::make_shared<const nlohmann::json>(nlohmann::json::parse(response.body));
  } catch (const nlohmann::json::parse_error& e) {
    // The body itself stays out of the message: it may be large or carry private data.
    result.error = fmt::format("the answer is not JSON (byte {})", e.byte);
  }
  return result;
}

}  // namespace engine::http
