/*
 * Lets an address through to the launcher only after taking it apart: scheme, then authority, then
 * host. Port and path are not checked beyond the ban on blanks and control characters.
 */
#include "engine/system/openUrl.hpp"

#include "engine/core/log.hpp"
#include "engine/system/spawnDetached.hpp"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine::system {
namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

// The host of "user@host:port", or "[v6]:port".
std::string_view hostOf(std::string_view authority) {
  // The last '@' counts, so "a@b@host:80" leaves "host:80".
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  // The brackets are kept because the colons inside would pass for a port. Without a closing one,
  // npos + 1 is 0 and the empty host is refused.
  if (authority.starts_with('[')) return authority.substr(0, authority.find(']') + 1);
  return authority.substr(0, authority.find(':'));
}

}  // namespace

bool isOpenableUrl(std::string_view url) {
  // Compared as unsigned, so bytes from 0x80 up pass, such as those of UTF-8 text.
  const bool printable = std::ranges::all_of(url, [](unsigned char c) { return c > 0x20 && c != 0x7f; });
  const auto colon = url.find(':');
  if (!printable || colon == std::string_view::npos) return false;
  const std::string_view scheme = url.substr(0, colon);
  if (!equalsIgnoringCase(scheme, "http") && !equalsIgnoringCase(scheme, "https")) return false;
  std::string_view rest = url.substr(colon + 1);
  if (!rest.starts_with("//")) return false;
  rest.remove_prefix(2);
  const std::string_view host = hostOf(rest.substr(0, rest.find_first_of("/?#")));
  return !host.empty() && host != "[]";
}

bool openUrl(std::string_view url) { return openUrl(url, spawnDetached); }

bool openUrl(std::string_view url, const Launcher& launch) {
  if (!isOpenableUrl(url)) {
    log::warn("open url: refused, only http and https addresses open");
    return false;
  }
  return launch({"xdg-open", std::string(url)});
}

}  // namespace engine::system
