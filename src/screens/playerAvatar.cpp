/*
 * Draws an avatar from rounded rectangles sized as fractions of size, then lets the player's
 * picture take its place.
 */
#include "screens/playerAvatar.hpp"

#include "engine/display/shapes.hpp"
#include "online/player.hpp"

namespace game {

void showPlayerAvatar(engine::Group& parent, Player* player, float size, float x, float y) {
  auto& avatar = parent.emplace<engine::Group>();
  avatar.setPosition(x, y);
  // A corner radius of half the side makes a circle: size 64 gives radius 32.
  auto& badge = avatar.emplace<engine::Rect>(size, size, size / 2);
  badge.fill = engine::Color::rgb255(152, 152, 152);
  badge.stroke = engine::Color::rgb255(255, 255, 255);
  badge.strokeWidth = 2;
  const auto figure = engine::Color::rgb255(232, 232, 232);
  auto& shoulders = avatar.emplace<engine::Rect>(size * 0.6f, size * 0.3f, size * 0.15f);
  shoulders.fill = figure;
  shoulders.setPosition(0, size * 0.22f);
  auto& head = avatar.emplace<engine::Rect>(size * 0.34f, size * 0.34f, size * 0.17f);
  head.fill = figure;
  head.setPosition(0, -size * 0.1f);
  // The whole group is handed over, so badge, shoulders and head give way together.
  if (player) player->getAvatarImage(size, size, {.defaultDisplay = avatar});
}

}  // namespace game
