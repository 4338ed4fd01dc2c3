// Reads an answer's body as JSON. A transport error or a body that is not JSON is an error that
// never quotes the body; the HTTP status stays on the answer, so a JSON error page still parses.
#pragma once

#include "engine/core/result.hpp"
#include "engine/http/request.hpp"

#include <nlohmann/json.hpp>

namespace engine::http {

Result<nlohmann::json> parseJsonBody(const Response& response);

}  // namespace engine::http
