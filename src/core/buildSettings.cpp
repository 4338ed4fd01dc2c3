/*
 * Fills a BuildSettings from named settings, copied as text apart from a few that are checked on
 * the way. A bad debug value or scrambler key logs a warning, without the value, and leaves its
 * field at the default. parseScramblerKey supplies the numbers with which crypt recovers the
 * client secret.
 */
#include "core/buildSettings.hpp"

#include "core/levelIds.hpp"
#include "engine/core/log.hpp"
#include "engine/files/settings.hpp"

namespace game {

std::optional<ScramblerKey> parseScramblerKey(std::string_view text) {
  ScramblerKey key{};
  for (std::size_t i = 0; i < key.size(); ++i) {
    const auto comma = text.find(',');
    const bool last = i + 1 == key.size();
    // Each number but the last needs a comma after it, and the last must have none: "1,2,3,4"
    // fails at the fourth number and "1,2,3,4,5,6" at the fifth.
    if (last != (comma == std::string_view::npos)) return std::nullopt;  // four commas exactly
    // On the last number comma is npos, so substr takes all the remaining text.
    const auto number = parseWholeNumber(text.substr(0, comma));
    if (!number) return std::nullopt;
    key[i] = *number;
    if (!last) text.remove_prefix(comma + 1);
  }
  return key;
}

BuildSettings BuildSettings::read() {
  using engine::files::setting;
  BuildSettings settings;
  settings.scoreServiceHost = setting("scoreServiceHost");
  settings.scoreServiceVersion = setting("scoreServiceVersion");
  settings.scoreServiceDebug = setting("scoreServiceDebug") == "true";
  settings.clientId = setting("clientId");
  settings.gameId = setting("gameId");
  settings.developerId = setting("developerId");
  settings.chartboostAppId = setting("chartboostAppId");
  settings.chartboostSignature = setting("chartboostSignature");
  settings.pushSenderId = setting("pushSenderId");
  settings.facebookStudioUrl = setting("facebookStudioUrl");
  settings.twitterStudioUrl = setting("twitterStudioUrl");
  settings.shareLink = setting("shareLink");
  settings.sharePage = setting("sharePage");
  if (const std::string debug = setting("debug"); !debug.empty()) {
    const auto number = parseWholeNumber(debug);
    // "3" or "on" ends in the warning and leaves debug at 0; an unset value stays silent.
    if (number && *number >= 0 && *number <= 2) {
      settings.debug = *number;
    } else {
      engine::log::warn("settings: debug is not 0, 1 or 2; the game starts as usual");
    }
  }
  const std::string scrambled = setting("clientSecret");
  const std::string keyText = setting("clientSecretKey");
  // Without a secret the key is not even parsed, so a missing key alone gives no warning.
  if (!scrambled.empty()) {
    if (const auto key = parseScramblerKey(keyText)) {
      settings.clientSecret = crypt(scrambled, *key, true);
    } else {
      engine::log::warn("settings: clientSecretKey is not five whole numbers; no client secret");
    }
  }
  return settings;
}

}  // namespace game
