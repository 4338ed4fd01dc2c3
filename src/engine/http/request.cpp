/*
 * Names the error kinds for messages and looks up answer headers.
 */
#include "engine/http/request.hpp"

#include <algorithm>
#include <cctype>

namespace engine::http {
namespace {

// Texts of different length compare unequal. The unsigned char parameters keep std::tolower away
// from negative values, for which it is undefined.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

}  // namespace

std::string_view errorKindName(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::NONE: return "none";
    case ErrorKind::TIMEOUT: return "timeout";
    case ErrorKind::CONNECTION_FAILED: return "connection failed";
    case ErrorKind::CONNECTION_RESET: return "connection reset";
    case ErrorKind::TLS: return "tls";
    case ErrorKind::CANCELLED: return "cancelled";
    case ErrorKind::INVALID_REQUEST: return "invalid request";
    case ErrorKind::FILE: return "file";
    case ErrorKind::TOO_LARGE: return "too large";
    case ErrorKind::OTHER: return "other";
  }
  // Reached only by a value outside the enum.
  return "other";
}

std::optional<std::string> Response::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    // When a header occurs several times, the first one is returned.
    if (equalsIgnoringCase(key, name)) return value;
  }
  return std::nullopt;
}

}  // namespace engine::http
