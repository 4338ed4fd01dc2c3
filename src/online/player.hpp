// The person playing as the score service knows them: learned from "playerInfoFetched",
// forgotten on "platformLoggedOut" (with their avatar files), and the avatars the screens show.
// An avatar is shown over a placeholder, or put into a group, once its picture is fetched; a
// place that left the screen meanwhile gets nothing.
#pragma once

#include "engine/core/owner.hpp"
#include "engine/display/group.hpp"
#include "online/avatarFetcher.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Event;
class EventDispatcher;
}  // namespace engine

namespace game {

inline constexpr std::string_view OWN_AVATAR_PREFIX = "avatarImg";

struct AvatarPlace {
  engine::Ref<engine::Group> group;  // the picture goes into it, at (x, y) when given
  std::optional<float> x;
  std::optional<float> y;
  engine::Ref<engine::DisplayObject> defaultDisplay;  // replaced by the picture, at its place
};

// Where the avatar files go: the player's own in the documents folder, others' in the temporary one.
struct AvatarFolders {
  std::filesystem::path documents;
  std::filesystem::path temporary;
};

class Player : public engine::Owner {
 public:
  Player(engine::EventDispatcher& runtime, AvatarFetcher& avatars);

  // Listens to the score client's player events; avatars are kept in `folders` from then on.
  void start(AvatarFolders avatarFolders);
  bool isStarted() const { return started; }

  void setCurrentPlayer(std::optional<nlohmann::json> player) { currentPlayer = std::move(player); }
  const std::optional<nlohmann::json>& getCurrentPlayer() const { return currentPlayer; }

  void playerInfoFetched(const engine::Event& event);
  void platformLoggedOut();

  // The current player's avatar, or with `url` another player's. False when nothing is fetched
  // (no player, no address, or no usable name): the placeholder, if any, stays.
  bool getAvatarImage(float width, float height, const AvatarPlace& options = {},
                      const std::optional<std::string>& url = std::nullopt);

 private:
  void show(const AvatarPixels& pixels, float width, float height, const AvatarPlace& place);

  engine::EventDispatcher& runtime;
  AvatarFetcher& avatars;
  AvatarFolders folders;
  std::optional<nlohmann::json> currentPlayer;
  bool started = false;
  bool toldNoAddress = false;
};

// The second-to-last non-empty segment of an address split at "/"; empty when it has fewer.
std::string avatarCacheName(std::string_view url);

}  // namespace game
