// The phone's native plug-ins as the game calls them. The bases are the "absent" form, the game's
// own behaviour without a native side: every operation answers PLUGIN_ABSENT and never calls
// back, and the score service counts as reachable. A present form overrides what it offers.
#pragma once

#include "engine/core/owner.hpp"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string_view>

namespace game {

inline constexpr int PLUGIN_ABSENT = -1;

// Called once, on the main thread, while its owner lives.
using PluginCallback = std::function<void(const nlohmann::json& result)>;

class ScoreServicePlugin {
 public:
  virtual ~ScoreServicePlugin() = default;
  virtual int initialize(std::string_view clientId, std::string_view clientSecret);
  virtual int registerForPushNotification();
  virtual int checkNotification();
  virtual int api(std::string_view method, std::string_view path, const nlohmann::json& parameters,
                  engine::OwnerId owner, PluginCallback callback);
  virtual int view(std::string_view path, const nlohmann::json* parameters);
  // The rank box over the end-of-level dialog.
  virtual int afterLevel(std::string_view leaderboardId, int mode, double score);
  virtual int hideRankbox();
  // The last rank box again, after a hide: the phone shows its "rankbox" web view again.
  virtual int showRankboxAgain();
  // Hidden for good: nothing to show again until the next level's rank box.
  virtual int closeRankbox();
};

class SharingPlugin {
 public:
  virtual ~SharingPlugin() = default;
  virtual int share(std::string_view link, std::string_view picture, std::string_view title,
                    std::string_view message);
};

class AdPlugin {
 public:
  virtual ~AdPlugin() = default;
  virtual int startChartboostSession(std::string_view appId, std::string_view signature,
                                     std::string_view location);
  virtual int showChartboostInterstitial(std::string_view location);
  virtual int openStoreRating();
};

struct NativeLibraries {
  std::unique_ptr<ScoreServicePlugin> scoreflex = std::make_unique<ScoreServicePlugin>();
  std::unique_ptr<SharingPlugin> facebook = std::make_unique<SharingPlugin>();
  std::unique_ptr<AdPlugin> adutils = std::make_unique<AdPlugin>();
  bool networkState = true;
};

}  // namespace game
