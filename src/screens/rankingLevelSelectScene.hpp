// "rankingLevelSelectScene": a world's level grid to pick the leaderboard of one level; open
// levels show their number and can be picked, locked ones only their locked tile. Back returns
// to the screen that opened it (the level list when none did). Entered without a usable world
// it shows the first world's grid.
#pragma once

#include "core/context.hpp"
#include "play/worldDefinition.hpp"
#include "ui/backKey.hpp"

#include <string>
#include <vector>

namespace game {

class RankingLevelSelectScene : public engine::Scene {
 public:
  static constexpr const char* NAME = "rankingLevelSelectScene";
  static constexpr const char* HEADER_SHEET = "gfx.online.online_header";
  static constexpr engine::Point BACK_ZONE{45, 440};
  static constexpr float TAP_RADIUS = 30;
  static constexpr double HUB_FADE_MS = 400;

  explicit RankingLevelSelectScene(Context& context);

  void createScene(const engine::Event& params) override;
  void willEnterScene(const engine::Event& params) override;
  void didExitScene() override;
  void destroyScene() override;

  struct Target {
    engine::Point place;
    std::string levelId;
  };
  const std::vector<Target>& targets() const { return touchable; }
  std::vector<engine::DisplayObject*> tiles() const;
  std::vector<engine::Text*> numbers() const;
  int world() const { return selectedWorld; }

  void addLevels(const std::vector<LevelDefinition>& levels);
  void backButtonClicked();

 private:
  bool onTouch(const engine::Event& touch);
  void playSelectAnimation(const std::string& levelId);

  Context& context;
  BackKey backKey;
  int selectedWorld = 1;
  std::string back;
  WorldFile worldFile;  // the tiles' configurations point into it
  engine::Ref<engine::SpriteGroup> header;
  std::vector<engine::Ref<engine::DisplayObject>> levelTiles;
  std::vector<engine::Ref<engine::Text>> levelNumbers;
  std::vector<Target> touchable;
  engine::ListenerId touchListener;
  bool selecting = false;
};

}  // namespace game
