// "worldSelectionScene": a paged board with one page per world and a promotional page over the
// selection sky, the game's star counter, the player's global rank when the score service
// answers, and a back button. Arriving at a locked world's page with enough stars opens it.
#pragma once

#include "core/context.hpp"
#include "play/worldDefinition.hpp"
#include "screens/screenServices.hpp"
#include "screens/selectionScenery.hpp"
#include "ui/backKey.hpp"
#include "ui/springBoard.hpp"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class WorldSelectionScene : public engine::Scene {
 public:
  static constexpr const char* NAME = "worldSelectionScene";
  static constexpr double ARM_DELAY_MS = 200;
  static constexpr float BOARD_Y = 265;

  WorldSelectionScene(Context& context, ScreenServices services);

  void createScene(const engine::Event& params) override;
  void willEnterScene(const engine::Event& params) override;
  void exitScene() override;
  void didExitScene() override;
  void destroyScene() override;

  SpringBoard* board() const { return springBoard.get(); }
  engine::Group* starCounter() const { return starsText.get(); }
  engine::Group* rankBox() const { return rankGroup.get(); }
  engine::DisplayObject* backButton() const { return back.get(); }
  engine::DisplayObject* moreGamesButton() const { return moreGames.get(); }
  engine::DisplayObject* ratingPicture() const { return ratingPage.get(); }

 private:
  void buildPages();
  void onPageChanged(int page);
  void onElementTouched(const nlohmann::json& zone);
  void goBack();
  void showRank(const nlohmann::json& answer, int visit);

  Context& context;
  ScreenServices services;
  std::vector<WorldDefinition> worldsDefinition;
  std::map<std::string, WorldState> worldStates;
  double nbStars = 0;
  std::shared_ptr<BitmapFont> font;
  std::unique_ptr<SelectionScenery> scenery;
  engine::Ref<SpringBoard> springBoard;
  engine::Ref<engine::Group> starsText;
  engine::Ref<engine::Group> rankGroup;
  engine::Ref<engine::DisplayObject> back;
  engine::Ref<engine::DisplayObject> moreGames;
  engine::Ref<engine::DisplayObject> ratingPage;
  engine::Ref<engine::SpriteGroup> plumo;
  std::vector<engine::Ref<engine::Rect>> lines;
  BackKey backKey;
  engine::TimerId armTimer;
  engine::ListenerId touchedListener;
  engine::ListenerId pageListener;
  bool eventSet = false;
  int visit = 0;  // answers for an earlier visit are dropped
};

}  // namespace game
