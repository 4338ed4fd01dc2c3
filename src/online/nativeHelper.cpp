#include "online/nativeHelper.hpp"

#include "core/buildSettings.hpp"
#include "engine/core/log.hpp"
#include "engine/display/stage.hpp"
#include "engine/system/deviceInfo.hpp"
#include "online/googleAPIHelper.hpp"
#include "plugins/nativeLibraries.hpp"

namespace game {
namespace {

constexpr std::string_view SHARE_TITLE = "Discover an awesome and totally addictive free game of logic!";
constexpr std::string_view SHARE_MESSAGE =
    "Try Quorzel, a new puzzle game for free! Available on AppStore and Google play. Load it through";
constexpr int RANK_BOX_MODE = 2;

void noNativeTools() { engine::log::info("no nativeTools returning "); }

}  // namespace

NativeHelper::NativeHelper(NativeLibraries& libraries, GoogleAPIHelper& ads, const BuildSettings& settings)
    : libraries(libraries), ads(ads), settings(settings) {}

void NativeHelper::share() { libraries.facebook->share(settings.shareLink, "", SHARE_TITLE, SHARE_MESSAGE); }

void NativeHelper::showScoreBanner(std::string_view leaderboardId, double score) {
  libraries.scoreflex->afterLevel(leaderboardId, RANK_BOX_MODE, score);
}

void NativeHelper::showWebView(std::string_view, float, float, float width, float height, WebViewListener) {
  if (width == engine::CONTENT_WIDTH && height == engine::CONTENT_HEIGHT) ads.hideAd();
  noNativeTools();
}

void NativeHelper::showPreviousWebview(std::string_view) { noNativeTools(); }
void NativeHelper::hideWebView(std::optional<std::string_view>) { noNativeTools(); }
void NativeHelper::clearHistory(std::string_view) { noNativeTools(); }
void NativeHelper::cleanCookies() { noNativeTools(); }

void NativeHelper::openStoreRating() { libraries.adutils->openStoreRating(); }

std::string NativeHelper::getDeviceId() const { return engine::system::deviceInfo().identifier; }

}  // namespace game
