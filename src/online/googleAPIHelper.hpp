// The analytics and banner wrapper. The desktop build has no analytics and banner module, so
// those calls print their message (once a run, not on every level load) and do nothing; the interstitial goes through the ad plug-in
// and honours the remote switch at the moment of the call.
#pragma once

#include <string_view>

namespace game {

struct GameConfiguration;
struct NativeLibraries;

class GoogleAPIHelper {
 public:
  static constexpr int AD_PLACEMENT_TOP = 1;
  static constexpr int AD_PLACEMENT_BOTTOM = 2;

  GoogleAPIHelper(const GameConfiguration& configuration, NativeLibraries& libraries);

  void trackEvent(std::string_view action, double value = 1);
  void showAd(double seconds = 10, int placement = AD_PLACEMENT_TOP);
  void hideAd();
  void showInterstitial();

 private:
  void noModule();

  const GameConfiguration& configuration;
  NativeLibraries& libraries;
  bool toldNoModule = false;
};

}  // namespace game
