// The level scene and the game controller of a game context on the test levels: the real level
// loader, drag handler, ball, launcher, score controller and path writer, a stand-in viewer.
#pragma once

#include "blocks/pickable.hpp"
#include "play/gamecontroller.hpp"
#include "play/levelScene.hpp"
#include "play/playBindings.hpp"
#include "support/playFixture.hpp"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// Opens a group on the stage per tutorial and answers "tutorialEnded" when told to.
class FakeTutorials : public game::PlayTutorials {
 public:
  explicit FakeTutorials(engine::App& app) : app(app) {}
  engine::DisplayObject* open(const nlohmann::json& definition) override;
  void finish();

  std::vector<std::string> opened;

 private:
  engine::App& app;
  engine::Ref<engine::Group> viewer;
};

// An orb that was crossed: it shoots at the emitter as the real orbs do.
class FakeOrb : public engine::Group, public game::PickedObject {
 public:
  explicit FakeOrb(float x) { setX(x); }
  void shoot(engine::DisplayObject& emitter) override;
  void respawn() override { ++respawned; }

  int respawned = 0;
};

class ControllerFixture : public PlayFixture {
 public:
  ControllerFixture();
  // The scene goes first: it holds the ball and calls the controller.
  ~ControllerFixture();

  // Enters the level scene on a level of world 1; answers once the level is revealed.
  void openLevel(const std::string& levelId, const engine::Event& params = {});
  game::LevelScene& scene();
  game::Ball& ball();
  // Advances frame by frame until the condition holds or `most` frames passed.
  bool advanceUntil(const std::function<bool()>& condition, int most);
  void launch();
  // Launches and waits for the launcher to release the ball.
  void launchAndRelease();
  void pick(FakeOrb& orb, const char* type = "GOOD");
  void moveBall(float x, float y);
  // A second ball in play at (x, y), as a multiball split makes one.
  game::Ball& addSecondBall(float x, float y);
  // Clears the play and leaves the level scene, so that the next openLevel builds it afresh.
  void leaveLevel();
  std::vector<std::string> heardNamed(const std::string& name) const;
  bool heard(const std::string& name, const std::string& sound = {}) const;
  void forget() { events.clear(); }
  nlohmann::json readLevel(const std::string& levelId) const;

  game::PlayLevel& level = context.play.level;
  game::ScoreController& score = context.scoreController;
  game::GameController& controller = context.play.gamecontroller;
  FakeTutorials tutorials{app};
  std::unique_ptr<game::Ball> secondBall;
  // (name, sound) of every bus event the play sends, in order.
  std::vector<std::pair<std::string, std::string>> events;
};

}  // namespace testing_support
