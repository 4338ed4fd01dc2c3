/*
 * Ties each scene's name to a factory that builds it, and picks the scene a player sees first.
 * Registering builds no scene: the manager receives lambdas, and a scene and its screen services
 * come into being when its lambda runs. Both functions use the scenes' own NAME constants, so the
 * name chosen at the start matches a registered one.
 */
#include "app/sceneCatalogue.hpp"

#include "core/context.hpp"
#include "engine/scene/scene.hpp"
#include "play/levelScene.hpp"
#include "screens/endGameScene.hpp"
#include "screens/introScene.hpp"
#include "screens/levelSelectionScene.hpp"
#include "screens/mainScene.hpp"
#include "screens/onlineSettingsScene.hpp"
#include "screens/platformScene.hpp"
#include "screens/rankingLevelSelectScene.hpp"
#include "screens/rankingScene.hpp"
#include "screens/screenServices.hpp"
#include "screens/shareScene.hpp"
#include "screens/testScene.hpp"
#include "screens/worldSelectionScene.hpp"

namespace game {

// A database without the intro's tutorial on record gives IntroScene; once it is recorded,
// MainScene comes first.
const char* firstSceneName(const DatabaseHelper& database) {
  return database.hasPlayedTutorial(IntroScene::TUTORIAL_ID) ? MainScene::NAME : IntroScene::NAME;
}

// The factories hold the context by reference, so it must outlive every call to them; Context's
// destructor removes the scenes before its modules go.
void registerScenes(engine::SceneManager& scenes, Context& context) {
  scenes.registerScene(MainScene::NAME, [&context] { return std::make_unique<MainScene>(context, nativeScreenServices(context)); });
  scenes.registerScene(WorldSelectionScene::NAME, [&context] {
    return std::make_unique<WorldSelectionScene>(context, nativeScreenServices(context));
  });
  scenes.registerScene(LevelSelectionScene::NAME, [&context] {
    return std::make_unique<LevelSelectionScene>(context, nativeScreenServices(context));
  });
  // Made through LevelScene's own create function, where the other scenes are constructed
  // directly.
  scenes.registerScene(LevelScene::NAME, [&context] { return LevelScene::create(context); });
  scenes.registerScene(IntroScene::NAME, [&context] { return std::make_unique<IntroScene>(context); });
  scenes.registerScene(EndGameScene::NAME, [&context] { return std::make_unique<EndGameScene>(context); });
  scenes.registerScene(ShareScene::NAME, [&context] { return std::make_unique<ShareScene>(context); });
  scenes.registerScene(RankingScene::NAME, [&context] {
    return std::make_unique<RankingScene>(context, nativeScreenServices(context));
  });
  scenes.registerScene(PlatformScene::NAME, [&context] {
    return std::make_unique<PlatformScene>(context, nativeScreenServices(context));
  });
  scenes.registerScene(RankingLevelSelectScene::NAME, [&context] { return std::make_unique<RankingLevelSelectScene>(context); });
  scenes.registerScene(OnlineSettingsScene::NAME, [&context] {
    return std::make_unique<OnlineSettingsScene>(context, nativeScreenServices(context));
  });
  scenes.registerScene(TestScene::NAME, [&context] { return std::make_unique<TestScene>(context); });
}

}  // namespace game
