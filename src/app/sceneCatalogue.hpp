// Every scene of the game, registered by name in one place: a scene adds its line to
// registerScenes under the name its class gives (`NAME`).
#pragma once

namespace engine {
class SceneManager;
}

namespace game {

class Context;
class DatabaseHelper;

// The scene the game opens on: the introduction until the player has seen it, then the title.
const char* firstSceneName(const DatabaseHelper& database);

void registerScenes(engine::SceneManager& scenes, Context& context);

}  // namespace game
