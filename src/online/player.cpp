/*
 * Keeps the record of the current player and puts avatar pictures on the screen. After start(),
 * two runtime events drive the record: one replaces it, the other drops it, and both delete the
 * player's own avatar files first. getAvatarImage() picks an address, a cache name and a folder,
 * then hands the download to the fetcher. When pixels arrive, show() swaps them for the
 * placeholder or adds them to a group.
 */
#include "online/player.hpp"

#include "engine/core/log.hpp"
#include "engine/events/dispatcher.hpp"
#include "engine/files/folders.hpp"

#include <functional>
#include <system_error>
#include <vector>

namespace game {
namespace {

// A missing field and a field of another type both give an empty string, which callers treat as
// "not there".
std::string textField(const nlohmann::json& record, const char* name) {
  const auto it = record.find(name);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// An empty path means start() has not set the folders yet, so nothing is touched. A file that
// cannot be removed is logged and the loop goes on with the others.
void removeMatching(const std::filesystem::path& folder, const std::function<bool(const std::string&)>& matches) {
  if (folder.empty()) return;
  const auto names = engine::files::listFolder(folder);
  if (!names) return;
  for (const auto& name : *names) {
    if (!matches(name)) continue;
    std::error_code failed;
    std::filesystem::remove(folder / name, failed);
    if (failed) engine::log::warn("avatar: '{}' cannot be removed", name);
  }
}

}  // namespace

std::string avatarCacheName(std::string_view url) {
  std::vector<std::string_view> segments;
  while (!url.empty()) {
    const auto slash = url.find('/');
    const auto segment = url.substr(0, slash);
    if (!segment.empty()) segments.push_back(segment);
    if (slash == std::string_view::npos) break;
    url.remove_prefix(slash + 1);
  }
  return segments.size() < 2 ? std::string() : std::string(segments[segments.size() - 2]);
}

Player::Player(engine::EventDispatcher& runtime, AvatarFetcher& avatars) : runtime(runtime), avatars(avatars) {}

void Player::start(AvatarFolders avatarFolders) {
  // A second call would register both listeners again and change the folders under running
  // downloads.
  if (started) return;
  started = true;
  folders = std::move(avatarFolders);
  // A download that the last exit cut short may have left its part file.
  for (const auto& folder : {folders.documents, folders.temporary}) removeMatching(folder, [](const std::string& name) {
    return name.ends_with(AVATAR_PART_SUFFIX);
  });
  runtime.addListener("platformLoggedOut", ownerId(), [this](const engine::Event&) {
    platformLoggedOut();
    return false;
  });
  runtime.addListener("playerInfoFetched", ownerId(), [this](const engine::Event& e) {
    playerInfoFetched(e);
    return false;
  });
}

void Player::playerInfoFetched(const engine::Event& event) {
  // Even the same player again: the avatar may have changed on the service.
  platformLoggedOut();
  const auto* player = event.getJson("player");
  // The old record is already gone here, so an event without a player object leaves no current
  // player.
  if (player && player->is_object()) currentPlayer = *player;
}

void Player::platformLoggedOut() {
  currentPlayer.reset();
  removeMatching(folders.documents, [](const std::string& name) { return name.starts_with(OWN_AVATAR_PREFIX); });
}

bool Player::getAvatarImage(float width, float height, const AvatarPlace& options,
                            const std::optional<std::string>& url) {
  AvatarCache cache;
  std::string address;
  if (url) {
    address = *url;
    cache.destFilePrefix = safeFileStem(avatarCacheName(address));
    cache.baseDir = folders.temporary;
  } else {
    if (!currentPlayer) return false;
    address = textField(*currentPlayer, "avatarUrl");
    const std::string id = safeFileStem(textField(*currentPlayer, "id"));
    // The shared prefix is what platformLoggedOut() matches on to find these files; a record
    // without an id gives an empty name.
    cache.destFilePrefix = id.empty() ? std::string() : std::string(OWN_AVATAR_PREFIX) + "-" + id;
    cache.baseDir = folders.documents;
  }
  if (address.empty()) {
    if (!toldNoAddress) engine::log::notice("avatar: players without an avatar address show the placeholder");
    toldNoAddress = true;
    return false;
  }
  // The request lives as long as the place it fills.
  const engine::OwnerId owner =
      options.defaultDisplay ? options.defaultDisplay.ownerId() : options.group.ownerId();
  // Neither the placeholder nor the group is there, so there is no place to fill.
  if (owner.isNone()) return false;
  return avatars.getAvatar(address, {static_cast<int>(width), static_cast<int>(height)}, cache, owner,
                           [this, width, height, options](const AvatarPixels& pixels) {
                             if (pixels) show(pixels, width, height, options);
                           });
}

void Player::show(const AvatarPixels& pixels, float width, float height, const AvatarPlace& place) {
  auto picture = std::make_unique<engine::FilePicture>(pixels, width, height);
  if (auto* placeholder = place.defaultDisplay.get()) {
    engine::Group* parent = placeholder->parent();
    if (!parent) return;
    std::size_t index = 0;
    while (index < parent->numChildren() && &parent->child(index) != placeholder) ++index;
    // The picture goes in just after the placeholder, which is then removed, so it ends at the
    // same depth: placeholder at 2, picture at 3, then 2 once the placeholder is gone.
    auto& shown = parent->insert(index + 1, std::move(picture));
    shown.setPosition(placeholder->x(), placeholder->y());
    placeholder->removeFromParent();
    return;
  }
  auto* group = place.group.get();
  if (!group) return;
  auto& shown = group->add(std::move(picture));
  if (place.x) shown.setX(*place.x);
  if (place.y) shown.setY(*place.y);
}

}  // namespace game
