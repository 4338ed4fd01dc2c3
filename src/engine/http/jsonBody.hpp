// Reads an answer's body as JSON. A transport error or a body that is not JSON gives an error
// result; the HTTP status is passed on either way, so a JSON error page still parses.
#pragma once

#include "engine/http/request.hpp"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

namespace engine::http {

struct JsonResult {
  long status = 0;
  std::shared_ptr<const nlohmann::json> value;  // null on error
  std::string error;

  bool isError() const { return value == nullptr; }
};

JsonResult parseJsonBody(const Response& response);

}  // namespace engine::http
