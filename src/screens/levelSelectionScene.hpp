// "levelSelectionScene": the selected world's levels in a grid of five columns, each open level
// with its number and mini stars, each locked one as a locked tile, the world's star counter and
// a back button. A tap on an open level blinks the screen and starts it. A level whose data
// module does not ship stays locked. The scene removes itself once it has left.
#pragma once

#include "core/context.hpp"
#include "play/worldDefinition.hpp"
#include "screens/screenServices.hpp"
#include "screens/selectionScenery.hpp"
#include "ui/backKey.hpp"

#include <memory>
#include <string>
#include <vector>

namespace game {

struct LevelGridPlace {
  float x = 0;
  float y = 0;
};

class LevelSelectionScene : public engine::Scene {
 public:
  static constexpr const char* NAME = "levelSelectionScene";
  static constexpr float FIRST_X = 38;
  static constexpr float FIRST_Y = 85;
  static constexpr float COLUMN_STEP = 61;
  static constexpr float ROW_STEP = 70;
  static constexpr int COLUMNS = 5;
  static constexpr float TAP_RADIUS = 30;

  // The place of the level at 1-based position i of the world's list.
  static LevelGridPlace placeOf(int position);

  LevelSelectionScene(Context& context, ScreenServices services);

  void createScene(const engine::Event& params) override;
  void willEnterScene(const engine::Event& params) override;
  void exitScene() override;
  void didExitScene() override;
  void destroyScene() override;

  struct TapTarget {
    float x;
    float y;
    std::string levelId;
  };
  const std::vector<TapTarget>& tapTargets() const { return touchable; }
  // The tiles in grid order, and the mini stars ("on"/"off") of every open level.
  std::vector<engine::Image*> tiles() const;
  std::vector<engine::Image*> miniStars() const;
  engine::Group* starCounter() const { return counter.get(); }
  engine::DisplayObject* backButton() const { return back.get(); }

 private:
  void addLevels();
  void addStars(float x, float y, double nbStar);
  bool onTouch(const engine::Event& touch);
  void goBack();

  Context& context;
  ScreenServices services;
  int selectedWorld = 0;
  WorldFile worldFile;
  std::shared_ptr<BitmapFont> font;
  std::unique_ptr<SelectionScenery> scenery;
  engine::Ref<engine::DisplayObject> background;
  engine::Ref<engine::DisplayObject> back;
  engine::Ref<engine::Group> counter;
  std::vector<engine::Ref<engine::Image>> level;
  std::vector<engine::Ref<engine::Image>> stars;
  std::vector<TapTarget> touchable;
  BackKey backKey;
  engine::ListenerId touchListener;
  bool selecting = false;
};

}  // namespace game
