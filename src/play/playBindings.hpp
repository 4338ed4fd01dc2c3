// The real modules behind the play's seams (level loader, score controller, path writer, drag
// handler, slide show) and the game controller on them: the play of a game context.
#pragma once

#include "blocks/playPorts.hpp"
#include "play/gamecontroller.hpp"
#include "play/playServices.hpp"

namespace game {

// Declares adapters that implement the play's abstract interfaces over the concrete modules, and
// the object that owns them together with the game controller. An adapter holds a plain reference,
// so what it refers to has to outlive it. Calls run from the play through an adapter to its
// module, while the ports and the path writer lead back to the controller. Construction and
// destruction follow the order in which Play declares its members, so that order matters.
class Context;
class DraggableHandler;
class LevelLoader;
class PathWriter;
class ScoreController;

class LoaderPlayLevel : public PlayLevel {
 public:
  explicit LoaderPlayLevel(LevelLoader& loader) : loader(loader) {}

  bool loadLevel(const std::string& moduleName, engine::Group& group,
                 const std::vector<SimpleRecord>* placements) override;
  void freeRessources() override;
  LauncherObject* getLauncher() override;
  void destroyLauncher() override;
  std::vector<engine::DisplayObject*> getFallables() override;
  const nlohmann::json* getTutorial() const override;
  void elementsToFront(bool keepDrawables) override;
  engine::Point getPlayerStartPosition() const override;
  int getNbPickable() const override;
  engine::SpriteGroup* getKillerLaserBlock(int side) override;
  bool hasKillerLaser() const override;
  float getKillerLaserPosition() const override;
  void setDoorAlpha(float alpha) override;
  float getTop() const override;
  std::optional<double> getScoreCoef(float x) const override;
  std::optional<float> getBlastPosition(float x) const override;
  int getNbStars(double score) const override;
  std::string getSerializedBlockPosition() const override;
  std::optional<std::string> getCurrentLevelEditorSolution() const override;
  void setBlockPosition(const std::vector<SimpleRecord>& positions) override;
  engine::DisplayObject* getDrawableById(std::string_view id) override;

 private:
  // Neither owned nor const: loading, freeing and laying out blocks all go through it.
  LevelLoader& loader;
};

class HandlerPlayDragging : public PlayDragging {
 public:
  explicit HandlerPlayDragging(DraggableHandler& handler) : handler(handler) {}

  void removeAllTarget() override;
  void startDragging() override;
  void stopDragging() override;
  void setMinLimit(float x, float y) override;
  void setMaxLimit(float x, float y) override;

 private:
  DraggableHandler& handler;
};

// The sums live in the controller, not here, so two adapters on the same controller would answer
// the same score.
class ControllerPlayScore : public PlayScore {
 public:
  explicit ControllerPlayScore(ScoreController& controller) : controller(controller) {}

  void setDisplayGroup(engine::Group& group) override;
  void setPosition(float x, float y) override;
  void resetScore() override;
  void addPerfect() override;
  void addGood() override;
  void addCoef(std::optional<double> coefficient) override;
  double getScore() const override;
  void setPlayer(Ball& ball) override;
  void addPlayer(Ball& ball) override;
  void start(double intervalMs) override;
  void stop() override;
  void drawScore() override;
  void toFront() override;
  void dispose() override;

 private:
  ScoreController& controller;
};

// Offers the play recording and wiping but no drawing: the writer draws by itself when endPlay
// arrives.
class WriterPlayPath : public PlayPath {
 public:
  explicit WriterPlayPath(PathWriter& writer) : writer(writer) {}

  void setPlayer(Ball& ball) override;
  void setDisplayGroup(engine::Group& group) override;
  void track() override;
  void addBreak() override;
  void destroyPath() override;

 private:
  PathWriter& writer;
};

// Wraps no module instance, unlike the other adapters: the viewer is opened through a static call
// that needs the whole context.
class HandlerPlayTutorials : public PlayTutorials {
 public:
  explicit HandlerPlayTutorials(Context& context) : context(context) {}

  engine::DisplayObject* open(const nlohmann::json& definition) override;

 private:
  Context& context;
};

// The level loader's answers to the kinds' questions.
class LoaderQueries : public LevelQueries {
 public:
  explicit LoaderQueries(const LevelLoader& loader) : loader(loader) {}
  int getNbPickable() const override;
  engine::DisplayObject* getDrawableById(std::string_view id) const override;

 private:
  // Const, so the loader's changing methods cannot be called through this object.
  const LevelLoader& loader;
};

// The modules the play runs on, built before it.
struct PlayModules {
  // References cannot be empty or reseated, so all five objects must exist before this struct is
  // filled.
  LevelLoader& levelLoader;
  DraggableHandler& draggableHandler;
  ScoreController& scoreController;
  PathWriter& pathWriter;
  PlayPorts& ports;
};

// Built last in the context, over the modules built before it; the kinds' ports to the play are
// set while it lives.
class Play {
 public:
  Play(Context& context, const PlayModules& modules);
  // The path writer outlives the controller it asks.
  ~Play();
  // The ports and the path writer's callback hold addresses belonging to this very object. A copy
  // would not be linked to them, yet its destructor would clear the links of the first. Deleting
  // the copy also rules out moving.
  Play(const Play&) = delete;
  Play& operator=(const Play&) = delete;

  // The struct is copied, but its members are references, so it still names the same modules; the
  // destructor needs it to undo the links.
  PlayModules modules;
  LoaderPlayLevel level;
  HandlerPlayDragging dragging;
  ControllerPlayScore score;
  WriterPlayPath path;
  HandlerPlayTutorials tutorials;
  // Declared last so that it is built after the adapters it is given and, as members are destroyed
  // in reverse, goes before them. Moved up, it would be handed adapters not yet constructed.
  GameController gamecontroller;
};

}  // namespace game
