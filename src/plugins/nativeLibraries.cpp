/*
 * Gives each plug-in operation a default that does nothing and returns PLUGIN_ABSENT, so a derived
 * plug-in overrides just the operations it supports.
 */
#include "plugins/nativeLibraries.hpp"

namespace game {

int ScoreServicePlugin::initialize(std::string_view, std::string_view) { return PLUGIN_ABSENT; }
int ScoreServicePlugin::registerForPushNotification() { return PLUGIN_ABSENT; }
int ScoreServicePlugin::checkNotification() { return PLUGIN_ABSENT; }
// The callback is dropped uncalled, so a caller learns the outcome from the return value alone.
int ScoreServicePlugin::api(std::string_view, std::string_view, const nlohmann::json&, engine::OwnerId,
                            PluginCallback) {
  return PLUGIN_ABSENT;
}
int ScoreServicePlugin::view(std::string_view, const nlohmann::json*) { return PLUGIN_ABSENT; }
int ScoreServicePlugin::afterLevel(std::string_view, int, double) { return PLUGIN_ABSENT; }
int ScoreServicePlugin::hideRankbox() { return PLUGIN_ABSENT; }
int ScoreServicePlugin::showRankboxAgain() { return PLUGIN_ABSENT; }
// Goes through the virtual hideRankbox, so a plug-in that overrides hiding alone has its box
// hidden on closing too.
int ScoreServicePlugin::closeRankbox() { return hideRankbox(); }

int SharingPlugin::share(std::string_view, std::string_view, std::string_view, std::string_view) {
  return PLUGIN_ABSENT;
}

int AdPlugin::startChartboostSession(std::string_view, std::string_view, std::string_view) {
  return PLUGIN_ABSENT;
}
int AdPlugin::showChartboostInterstitial(std::string_view) { return PLUGIN_ABSENT; }
int AdPlugin::openStoreRating() { return PLUGIN_ABSENT; }

}  // namespace game
