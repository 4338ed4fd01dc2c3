// Every scene of the game, registered by name in one place: a scene adds its line to
// registerScenes. The names below are the ones that the start-up and the deep links open.
#pragma once

namespace engine {
class SceneManager;
}

namespace game {

class Context;
class DatabaseHelper;

inline constexpr const char* LEVEL_SCENE = "levelScene";
inline constexpr const char* LEVEL_SELECTION_SCENE = "levelSelectionScene";
inline constexpr const char* WORLD_SELECTION_SCENE = "worldSelectionScene";
inline constexpr const char* TEST_SCENE = "testScene";

// The scene the game opens on: the introduction until the player has seen it, then the title.
const char* firstSceneName(const DatabaseHelper& database);

void registerScenes(engine::SceneManager& scenes, Context& context);

}  // namespace game
