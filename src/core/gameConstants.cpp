/*
 * Resolves a constant's name to a JSON number through a fixed table that takes its values from the
 * game configuration and the stage size. A new constant can be looked up only once it has a row
 * here. Names are matched exactly, including case and without a leading "$".
 */
#include "core/gameConstants.hpp"

#include "core/gameConfiguration.hpp"
#include "engine/display/stage.hpp"

#include <map>
#include <string>

namespace game {

std::optional<nlohmann::json> gameConstant(std::string_view name) {
  using C = GameConfiguration;
  // Built on the first call and kept for the whole run. The transparent comparison lets `find`
  // take the string view without making a string. Whole numbers are stored as doubles too, so
  // TIMER_DOTS comes back as the JSON number 13.0, not as an integer.
  static const std::map<std::string, double, std::less<>> NUMBERS = {
      {"CONTENT_WIDTH", engine::CONTENT_WIDTH},
      {"CONTENT_HEIGHT", engine::CONTENT_HEIGHT},
      {"GRAVITY_FORCE", C::GRAVITY_FORCE},
      {"BALL_BOUNCINESS", C::BALL_BOUNCINESS},
      {"BALL_FRICTION", C::BALL_FRICTION},
      {"BALL_DENSITY", C::BALL_DENSITY},
      {"BLOCK_BOUNCINESS", C::BLOCK_BOUNCINESS},
      {"BLOCK_FRICTION", C::BLOCK_FRICTION},
      {"TRIANGLE_BOUNCINESS", C::TRIANGLE_BOUNCINESS},
      {"TRIANGLE_FRICTION", C::TRIANGLE_FRICTION},
      {"DESTROYABLE_BOUNCINESS", C::DESTROYABLE_BOUNCINESS},
      {"DESTROYABLE_FRICTION", C::DESTROYABLE_FRICTION},
      {"BUMP_BOUNCINESS", C::BUMP_BOUNCINESS},
      {"BUMP_FRICTION", C::BUMP_FRICTION},
      {"BUTTON_BOUNCINESS", C::BUTTON_BOUNCINESS},
      {"BUTTON_FRICTION", C::BUTTON_FRICTION},
      {"WALL_BOUNCINESS", C::WALL_BOUNCINESS},
      {"WALL_FRICTION", C::WALL_FRICTION},
      {"WALL_BLOCK_BOUNCINESS", C::WALL_BLOCK_BOUNCINESS},
      {"WALL_BLOCK_FRICTION", C::WALL_BLOCK_FRICTION},
      {"FOOTER_BOUNCINESS", C::FOOTER_BOUNCINESS},
      {"FOOTER_FRICTION", C::FOOTER_FRICTION},
      {"LAUNCHER_FORCE", C::LAUNCHER_FORCE},
      {"BUMP_FORCE", C::BUMP_FORCE},
      {"MULTIBALL_HORIZONTAL_FORCE", C::MULTIBALL_HORIZONTAL_FORCE},
      {"MULTIBALL_VERTICAL_FORCE", C::MULTIBALL_VERTICAL_FORCE},
      {"MAGNET_FORCE", C::MAGNET_FORCE},
      {"MAGNET_RADIUS", C::MAGNET_RADIUS},
      {"TIMER_DOTS", C::TIMER_DOTS},
      {"PERFECT_VALUE", C::PERFECT_VALUE},
      {"GOOD_VALUE", C::GOOD_VALUE},
  };
  const auto found = NUMBERS.find(name);
  // An empty result lets the caller tell an unknown name from a constant whose value is 0, such as
  // BALL_FRICTION.
  if (found == NUMBERS.end()) return std::nullopt;
  return nlohmann::json(found->second);
}

}  // namespace game
