/*
 * Collects the facts afresh on each call from sysfs, uname, the host name and LANG, with a
 * fallback for each source that fails.
 */
#include "engine/system/deviceInfo.hpp"

#include "engine/core/log.hpp"
#include "engine/files/folders.hpp"
#include "engine/system/installationId.hpp"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>

namespace engine::system {
namespace {

constexpr const char* PRODUCT_NAME = "/sys/class/dmi/id/product_name";

std::string model() {
  std::ifstream in(PRODUCT_NAME);
  std::string product;
  std::getline(in, product);
  // A missing file leaves `product` empty, which gives npos just as a blank line does; both fall
  // through to the architecture, such as "x86_64".
  const auto end = product.find_last_not_of(" \t\r");
  if (end != std::string::npos) return product.substr(0, end + 1);
  utsname machine{};
  return uname(&machine) == 0 ? machine.machine : "unknown";
}

std::string hostName() {
  // The last byte is kept out of the call and stays zero, so a name cut short is still terminated.
  std::array<char, 256> name{};
  if (gethostname(name.data(), name.size() - 1) != 0 || name[0] == '\0') return "Linux";
  return name.data();
}

}  // namespace

std::string languageOf(std::string_view locale) {
  // "pt_BR.UTF-8" is cut at 2 and gives "pt"; without a separator the whole name is taken.
  const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
  const bool letters = !language.empty() && std::ranges::all_of(language, [](unsigned char c) {
    return std::isalpha(c);
  });
  // "C" and "POSIX" name no language.
  if (!letters || language == "C" || language == "POSIX") return "en";
  std::string lower(language);
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

DeviceInfo deviceInfo() {
  const auto config = files::configFolder();
  if (!config) log::warn("device info: {}", config.error());
  const char* lang = std::getenv("LANG");
  // Without a configuration folder the empty path makes installationId() answer an identifier it
  // does not store.
  return DeviceInfo{model(), hostName(), installationId(config ? *config : std::filesystem::path()),
                    "Linux", languageOf(lang ? lang : "")};
}

}  // namespace engine::system
