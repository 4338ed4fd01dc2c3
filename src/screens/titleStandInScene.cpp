/*
 * Fills the view with a full-size background and a centred title; it has no touch handling or
 * timer, so leaving the scene is up to other code.
 */
#include "screens/titleStandInScene.hpp"

#include "engine/display/shapes.hpp"
#include "engine/display/stage.hpp"
#include "engine/display/text.hpp"

namespace game {

void TitleStandInScene::createScene(const engine::Event&) {
  auto& background = view().emplace<engine::Rect>(engine::CONTENT_WIDTH, engine::CONTENT_HEIGHT);
  background.setAnchor(0, 0);
  background.fill = engine::Color::rgb255(32, 48, 96);
  auto& title = view().emplace<engine::Text>("Quorzel", "Neuropol", 40);
  title.setPosition(engine::CONTENT_WIDTH / 2, engine::CONTENT_HEIGHT / 2);
}

}  // namespace game
