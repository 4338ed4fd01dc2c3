// The score-service client's HTTP layer: parameter encoding, request signing, and the
// translation of a service request into an engine request. Sending goes through the engine's
// asynchronous client, so no request ever blocks the frame loop.
#pragma once

#include "engine/http/request.hpp"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game::net {

// Names sort by their bytes, as the signature needs.
using Params = std::map<std::string, std::string>;
// A query read back: a name given twice keeps every value, in order.
using QueryFields = std::map<std::string, std::vector<std::string>>;

// Every byte but ASCII letters and digits as %XX (upper case); a line feed becomes CR LF first.
std::string urlEncode(std::string_view value);
// The same, keeping the unreserved characters "-", ".", "_" and "~" as they are.
std::string percentEncode(std::string_view value);
// "%XX" becomes its byte; "+" and a "%" not followed by two hex digits stay as they are.
std::string unescape(std::string_view text);

// "name=urlEncode(value)" joined by "&", names sorted; "" for no parameters.
std::string buildQueryString(const Params& params);
// The same with names and values percent-encoded: the text the signature covers.
std::string buildSignatureQueryString(const Params& params);
// Parts without "=" are skipped.
QueryFields parseQueryString(std::string_view text);
// The first value of a field, or nothing.
std::optional<std::string> firstField(const QueryFields& fields, std::string_view name);
// Joins with "?", or "&" when the address already has a query; even for an empty query.
std::string concatenateUrlArguments(std::string_view url, std::string_view query);

struct ServiceRequest {
  std::string url;  // without query
  engine::http::Method method = engine::http::Method::GET;
  Params params;
  std::optional<std::string> secret;  // present: the request is signed with it
  std::optional<std::string> body;    // replaces the encoded parameters of a POST
  double timeoutSec = engine::http::DEFAULT_TIMEOUT_SEC;
};

inline constexpr std::string_view SIGNATURE_HEADER = "X-Scoreflex-Authorization";

// The value of the signature header: HMAC-SHA1 over METHOD&enc(url)&enc(params)&, keyed with
// the secret, Base64 then percent-encoded; nothing when the request is unsigned.
std::optional<std::string> calcSignature(const ServiceRequest& request);

// GET carries its query in the URL and no signature; POST carries the query (or the body) as
// a form body with the signature header when signed. Redirects are never followed.
engine::http::Request toHttpRequest(const ServiceRequest& request);

}  // namespace game::net
