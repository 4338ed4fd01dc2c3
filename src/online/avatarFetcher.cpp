/*
 * Serves avatar requests from a cache file or by download, with one list of waiters per file in
 * inFlight. getAvatar goes to showCached when the file exists, else to fetch, which queues the
 * waiter and starts download; downloaded then checks the part file and decoded answers the
 * waiters. Decoding and the rename run as background jobs, and each job returns a function that
 * does the rest. The maps and sets are touched only outside the jobs' background half, so they
 * need no lock.
 */
#include "online/avatarFetcher.hpp"

#include "engine/app/app.hpp"
#include "engine/core/log.hpp"
#include "engine/files/folders.hpp"
#include "engine/http/httpClient.hpp"
#include "engine/system/openUrl.hpp"

#include <cctype>
#include <cmath>
#include <limits>
#include <system_error>

namespace game {
namespace {

constexpr double AVATAR_TIMEOUT_SEC = 20;

// A file that is already gone is no error here, and the error_code overload reports failures
// without throwing, which the destructor relies on.
void removeQuietly(const std::filesystem::path& file) {
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}

}  // namespace

// Compares areas, not sides: 100x100 is 10000, which is 5904 away from 64x64 and 6384 from
// 128x128, so 64x64 wins. The product is taken as double so that large sizes cannot overflow an
// int.
AvatarSize findClosestSize(AvatarSize asked) {
  const double area = static_cast<double>(asked.w) * asked.h;
  AvatarSize best = AVATAR_IMAGE_SIZE[0];
  double bestDifference = std::numeric_limits<double>::infinity();
  for (const AvatarSize size : AVATAR_IMAGE_SIZE) {
    const double difference = std::abs(static_cast<double>(size.w) * size.h - area);
    if (difference < bestDifference) {
      best = size;
      bestDifference = difference;
    }
  }
  return best;
}

std::string getAvatarUrlSize(std::string_view url, AvatarSize size) {
  return std::string(url) + std::to_string(size.w) + "x" + std::to_string(size.h);
}

std::string safeFileStem(std::string_view name) {
  std::string stem;
  // The unsigned type matters: std::isalnum is undefined for the negative values a plain char can
  // hold.
  for (const unsigned char c : name) {
    if (std::isalnum(c) || c == '_' || c == '-') stem += static_cast<char>(c);
  }
  return stem;
}

std::optional<std::filesystem::path> AvatarFetcher::cacheFile(const AvatarCache& cache, AvatarSize asked) {
  // A prefix that filtering would change is refused, not shortened: "a.b" and "ab" would otherwise
  // share one file. It also keeps path separators out of the name.
  if (cache.baseDir.empty() || cache.destFilePrefix.empty() || safeFileStem(cache.destFilePrefix) != cache.destFilePrefix) return std::nullopt;
  // The name carries the stock size, so requests for 60x60 and 100x100 share the 64x64 file.
  const AvatarSize stock = findClosestSize(asked);
  const std::string name =
      cache.destFilePrefix + "_" + std::to_string(stock.w) + "x" + std::to_string(stock.h) + ".png";
  return engine::files::joinInside(cache.baseDir, name);
}

// The worker is held by pointer so that the destructor can end it before it clears the part files.
AvatarFetcher::AvatarFetcher(engine::App& app, engine::http::HttpClient& http)
    : http(http), decoding(std::make_unique<engine::BackgroundWork>(app)) {}

AvatarFetcher::~AvatarFetcher() {
  decoding.reset();  // a decode on its way may still move a part file into place
  // Downloads still running are dropped with their owner; their part files go with them.
  for (const auto& [file, waiters] : inFlight) removeQuietly(file.string() + std::string(AVATAR_PART_SUFFIX));
}

bool AvatarFetcher::getAvatar(std::string_view url, AvatarSize asked, const AvatarCache& cache,
                              engine::OwnerId owner, AvatarListener done) {
  const auto file = cacheFile(cache, asked);
  if (!file) {
    engine::log::warn("avatar: no usable file name for the picture; not fetched");
    return false;
  }
  // The size is part of the address, so a failure recorded for one stock size does not bar the
  // others.
  const std::string address = getAvatarUrlSize(url, findClosestSize(asked));
  if (!engine::system::isOpenableUrl(address)) {
    engine::log::warn("avatar: the address is no http or https address; not fetched");
    return false;
  }
  std::error_code unknown;
  Waiter waiter{owner, std::move(done)};
  // If the check itself fails, exists returns false and the picture is downloaded.
  if (cache.cacheRead && std::filesystem::exists(*file, unknown)) {
    showCached(address, *file, cache.cacheReload, waiter);
  } else {
    fetch(address, *file, std::move(waiter));
  }
  return true;
}

// A cached file that does not decode is treated as missing: its waiter goes on to fetch, and a
// good download replaces the file.
void AvatarFetcher::showCached(const std::string& url, const std::filesystem::path& file, bool reload,
                               const Waiter& waiter) {
  decoding->run(ownerId(), [this, url, file, reload, waiter]() -> std::function<void()> {
    auto pixels = engine::FilePicture::decode(file, AVATAR_LIMITS);
    if (!pixels) return [this, url, file, waiter] { fetch(url, file, waiter); };
    return [this, url, file, reload, waiter, pixels = std::move(*pixels)] {
      if (engine::Owner::isAlive(waiter.owner)) waiter.done(pixels);
      // One fresh copy a run is enough: rows are drawn again and again as a list scrolls.
      if (reload && !inFlight.contains(file) && refreshed.insert(file).second) download(url, file);
    };
  });
}

void AvatarFetcher::fetch(const std::string& url, const std::filesystem::path& file, Waiter waiter) {
  if (failedUrls.contains(url)) {
    if (engine::Owner::isAlive(waiter.owner)) waiter.done(nullptr);
    return;
  }
  auto& waiters = inFlight[file];
  waiters.push_back(std::move(waiter));
  if (waiters.size() == 1) download(url, file);
}

void AvatarFetcher::download(const std::string& url, const std::filesystem::path& file) {
  // A refresh has no waiters, yet needs its key here so that showCached sees it as under way.
  // Waiters already queued by fetch are left alone.
  inFlight.try_emplace(file);
  engine::http::Request request;
  request.url = url;
  request.timeoutSec = AVATAR_TIMEOUT_SEC;
  request.maxBodyBytes = MAX_AVATAR_BYTES;
  const std::filesystem::path part = file.string() + std::string(AVATAR_PART_SUFFIX);
  // Runs under the fetcher's own id, not a waiter's: one row that goes away must not end a
  // download that others wait for.
  http.download(std::move(request), part, ownerId(),
                [this, url, file](const engine::http::Response& answer) { downloaded(url, file, answer); });
}

void AvatarFetcher::downloaded(const std::string& url, const std::filesystem::path& file,
                               const engine::http::Response& answer) {
  const std::filesystem::path part = file.string() + std::string(AVATAR_PART_SUFFIX);
  if (answer.isError() || !answer.file) {
    if (answer.isError()) {
      engine::log::warn("avatar: the download of '{}' failed ({})", file.filename().string(),
                        engine::http::errorKindName(answer.error));
    } else {
      engine::log::warn("avatar: the service answered {} for '{}'", answer.status, file.filename().string());
    }
    removeQuietly(part);
    return decoded(url, file, nullptr);
  }
  // Decoding comes before the rename, so a bad download never replaces a good cached file. The
  // part lies in the same folder, which keeps the rename within one file system.
  decoding->run(ownerId(), [this, url, file, part]() -> std::function<void()> {
    auto pixels = engine::FilePicture::decode(part, AVATAR_LIMITS);
    std::error_code failed;
    if (pixels) std::filesystem::rename(part, file, failed);
    // After a successful rename nothing is left under this name; after a failed decode or rename
    // this clears the part.
    removeQuietly(part);
    const std::string name = file.filename().string();
    if (!pixels) {
      return [this, url, file, name, why = pixels.error()] {
        engine::log::warn("avatar: the download of '{}' {}; not kept", name, why);
        decoded(url, file, nullptr);
      };
    }
    if (failed) {
      return [this, url, file, name] {
        engine::log::warn("avatar: '{}' cannot be stored", name);
        decoded(url, file, nullptr);
      };
    }
    return [this, url, file, pixels = std::move(*pixels)] { decoded(url, file, pixels); };
  });
}

// Ends each download, good or bad. The address is marked as failed before the listeners run, so
// one that asks again at once is not sent back to the network.
void AvatarFetcher::decoded(const std::string& url, const std::filesystem::path& file, const AvatarPixels& pixels) {
  if (!pixels) failedUrls.insert(url);
  // The list is taken out of the map first, because a listener may request the same file and so
  // change inFlight while the list is walked.
  const auto waiting = inFlight.extract(file);
  if (waiting.empty()) return;
  for (const auto& waiter : waiting.mapped()) {
    if (engine::Owner::isAlive(waiter.owner)) waiter.done(pixels);
  }
}

}  // namespace game
