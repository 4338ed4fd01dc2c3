/*
 * Runs the real level scene frame by frame for the controller tests and records the bus events it
 * sends. The constructor writes the pictures the scene needs, opens storage, registers the scenes
 * and starts recording; openLevel then enters a level, and the other helpers act on its ball
 * through the bus or directly. Their ball and scene are there only between openLevel and
 * leaveLevel. Tests read the outcome from the controller's state or from the recorded name and
 * sound pairs.
 */
#include "play/controllerFixture.hpp"

#include "blocks/playerController.hpp"
#include "engine/display/stage.hpp"
#include "engine/physics/body.hpp"
#include "engine/sprite/sheetFixture.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace testing_support {
namespace {

// Events outside this list are not recorded, so heard() answers false for them even when they were
// sent. A test that waits for another event has to add its name here first.
constexpr const char* RECORDED[] = {"playSound", "endPlay", "onStart", "onResume", "changingLevel",
                                    "levelEnded", "loadingSolution", "onMustClear", "onPause",
                                    "startMultiball", "ballExplodeStart"};

}  // namespace

engine::DisplayObject* FakeTutorials::open(const nlohmann::json& definition) {
  opened.push_back(definition.value("id", ""));
  auto& group = app.stage().topLevel().emplace<engine::Group>();
  viewer = group;
  return &group;
}

// Does nothing before the first open() or once the group is gone, because the reference is then
// empty.
void FakeTutorials::finish() {
  if (auto* group = viewer.get()) group->dispatchEvent(engine::Event("tutorialEnded").set("target", *group));
}

void FakeOrb::shoot(engine::DisplayObject& emitter) {
  engine::runtime().dispatch(engine::Event("laserHit").set("target", emitter));
}

ControllerFixture::ControllerFixture() {
  resources.writePng("gfx/number_loading.png", 125, 50);
  resources.writePng("gfx/score_numbers.png", 100, 60);
  writeSheet(resources, "sprites.combos", 500, {{"x2_combo", 4}, {"x4_combo", 4}});
  writeSheet(resources, "sprites.star_light", 500, {{"star_light", 2, 0}});
  writeSheet(resources, "sprites.loading", 500, {{"loading", 2, 0}});
  EXPECT_TRUE(context.openStorage(resources.path() / "documents"));
  controller.setTutorials(&tutorials);
  app.scenes().registerScene(game::LevelScene::NAME, [this] { return game::LevelScene::create(context); });
  app.scenes().registerScene("emptyScene", [] { return std::make_unique<engine::Scene>(); });
  for (const char* name : RECORDED) {
    app.runtime().addListener(name, {}, [this](const engine::Event& e) {
      events.emplace_back(e.name, e.getText("sound"));
      return false;
    });
  }
}

ControllerFixture::~ControllerFixture() {
  // The second ball was built in the scene's play group, so it goes while that group still stands.
  // The frame after gotoScene carries out the change, and only then is the level scene removed.
  // All this happens in the destructor body, while the tutorials and the context are still alive.
  secondBall.reset();
  app.scenes().gotoScene("emptyScene");
  app.advance();
  app.scenes().removeScene(game::LevelScene::NAME);
}

void ControllerFixture::openLevel(const std::string& levelId, const engine::Event& params) {
  auto& runtime = context.gameConfiguration.runtimeConfiguration;
  runtime.selectedWorld = 1;
  runtime.currentLevel = levelId;
  app.scenes().gotoScene(game::LevelScene::NAME, {engine::SceneEffect::NONE, 0, params});
  app.advance(static_cast<int>(game::GameController::REVEAL_FRAMES) + 1);
}

game::LevelScene& ControllerFixture::scene() {
  return *static_cast<game::LevelScene*>(app.scenes().scene(game::LevelScene::NAME));
}

game::Ball& ControllerFixture::ball() { return *scene().ball(); }

// The condition is checked before each frame and once more after the last. With `most` 3 that is
// up to four checks and three frames, and a condition that already holds costs no frame.
bool ControllerFixture::advanceUntil(const std::function<bool()>& condition, int most) {
  for (int i = 0; i < most; ++i) {
    if (condition()) return true;
    app.advance();
  }
  return condition();
}

void ControllerFixture::launch() { app.runtime().dispatch(engine::Event("launch")); }

void ControllerFixture::launchAndRelease() {
  launch();
  advanceUntil([this] { return ball().body() && ball().body()->isActive(); }, 80);
}

void ControllerFixture::pick(FakeOrb& orb, const char* type) {
  app.runtime().dispatch(engine::Event("pickedItem").set("target", orb).set("type", type));
}

void ControllerFixture::moveBall(float x, float y) { ball().view()->setPosition(x, y); }

game::Ball& ControllerFixture::addSecondBall(float x, float y) {
  // There is one slot: a further call destroys the earlier second ball.
  secondBall = std::make_unique<game::Ball>(context, *scene().playGroup());
  secondBall->view()->setPosition(x, y);
  // No launcher releases this ball, so its body is activated by hand.
  secondBall->body()->setActive(true);
  controller.addPlayer(*secondBall);
  return *secondBall;
}

void ControllerFixture::leaveLevel() {
  app.runtime().dispatch(engine::Event("onMustClear"));
  app.scenes().gotoScene("emptyScene");
  app.advance();
  app.scenes().purgeScene(game::LevelScene::NAME);
}

std::vector<std::string> ControllerFixture::heardNamed(const std::string& name) const {
  std::vector<std::string> sounds;
  for (const auto& [event, sound] : events) {
    if (event == name) sounds.push_back(sound);
  }
  return sounds;
}

bool ControllerFixture::heard(const std::string& name, const std::string& sound) const {
  for (const auto& [event, heardSound] : events) {
    // An empty `sound` matches any sound, so heard("playSound") is true after whichever sound was
    // played.
    if (event == name && (sound.empty() || heardSound == sound)) return true;
  }
  return false;
}

nlohmann::json ControllerFixture::readLevel(const std::string& levelId) const {
  std::ifstream file(resources.path() / "worlds" / "1" / (levelId + ".json"));
  return nlohmann::json::parse(file);
}

}  // namespace testing_support
