// The game-wide constants, the three switches the remote configuration may change during a run,
// and the run-time record shared by every scene. Nothing here is stored: every launch starts
// from these values. One instance lives in the game context.
#pragma once

#include "core/buildSettings.hpp"
#include "engine/core/owner.hpp"
#include "engine/display/displayObject.hpp"
#include "engine/display/geometry.hpp"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// State that scenes hand to each other; empty at launch, never stored.
struct RuntimeConfiguration {
  // Kept as a number: writers that have the world as text (deep links) parse it first.
  std::optional<int> selectedWorld;
  std::optional<std::string> currentLevel;
  std::optional<int> levelInt;
  std::optional<int> newWorldUnlocked;
  bool startMultiball = false;
  engine::Ref<engine::DisplayObject> multiballTarget;
  bool forceIntro = false;

  // Stores a world given as its text ("2"); false for text that is no world of the catalogue.
  bool setSelectedWorld(std::string_view worldText);
  void setSelectedWorld(int world) { selectedWorld = world; }
  // Reads newWorldUnlocked once: a second call answers nothing until the next unlock.
  std::optional<int> takeNewWorldUnlocked();
};

// Fields answered by the score service's remote configuration.
struct RemoteConfiguration {
  std::optional<bool> showBanner;
  std::optional<bool> showInterstitial;
  std::optional<bool> scoreflexEnabled;
};

struct GameConfiguration {
  // Physics world.
  static constexpr double GRAVITY_FORCE = 40;
  static constexpr double PHYSICS_SCALE = 30;
  static constexpr int PHYSICS_VELOCITY_ITERATION = 24;
  static constexpr int PHYSICS_POSITION_ITERATION = 24;
  static constexpr int NORMAL_TIMESTEP = -1;

  // Bounce and friction of the bodies.
  static constexpr double BALL_BOUNCINESS = 0.33;
  static constexpr double BALL_FRICTION = 0;
  static constexpr double BALL_DENSITY = 0;
  static constexpr double BLOCK_BOUNCINESS = 0.6;
  static constexpr double BLOCK_FRICTION = 0.1;
  static constexpr double TRIANGLE_BOUNCINESS = BLOCK_BOUNCINESS;
  static constexpr double TRIANGLE_FRICTION = BLOCK_FRICTION;
  static constexpr double DESTROYABLE_BOUNCINESS = 0.7;
  static constexpr double DESTROYABLE_FRICTION = 0;
  static constexpr double BUMP_BOUNCINESS = 0.3;
  static constexpr double BUMP_FRICTION = 0.3;
  static constexpr double BUTTON_BOUNCINESS = 0.3;
  static constexpr double BUTTON_FRICTION = 0.4;
  static constexpr double WALL_BOUNCINESS = 0.2;
  static constexpr double WALL_FRICTION = 0;
  static constexpr double WALL_BLOCK_BOUNCINESS = 0.2;
  static constexpr double WALL_BLOCK_FRICTION = 0;
  static constexpr double FOOTER_BOUNCINESS = 0.5;
  static constexpr double FOOTER_FRICTION = 0.3;

  // Forces.
  static constexpr double LAUNCHER_FORCE = 0.115;
  static constexpr double BUMP_FORCE = 0.115;
  static constexpr double MULTIBALL_HORIZONTAL_FORCE = 0.04;
  static constexpr double MULTIBALL_VERTICAL_FORCE = 0.02;
  static constexpr double MAGNET_FORCE = 3;
  static constexpr double MAGNET_RADIUS = 70;

  // Play thresholds and times.
  static constexpr double MAX_BALL_IDLE_TIME = 4;  // seconds
  static constexpr double BALL_IDLE_DISTANCE_THRESHOLD = 2;
  static constexpr double SCORE_DISTANCE_THRESHOLD = 1;
  static constexpr double MINIMUM_DISTANCE = 3;
  static constexpr double FALLABLE_TIME_THRESHOLD = 300;  // ms
  static constexpr double HELP_TIME_THRESHOLD = 15000;    // ms
  static constexpr int IN_GAME_HELP_MAX_LEVEL = 10;
  static constexpr int MAX_FREE_SOLUTION = 10;
  static constexpr int TIMER_DOTS = 13;
  static constexpr int PERFECT_VALUE = 1000;
  static constexpr int GOOD_VALUE = 500;

  // Catalogue sizes.
  static constexpr int NB_LEVEL = 99;
  static constexpr int NB_WORLD = 4;
  static constexpr std::string_view WORLDS_DEFINITION_NAME = "worlds/definition.json";

  // Storage keys and key parts.
  static constexpr std::string_view WORLD_LOCKED_ID_PREFIX = "world-islocked-";
  static constexpr std::string_view LEVEL_LOCKED_ID_PREFIX = "level-isLocked-";
  static constexpr std::string_view TUTORIAL_LEVEL_PREFIX = "tutorial-level-";
  static constexpr std::string_view LEVEL_NB_STAR_ID_PREFIX = "level-nbStar-";
  static constexpr std::string_view NB_STAR_KW = "nbStar";
  static constexpr std::string_view SOUND_VOLUME_KEY = "sound-volume";
  static constexpr std::string_view MUSIC_VOLUME_KEY = "music-volume";
  static constexpr std::string_view VERSION_DB_KEY = "db-version";

  // Sound.
  static constexpr double MUSIC_FADOUT = 500;  // ms
  static constexpr double MUSIC_FADIN = 800;   // ms
  static constexpr int DEFAULT_MUSIC_VOLUME = 8;
  static constexpr int DEFAULT_SOUND_VOLUME = 4;

  static constexpr bool ENABLE_DRAG_DROP_COLLISION = true;
  static constexpr bool IS_NATIVE = false;

  static constexpr double CONFIG_CHECK_INTERVAL = 3600000;  // ms
  static constexpr std::array<int, 15> showRatingBoxThreshold = {
      18, 36, 54, 72, 90, 108, 126, 144, 162, 180, 198, 216, 234, 252, 270};

  static constexpr double SLOW_MOTION_TIMER = 20;  // ms
  static constexpr std::string_view DEBUG_WORLD = "4";
  static constexpr std::string_view DEBUG_LEVEL = "4-14";

  // The match pattern of one world's level rows ("level-%-2-%" for world 2).
  static std::string levelFilter(int world);
  // The world list in the resource folder.
  static std::filesystem::path worldsDefinitionFile();

  // Switches the remote configuration may change; readers test them at the moment of use.
  bool enableScoreflex = true;
  // An ad switch that a remote answer left empty or turned off is never written again; only
  // false blocks its ads.
  std::optional<bool> showAdBanner = true;
  std::optional<bool> showAdInterstitial = true;

  // The drag area; the final cage lowers the bottom bound for its level.
  engine::Point draggableMinLimit{5, 94};
  engine::Point draggableMaxLimit{320, 390};

  // Identifiers, secrets and the share screen's addresses; empty unless configured.
  BuildSettings settings;

  RuntimeConfiguration runtimeConfiguration;

  // The ad switches only ever go off; the score-service switch follows every answer.
  void applyRemoteConfiguration(const RemoteConfiguration& remote);
};

}  // namespace game
