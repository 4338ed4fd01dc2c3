#include "core/sceneCatalogue.hpp"

#include "core/context.hpp"
#include "core/levelScene.hpp"
#include "engine/scene/scene.hpp"
#include "screens/titleStandInScene.hpp"

namespace game {

const char* firstSceneName() { return TITLE_STAND_IN_SCENE; }

void registerScenes(engine::SceneManager& scenes, Context& context) {
  scenes.registerScene(TITLE_STAND_IN_SCENE, [] { return std::make_unique<TitleStandInScene>(); });
  scenes.registerScene(LevelScene::NAME, [&context] { return LevelScene::create(context); });
}

}  // namespace game
