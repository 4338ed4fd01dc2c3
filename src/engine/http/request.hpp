// What an HTTP request asks for and what comes back. HTTP statuses are passed on as they are;
// only transport failures set an error kind. Every request has a total time limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::http {

using RequestId = std::uint64_t;

enum class Method { GET, POST };

using Headers = std::vector<std::pair<std::string, std::string>>;

inline constexpr double DEFAULT_TIMEOUT_SEC = 30;

struct Request {
  Method method = Method::GET;
  std::string url;  // http or https only
  Headers headers;
  std::string body;  // sent with POST
  double timeoutSec = DEFAULT_TIMEOUT_SEC;  // the whole exchange, connection included
  // A longer answer is cut off with TOO_LARGE, counted as it arrives and after unpacking; 0: no limit.
  std::size_t maxBodyBytes = 0;
  // Off: a redirect is the answer itself (its status and headers), not followed.
  bool followRedirects = true;
};

enum class ErrorKind {
  NONE,
  TIMEOUT,
  CONNECTION_FAILED,  // the host did not resolve or refused the connection
  CONNECTION_RESET,   // the connection broke before the answer was complete
  TLS,                // handshake or certificate verification failed
  CANCELLED,
  INVALID_REQUEST,    // unsupported scheme, malformed URL, or a header with a line break
  FILE,               // a download could not be written
  TOO_LARGE,          // the answer was longer than the request's limit
  OTHER,
};

std::string_view errorKindName(ErrorKind kind);

struct Response {
  RequestId id = 0;  // the request answered; 0 for blocking requests
  ErrorKind error = ErrorKind::NONE;
  std::string errorMessage;
  long status = 0;         // 0 when no answer came
  std::string statusLine;  // "HTTP/1.1 200 OK"
  Headers headers;         // of the last answer when redirects were followed
  std::string body;        // empty for downloads
  std::optional<std::filesystem::path> file;  // where a download was stored

  bool isError() const { return error != ErrorKind::NONE; }
  // Header names compare without regard to case.
  std::optional<std::string> header(std::string_view name) const;
};

}  // namespace engine::http
