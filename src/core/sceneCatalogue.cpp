/*
 * Binds each scene name to a factory that builds the scene when the manager calls it, so
 * registering creates no scene.
 */
#include "core/sceneCatalogue.hpp"

#include "core/context.hpp"
#include "core/levelScene.hpp"
#include "engine/scene/scene.hpp"
#include "screens/levelSelectionScene.hpp"
#include "screens/mainScene.hpp"
#include "screens/screenServices.hpp"
#include "screens/worldSelectionScene.hpp"

namespace game {

const char* firstSceneName() { return MainScene::NAME; }

// The factories hold `context` by reference and use it whenever a scene is built, so it must
// outlive them. A scene opened by name needs its line here.
void registerScenes(engine::SceneManager& scenes, Context& context) {
  scenes.registerScene(MainScene::NAME, [&context] { return std::make_unique<MainScene>(context, nativeScreenServices(context)); });
  scenes.registerScene(WORLD_SELECTION_SCENE, [&context] {
    return std::make_unique<WorldSelectionScene>(context, nativeScreenServices(context));
  });
  scenes.registerScene(LEVEL_SELECTION_SCENE, [&context] {
    return std::make_unique<LevelSelectionScene>(context, nativeScreenServices(context));
  });
  scenes.registerScene(LevelScene::NAME, [&context] { return LevelScene::create(context); });
}

}  // namespace game
