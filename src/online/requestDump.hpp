// The score-service client's request dump (a debug switch): URL, query and answer of each
// request, with every secret it knows of blanked out in every form it may travel in.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace game::net {

inline constexpr std::string_view HIDDEN = "<hidden>";

class SecretFilter {
 public:
  // Empty values are ignored.
  void add(std::string_view secret);
  void forget(std::string_view secret);
  // The text with each secret replaced by HIDDEN, whether it shows raw, URL-encoded,
  // percent-encoded or escaped as in JSON.
  std::string scrub(std::string_view text) const;

 private:
  std::set<std::string> secrets;
};

void dumpRequest(const SecretFilter& filter, std::string_view url, double timeoutSec, std::string_view query);
// A JSON answer is printed as the game writes JSON, so that no spelling hides a secret.
void dumpAnswer(const SecretFilter& filter, std::string_view answer);

}  // namespace game::net
