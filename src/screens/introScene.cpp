/*
 * Shows six slides and then moves on to the main scene. Entering either goes straight to `end` or
 * opens the viewer, whose "tutorialEnded" event leads there too. `started` records that a show was
 * opened, so that `exitScene` knows whether there is anything to take down.
 */
#include "screens/introScene.hpp"

#include "engine/display/shapes.hpp"
#include "engine/display/stage.hpp"
#include "screens/mainScene.hpp"
#include "screens/soundRequest.hpp"
#include "tutorials/tutorialHandler.hpp"

namespace game {

nlohmann::json IntroScene::slideShow() {
  nlohmann::json slides = nlohmann::json::array();
  // The pictures run from intro_00.jpg to intro_05.jpg, each centred and filling the content area.
  for (int i = 0; i < 6; ++i) {
    slides.push_back({{"img", "gfx/mainScreen/intro_0" + std::to_string(i) + ".jpg"},
                      {"width", engine::CONTENT_WIDTH},
                      {"height", engine::CONTENT_HEIGHT},
                      {"x", engine::CONTENT_WIDTH / 2},
                      {"y", engine::CONTENT_HEIGHT / 2}});
  }
  return {{"id", TUTORIAL_ID}, {"autoskip", true}, {"skippable", true}, {"slides", std::move(slides)}};
}

IntroScene::IntroScene(Context& context)
    : context(context), backKey(context.app.runtime(), [this] {
        if (auto* shown = show.get()) shown->exit();
      }) {}

void IntroScene::createScene(const engine::Event&) {
  // The view needs something in it to take part in the scene changes.
  auto& dot = view().emplace<engine::Rect>(1.f, 1.f);
  dot.setVisible(false);
}

void IntroScene::enterScene(const engine::Event&) {
  auto& runtime = context.gameConfiguration.runtimeConfiguration;
  // `forceIntro` wins over the stored record, so a show already seen can play again.
  if (context.databaseHelper.hasPlayedTutorial(TUTORIAL_ID) && !runtime.forceIntro) {
    end();
    return;
  }
  started = true;
  requestMusic(context.app.runtime(), "intro");
  TutorialHandler& viewer = TutorialHandler::open(context, slideShow());
  show = viewer;
  // Registered under this scene's owner id, which is how `exitScene` can drop it before it ends
  // the viewer itself.
  viewer.events().addListener("tutorialEnded", ownerId(), [this](const engine::Event&) {
    end();
    return false;
  });
  backKey.listen();
}

void IntroScene::end() {
  backKey.stop();
  if (auto* viewer = show.get()) viewer->removeFromParent();
  // With the reference emptied here, the `exitScene` that follows finds no viewer to end a second
  // time.
  show.reset();
  context.app.scenes().gotoScene(MainScene::NAME, {engine::SceneEffect::CROSS_FADE, END_FADE_MS, {}});
}

void IntroScene::exitScene() {
  backKey.stop();
  if (!started) return;
  started = false;
  if (auto* viewer = show.get()) {
    // Left in the middle of the show: end it quietly, so that nothing of it stays on screen.
    viewer->events().removeListenersOf(ownerId());
    viewer->exit();
    viewer->removeFromParent();
  }
  show.reset();
  // The override lasts for one show; the next entry goes by the database again.
  context.gameConfiguration.runtimeConfiguration.forceIntro = false;
}

}  // namespace game
