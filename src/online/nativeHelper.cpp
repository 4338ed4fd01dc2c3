#include "online/nativeHelper.hpp"

#include "core/buildSettings.hpp"
#include "engine/core/log.hpp"
#include "engine/display/stage.hpp"
#include "engine/system/deviceInfo.hpp"
#include "engine/system/openUrl.hpp"
#include "online/googleAPIHelper.hpp"
#include "online/webCallback.hpp"
#include "plugins/nativeLibraries.hpp"

#include <cctype>

namespace game {
namespace {

constexpr int RANK_BOX_MODE = 2;
constexpr std::string_view WEB_VIEW_ID = "webview";
constexpr std::string_view RANK_BOX_ID = "rankbox";

// Every byte but the unreserved ones as %XX, so the link is one query value of the share page.
std::string percentEncoded(std::string_view text) {
  constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += HEX[c >> 4];
      out += HEX[c & 0xF];
    }
  }
  return out;
}

void noNativeTools() { engine::log::info("no nativeTools returning "); }

}  // namespace

NativeHelper::NativeHelper(NativeLibraries& libraries, GoogleAPIHelper& ads, const BuildSettings& settings)
    : openPage([](std::string_view url) { return engine::system::openUrl(url); }),
      libraries(libraries), ads(ads), settings(settings) {}

void NativeHelper::share() {
  if (settings.sharePage.empty() || settings.shareLink.empty()) {
    engine::log::info("share: no share page or link is configured");
    return;
  }
  openPage(settings.sharePage + percentEncoded(settings.shareLink));
}

void NativeHelper::showScoreBanner(std::string_view leaderboardId, double score) {
  libraries.scoreflex->afterLevel(leaderboardId, RANK_BOX_MODE, score);
}

void NativeHelper::showWebView(std::string_view url, float, float, float width, float height,
                               WebViewListener listener) {
  if (width == engine::CONTENT_WIDTH && height == engine::CONTENT_HEIGHT) ads.hideAd();
  // The desktop has no web views: the page opens in the system browser once its listener lets
  // it load, as a native view asks before each load.
  if (listener && listener(url, WEB_VIEW_ID) != PAGE_LOAD) return;
  openPage(url);
}

void NativeHelper::showPreviousWebview(std::string_view viewId) {
  // The desktop's rank box is the score plug-in's own view, not a web view.
  if (viewId == RANK_BOX_ID && libraries.scoreflex->showRankboxAgain() != PLUGIN_ABSENT) return;
  noNativeTools();
}
void NativeHelper::hideWebView(std::optional<std::string_view>) { noNativeTools(); }
void NativeHelper::clearHistory(std::string_view) { noNativeTools(); }
void NativeHelper::cleanCookies() { noNativeTools(); }

void NativeHelper::openStoreRating() { libraries.adutils->openStoreRating(); }

std::string NativeHelper::getDeviceId() const { return engine::system::deviceInfo().identifier; }

}  // namespace game
