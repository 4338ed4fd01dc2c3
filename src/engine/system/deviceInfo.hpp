// What the game may know about the machine it runs on, in the phone engine's terms.
#pragma once

#include <string>
#include <string_view>

namespace engine::system {

struct DeviceInfo {
  std::string model;         // the machine's product name, else its architecture
  std::string name;          // the host name
  std::string identifier;    // stable for this installation (see installationId)
  std::string platformName;  // "Linux"
  std::string language;      // "fr" for LANG=fr_FR.UTF-8; "en" without a language
};

// The identifier lives in the user's configuration folder and is made there on first use.
DeviceInfo deviceInfo();

// The language part of a locale name such as "pt_BR.UTF-8" or "de_DE@euro".
std::string languageOf(std::string_view locale);

}  // namespace engine::system
