/*
 * Turns a ServiceRequest into an engine request and reads query strings back. toHttpRequest builds
 * the query from the sorted parameters, puts it in the address or the body, and for a POST asks
 * calcSignature for the header. Two encoders share one loop and differ only in the bytes they
 * keep: urlEncode serves the query that is sent, percentEncode the text that is signed. The
 * functions keep no state between calls.
 */
#include "online/networkUtils.hpp"

#include "engine/crypto/crypto.hpp"

#include <fmt/format.h>

namespace game::net {
namespace {

bool isAsciiAlnum(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isUnreserved(unsigned char c) { return isAsciiAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

template <class Keep>
std::string encode(std::string_view value, Keep keep) {
  std::string out;
  // Three characters a byte is the most an escaped byte needs; only a line feed takes six, and
  // then the string may grow.
  out.reserve(value.size() * 3);
  for (const char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\n') {
      out += "%0D%0A";
    } else if (keep(c)) {
      out += ch;
    } else {
      // Works on single bytes, so a UTF-8 "é" gives "%C3%A9"; the zero padding keeps a tab at
      // "%09".
      out += fmt::format("%{:02X}", c);
    }
  }
  return out;
}

// Takes both letter cases; -1 marks a character that is no hex digit, which unescape tests before
// it combines two of them.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

template <class EncodeName, class EncodeValue>
std::string joinParams(const Params& params, EncodeName encodeName, EncodeValue encodeValue) {
  std::string out;
  for (const auto& [name, value] : params) {
    if (!out.empty()) out += '&';
    out += encodeName(name);
    out += '=';
    out += encodeValue(value);
  }
  return out;
}

std::string keepName(std::string_view name) { return std::string(name); }

}  // namespace

std::string urlEncode(std::string_view value) { return encode(value, isAsciiAlnum); }
std::string percentEncode(std::string_view value) { return encode(value, isUnreserved); }

std::string unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The bound i + 2 needs both digits inside the text: "%41" gives "A", while a closing "%4" is
    // copied unchanged.
    if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string buildQueryString(const Params& params) {
  return joinParams(params, keepName, [](std::string_view v) { return urlEncode(v); });
}

// Differs from the sent query in the kept bytes: the value "a-b" is signed as "a-b" but sent as
// "a%2Db". Both decode to the same value.
std::string buildSignatureQueryString(const Params& params) {
  const auto enc = [](std::string_view v) { return percentEncode(v); };
  return joinParams(params, enc, enc);
}

QueryFields parseQueryString(std::string_view text) {
  QueryFields fields;
  while (!text.empty()) {
    const auto amp = text.find('&');
    const std::string_view part = text.substr(0, amp);
    // Splits at the first "=" and unescapes afterwards, so an encoded "&" or "=" stays part of its
    // value. "a=1&b&a=b=c" gives a the values "1" and "b=c", and drops b.
    if (const auto eq = part.find('='); eq != std::string_view::npos) {
      fields[unescape(part.substr(0, eq))].push_back(unescape(part.substr(eq + 1)));
    }
    if (amp == std::string_view::npos) break;
    text.remove_prefix(amp + 1);
  }
  return fields;
}

std::optional<std::string> firstField(const QueryFields& fields, std::string_view name) {
  const auto found = fields.find(std::string(name));
  if (found == fields.end() || found->second.empty()) return std::nullopt;
  return found->second.front();
}

std::string concatenateUrlArguments(std::string_view url, std::string_view query) {
  std::string out(url);
  out += url.find('?') == std::string_view::npos ? '?' : '&';
  out += query;
  return out;
}

std::optional<std::string> calcSignature(const ServiceRequest& request) {
  if (!request.secret) return std::nullopt;
  const std::string_view method = request.method == engine::http::Method::POST ? "POST" : "GET";
  // The parameters are encoded twice, once inside the signature query and once as a whole: the
  // value "x y" becomes "x%20y" and then "x%2520y". The base text ends with "&".
  const std::string base = fmt::format("{}&{}&{}&", method, percentEncode(request.url),
                                       percentEncode(buildSignatureQueryString(request.params)));
  const auto mac = engine::crypto::hmacSha1(*request.secret, base);
  if (!mac) return std::nullopt;
  return fmt::format("Scoreflex sig=\"{}\", meth=\"0\"", percentEncode(engine::crypto::base64Encode(*mac)));
}

engine::http::Request toHttpRequest(const ServiceRequest& request) {
  engine::http::Request out;
  out.method = request.method;
  out.timeoutSec = request.timeoutSec;
  // A redirect could carry the signed request and its token to another host.
  out.followRedirects = false;
  const std::string query = buildQueryString(request.params);
  if (request.method == engine::http::Method::GET) {
    out.url = concatenateUrlArguments(request.url, query);
    return out;
  }
  out.url = request.url;
  out.body = request.body.value_or(query);
  out.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
  if (const auto signature = calcSignature(request)) out.headers.emplace_back(SIGNATURE_HEADER, *signature);
  return out;
}

}  // namespace game::net
