/*
 * Sends the analytics and banner calls to one shared logger that speaks once per object, and asks
 * the configuration before each interstitial. Both constructor arguments are kept as references,
 * so they must outlive the helper.
 */
#include "online/googleAPIHelper.hpp"

#include "core/gameConfiguration.hpp"
#include "engine/core/log.hpp"
#include "plugins/nativeLibraries.hpp"

namespace game {

GoogleAPIHelper::GoogleAPIHelper(const GameConfiguration& configuration, NativeLibraries& libraries)
    : configuration(configuration), libraries(libraries) {}

void GoogleAPIHelper::noModule() {
  if (toldNoModule) return;
  toldNoModule = true;
  engine::log::info("no google returning ");
}

void GoogleAPIHelper::trackEvent(std::string_view, double) { noModule(); }

void GoogleAPIHelper::showAd(double, int) { noModule(); }

void GoogleAPIHelper::hideAd() { noModule(); }

void GoogleAPIHelper::showInterstitial() {
  if (configuration.showAdInterstitial == false) return;
  libraries.adutils->showChartboostInterstitial("default");
}

}  // namespace game
