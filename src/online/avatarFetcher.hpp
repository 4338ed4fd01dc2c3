// Player avatars fetched from their addresses and kept as files. Pictures are decoded away from
// the frames and handed over decoded: a cached one first (fetched afresh behind it, once a
// run); a download becomes the cached file only when it is whole and a picture, so nothing
// else is ever kept. An address that failed is not asked again in the same run (one line for
// it), and one download serves every request of its file.
#pragma once

#include "engine/app/backgroundWork.hpp"
#include "engine/core/owner.hpp"
#include "engine/display/filePicture.hpp"
#include "engine/http/request.hpp"

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine::http {
class HttpClient;
}

namespace game {

struct AvatarSize {
  int w = 0;
  int h = 0;
};

// The service's stock sizes.
inline constexpr AvatarSize AVATAR_IMAGE_SIZE[] = {{32, 32}, {64, 64}, {128, 128}};
// An avatar is small: a longer download, or a bigger picture, is no avatar.
inline constexpr std::size_t MAX_AVATAR_BYTES = 256 * 1024;
// A download is written beside its cache file under this suffix until it is checked.
inline constexpr std::string_view AVATAR_PART_SUFFIX = ".part";
inline constexpr engine::PictureLimits AVATAR_LIMITS{.maxBytes = MAX_AVATAR_BYTES, .maxSide = 512};

// The stock size whose area is closest to the asked one (the earlier on a tie).
AvatarSize findClosestSize(AvatarSize asked);
// The address followed by the width, "x" and the height.
std::string getAvatarUrlSize(std::string_view url, AvatarSize size);
// Only the characters [A-Za-z0-9_-] of a name that came from outside; empty when none is left.
std::string safeFileStem(std::string_view name);

struct AvatarCache {
  std::string destFilePrefix;  // a name of [A-Za-z0-9_-] only; anything else is refused
  std::filesystem::path baseDir;
  bool cacheRead = true;
  bool cacheReload = true;
};

// The picture's pixels, or nothing when no picture came.
using AvatarPixels = std::shared_ptr<SDL_Surface>;
using AvatarListener = std::function<void(const AvatarPixels& pixels)>;

class AvatarFetcher : public engine::Owner {
 public:
  AvatarFetcher(engine::App& app, engine::http::HttpClient& http);
  ~AvatarFetcher() override;

  // `done` runs while `owner` lives, in a later tick: with the cached picture once it is
  // decoded, else when the download ends and is decoded.
  // False (one line, `done` never runs) when the address or the cache name is unusable.
  bool getAvatar(std::string_view url, AvatarSize asked, const AvatarCache& cache, engine::OwnerId owner,
                 AvatarListener done);
  // Blocks until no picture is being decoded, at most `limit`; the pictures then come in the
  // next tick. For tests.
  bool waitForDecoding(std::chrono::milliseconds limit) { return decoding->waitUntilIdle(limit); }
  // The file a request of that size is kept in.
  static std::optional<std::filesystem::path> cacheFile(const AvatarCache& cache, AvatarSize asked);

 private:
  struct Waiter {
    engine::OwnerId owner;
    AvatarListener done;
  };

  void showCached(const std::string& url, const std::filesystem::path& file, bool reload, const Waiter& waiter);
  void fetch(const std::string& url, const std::filesystem::path& file, Waiter waiter);
  void download(const std::string& url, const std::filesystem::path& file);
  void downloaded(const std::string& url, const std::filesystem::path& file, const engine::http::Response& answer);
  void decoded(const std::string& url, const std::filesystem::path& file, const AvatarPixels& pixels);

  engine::http::HttpClient& http;
  std::unique_ptr<engine::BackgroundWork> decoding;
  std::map<std::filesystem::path, std::vector<Waiter>> inFlight;
  std::set<std::filesystem::path> refreshed;
  std::set<std::string> failedUrls;
};

}  // namespace game
