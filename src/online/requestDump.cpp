/*
 * Logs requests and answers of the score service with known secrets blanked. Callers fill a
 * SecretFilter as they learn secrets; the dump functions pass the text through scrub(), which
 * tries several encodings of each secret.
 */
#include "online/requestDump.hpp"

#include "engine/core/log.hpp"
#include "engine/json/jsonFile.hpp"
#include "online/networkUtils.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

namespace game::net {
namespace {

const std::string RULE(30, '-');

// The search resumes behind the inserted marker, so a secret such as "hid", which occurs inside
// "<hidden>", does not match its own replacement without end. An empty `what` would match at every
// position, hence the early return.
void replaceAll(std::string& text, std::string_view what) {
  if (what.empty()) return;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + HIDDEN.size())) {
    text.replace(at, what.size(), HIDDEN);
  }
}

// dump() puts the text in quotes, and substr() takes off the first and last character: a"b is
// dumped as "a\"b" and returned as a\"b.
std::string jsonEscaped(std::string_view secret) {
  const std::string quoted = nlohmann::json(std::string(secret)).dump(-1, ' ', false,
                                                                       nlohmann::json::error_handler_t::replace);
  return quoted.substr(1, quoted.size() - 2);
}

std::string jsonEscapedAscii(std::string_view secret) {
  const std::string quoted = nlohmann::json(std::string(secret)).dump(-1, ' ', true,
                                                                       nlohmann::json::error_handler_t::replace);
  return quoted.substr(1, quoted.size() - 2);
}

}  // namespace

void SecretFilter::add(std::string_view secret) {
  if (!secret.empty()) secrets.emplace(secret);
}

void SecretFilter::forget(std::string_view secret) { secrets.erase(std::string(secret)); }

std::string SecretFilter::scrub(std::string_view text) const {
  std::string out(text);
  for (const auto& secret : secrets) {
    // The doubly percent-encoded form covers a secret inside a value that was itself encoded
    // again, such as an address passed as a parameter.
    std::vector<std::string> forms = {secret, urlEncode(secret), percentEncode(secret),
                                      percentEncode(percentEncode(secret)), jsonEscaped(secret),
                                      jsonEscapedAscii(secret)};
    // Longer forms first, so that a form holding another is blanked whole.
    std::sort(forms.begin(), forms.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    for (const auto& form : forms) replaceAll(out, form);
  }
  return out;
}

void dumpRequest(const SecretFilter& filter, std::string_view url, double timeoutSec, std::string_view query) {
  engine::log::info("{}", RULE);
  engine::log::info("New Request: {} timeout: {} qs: {}", filter.scrub(url), timeoutSec, filter.scrub(query));
}

void dumpAnswer(const SecretFilter& filter, std::string_view answer) {
  // JSON may spell a secret in many ways ("\/", "\u0061"): written again in the one spelling
  // the filter knows, it can be blanked whatever spelling the service chose.
  const auto decoded = engine::json::parse(answer, "the answer");
  // An answer that does not parse is scrubbed as it came.
  const std::string text =
      decoded ? decoded->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) : std::string(answer);
  engine::log::info("response: {}", filter.scrub(text));
  engine::log::info("{}", RULE);
}

}  // namespace game::net
