// The wrapper of the phone's native tools (web views, cookies, device id) and of two plug-in
// calls (the rank box, the store's rating page). The desktop has no native tools: a web view's
// page opens in the user's browser, the rank box's view comes back as the score plug-in's own
// box, the other operations print their message and do nothing, and the device id is the
// installation's.
// Sharing opens the configured share page for the game's link in the user's browser.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct BuildSettings;
struct NativeLibraries;
class GoogleAPIHelper;

// Answers 0 to let the web view load the URL.
using WebViewListener = std::function<int(std::string_view url, std::string_view viewId)>;

class NativeHelper {
 public:
  NativeHelper(NativeLibraries& libraries, GoogleAPIHelper& ads, const BuildSettings& settings);

  void share();
  // Opens a web page in the user's browser (http and https only); tests record instead.
  std::function<bool(std::string_view url)> openPage;
  void showScoreBanner(std::string_view leaderboardId, double score);
  // A view of the whole content area hides the banner first; the listener may keep the page.
  void showWebView(std::string_view url, float x, float y, float width, float height,
                   WebViewListener listener);
  void showPreviousWebview(std::string_view viewId);
  void hideWebView(std::optional<std::string_view> viewId = std::nullopt);
  void clearHistory(std::string_view viewId);
  void cleanCookies();
  void openStoreRating();
  std::string getDeviceId() const;

 private:
  NativeLibraries& libraries;
  GoogleAPIHelper& ads;
  const BuildSettings& settings;
};

}  // namespace game
