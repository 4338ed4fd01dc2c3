/*
 * Changes the shared run-time record and switches: a world given as text is parsed before it is
 * stored, and a remote answer is merged into the current values.
 */
#include "core/gameConfiguration.hpp"

#include "core/levelIds.hpp"
#include "engine/files/folders.hpp"

namespace game {

bool RuntimeConfiguration::setSelectedWorld(std::string_view worldText) {
  const auto world = parseWorld(worldText);
  // Rejected text leaves the earlier selection untouched.
  if (!world) return false;
  selectedWorld = *world;
  return true;
}

std::optional<int> RuntimeConfiguration::takeNewWorldUnlocked() {
  const auto world = newWorldUnlocked;
  newWorldUnlocked.reset();
  return world;
}

std::string GameConfiguration::levelFilter(int world) {
  return "level-%-" + std::to_string(world) + "-%";
}

std::filesystem::path GameConfiguration::worldsDefinitionFile() {
  return engine::files::resourceFolder() / WORLDS_DEFINITION_NAME;
}

void GameConfiguration::applyRemoteConfiguration(const RemoteConfiguration& remote) {
  if (showAdBanner == true) showAdBanner = remote.showBanner;
  if (showAdInterstitial == true) showAdInterstitial = remote.showInterstitial;
  // An answer without this field turns the switch off, and a later answer can turn it on again.
  enableScoreflex = remote.scoreflexEnabled.value_or(false);
}

}  // namespace game
