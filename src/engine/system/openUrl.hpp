// Opens web addresses in the user's browser. Only http and https addresses with a host are
// opened, through xdg-open started directly (no shell ever sees the address).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::system {

// Starts a program from its argument list (spawnDetached); tests record instead.
using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

bool isOpenableUrl(std::string_view url);
// False when the address is refused or the launcher could not be started (one log line each).
// The address is the opener's one argument.
bool openUrl(std::string_view url);
bool openUrl(std::string_view url, const Launcher& launch);

}  // namespace engine::system
