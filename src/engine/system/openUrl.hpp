// Opens web addresses in the user's browser. Only http and https addresses with a host are
// opened, through xdg-open started directly (no shell ever sees the address).
#pragma once

#include <string_view>

namespace engine::system {

bool isOpenableUrl(std::string_view url);
// False when the address is refused or the launcher could not be started (one log line each).
bool openUrl(std::string_view url);

}  // namespace engine::system
