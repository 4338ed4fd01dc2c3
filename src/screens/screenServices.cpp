#include "screens/screenServices.hpp"

#include "core/context.hpp"

namespace game {

ScreenServices nativeScreenServices(Context& context) {
  ScreenServices services;
  services.openStoreRating = [&context] { context.nativeHelper.openStoreRating(); };
  services.showInterstitial = [&context] { context.googleAPIHelper.showInterstitial(); };
  services.networkState = [&context] { return context.nativeLibraries.networkState; };
  return services;
}

}  // namespace game
