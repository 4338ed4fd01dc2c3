// The scene "levelScene": the loading view, the physics world, the main ball and the play's group,
// and the game's main loop (one enterFrame listener: the multiball split, the end of a try, the
// deaths and the path). It answers the level changes in place, leaving the play, the back key
// and suspension; the play itself belongs to the game controller.
#pragma once

#include "core/font.hpp"
#include "core/simpleTable.hpp"
#include "engine/events/dispatcher.hpp"
#include "engine/scene/scene.hpp"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Group;
}

namespace game {

class Ball;
class Context;
class GameController;
class PlayLevel;
class PlayPath;

class LevelScene : public engine::Scene, public engine::Listener {
 public:
  static constexpr const char* NAME = "levelScene";
  static constexpr engine::Point LEVEL_TITLE_POSITION{142, 260};
  static constexpr engine::Point LOADING_SPRITE_POSITION{220, 455};

  LevelScene(Context& context, GameController& controller, PlayLevel& level, PlayPath& path);
  ~LevelScene() override;
  // The scene of the context's play.
  static std::unique_ptr<engine::Scene> create(Context& context);

  void createScene(const engine::Event& params) override;
  void enterScene(const engine::Event& params) override;
  void destroyScene() override;

  bool onEvent(const engine::Event& event) override;

  bool isLoading() const { return loading; }
  bool isTrackingPaused() const { return pauseTracking; }
  Ball* ball() const { return player.get(); }
  engine::Group* playGroup() const { return dGroup.get(); }
  engine::Group* levelTitle() const { return levelTitleGroup.get(); }
  bool isInPlay() const { return buildScope != nullptr; }

 private:
  void buildLoadingView();
  void makeLevelTitle(const std::string& levelId, int world);
  void buildStep();
  void onFrame();
  void changeLevel(const engine::Event& event);
  // Whether the controller kept another level than the one just asked for.
  bool wasRefused(const std::string& levelId) const;
  void backToLevelSelection(const std::string& levelId);
  void clearPlay();
  void leaveTo(const std::string& scene, const engine::SceneChange& change);
  bool onKey(const engine::Event& key);
  void onSystem(const engine::Event& system);

  Context& context;
  GameController& controller;
  PlayLevel& level;
  PlayPath& path;
  bool loading = false;
  bool ownPress = false;
  bool pauseTracking = false;
  std::optional<std::string> blockPosition;
  engine::Ref<engine::Group> dGroup;
  std::unique_ptr<Ball> player;
  std::shared_ptr<BitmapFont> levelTitleFont;
  engine::Ref<engine::Group> levelTitleGroup;
  engine::Ref<engine::DisplayObject> loadingSprite;
  std::unique_ptr<engine::Owner> buildScope;  // the build step's listeners, ended by clear
};

}  // namespace game
