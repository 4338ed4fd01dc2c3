// Settings that vary per install or are secret (score-service host, client id and secret, ad
// ids, share links): the environment variable QUORZEL_<NAME> when set, else the value in
// settings.json of the config folder, else empty. Values are never logged. The file is read
// once (again only when the config folder changes), and only when it is a regular file of at
// most 1 MiB; a bad one warns once and counts as empty.
#pragma once

#include <string>
#include <string_view>

namespace engine::files {

std::string setting(std::string_view name);
// "clientSecret" -> "QUORZEL_CLIENT_SECRET".
std::string settingVariable(std::string_view name);

}  // namespace engine::files
