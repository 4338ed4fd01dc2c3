/*
 * Forwards the play's calls to the concrete modules and ties the game controller to them. The
 * adapters keep no state but a reference; a few also bridge differences in type, turning a
 * reference into a pointer or an absent value into a default. Play builds the controller on the
 * adapters and publishes it to the ports and the path writer, and its destructor takes those links
 * back before the controller goes.
 */
#include "play/playBindings.hpp"

#include "blocks/playPorts.hpp"
#include "core/context.hpp"
#include "play/draggableHandler.hpp"
#include "play/levelLoader.hpp"
#include "play/pathWriter.hpp"
#include "play/scoreController.hpp"
#include "tutorials/tutorialHandler.hpp"

namespace game {

bool LoaderPlayLevel::loadLevel(const std::string& moduleName, engine::Group& group,
                                const std::vector<SimpleRecord>* placements) {
  return loader.loadLevel(moduleName, group, placements);
}

void LoaderPlayLevel::freeRessources() { loader.freeRessources(nullptr); }
LauncherObject* LoaderPlayLevel::getLauncher() { return loader.getLauncher(); }
void LoaderPlayLevel::destroyLauncher() { loader.destroyLauncher(); }

std::vector<engine::DisplayObject*> LoaderPlayLevel::getFallables() {
  const auto images = loader.getFallables();
  // A vector of image pointers does not convert to one of base pointers, so the list is rebuilt
  // pointer by pointer; the objects themselves are not copied.
  return {images.begin(), images.end()};
}

const nlohmann::json* LoaderPlayLevel::getTutorial() const { return loader.getTutorial(); }
void LoaderPlayLevel::elementsToFront(bool keepDrawables) { loader.elementsToFront(keepDrawables); }

engine::Point LoaderPlayLevel::getPlayerStartPosition() const {
  // With no start position the caller gets a default Point and cannot tell it from a real one.
  return loader.getPlayerStartPosition().value_or(engine::Point{});
}

int LoaderPlayLevel::getNbPickable() const { return loader.getNbPickable(); }
engine::SpriteGroup* LoaderPlayLevel::getKillerLaserBlock(int side) { return loader.getKillerLaserBlock(side); }

// A level without a killer laser has no death line, whatever the previous level had.
bool LoaderPlayLevel::hasKillerLaser() const {
  // Both must hold: a laser without a position would otherwise read as a death line at 0 through
  // getKillerLaserPosition().
  return loader.hasKillerLaser() && loader.getKillerLaserPosition().has_value();
}

// 0 also stands for no position, so the value means something only when hasKillerLaser() is true.
float LoaderPlayLevel::getKillerLaserPosition() const { return loader.getKillerLaserPosition().value_or(0); }
void LoaderPlayLevel::setDoorAlpha(float alpha) { loader.setDoorAlpha(alpha); }
float LoaderPlayLevel::getTop() const { return loader.getTop(); }
std::optional<double> LoaderPlayLevel::getScoreCoef(float x) const { return loader.getScoreCoef(x); }
std::optional<float> LoaderPlayLevel::getBlastPosition(float x) const { return loader.getBlastPosition(x); }
int LoaderPlayLevel::getNbStars(double score) const { return loader.getNbStars(score); }
std::string LoaderPlayLevel::getSerializedBlockPosition() const { return loader.getSerializedBlockPosition(); }

std::optional<std::string> LoaderPlayLevel::getCurrentLevelEditorSolution() const {
  return loader.getCurrentLevelEditorSolution();
}

void LoaderPlayLevel::setBlockPosition(const std::vector<SimpleRecord>& positions) {
  loader.setBlockPosition(positions);
}

engine::DisplayObject* LoaderPlayLevel::getDrawableById(std::string_view id) { return loader.getDrawableById(id); }

void HandlerPlayDragging::removeAllTarget() { handler.removeAllTarget(); }
void HandlerPlayDragging::startDragging() { handler.startDragging(); }
void HandlerPlayDragging::stopDragging() { handler.stopDragging(); }
void HandlerPlayDragging::setMinLimit(float x, float y) { handler.setMinLimit(x, y); }
void HandlerPlayDragging::setMaxLimit(float x, float y) { handler.setMaxLimit(x, y); }

// The controller takes a pointer; coming through this seam it is never null.
void ControllerPlayScore::setDisplayGroup(engine::Group& group) { controller.setDisplayGroup(&group); }
void ControllerPlayScore::setPosition(float x, float y) { controller.setPosition(x, y); }
void ControllerPlayScore::resetScore() { controller.resetScore(); }
void ControllerPlayScore::addPerfect() { controller.addPerfect(); }
void ControllerPlayScore::addGood() { controller.addGood(); }
// An empty coefficient is passed on as it is, and the controller leaves it out of the product.
void ControllerPlayScore::addCoef(std::optional<double> coefficient) { controller.addCoef(coefficient); }
double ControllerPlayScore::getScore() const { return controller.getScore(); }
void ControllerPlayScore::setPlayer(Ball& ball) { controller.setPlayer(ball); }
void ControllerPlayScore::addPlayer(Ball& ball) { controller.addPlayer(ball); }
void ControllerPlayScore::start(double intervalMs) { controller.start(intervalMs); }
void ControllerPlayScore::stop() { controller.stop(); }
void ControllerPlayScore::drawScore() { controller.drawScore(); }
void ControllerPlayScore::toFront() { controller.toFront(); }
void ControllerPlayScore::dispose() { controller.dispose(); }

void WriterPlayPath::setPlayer(Ball& ball) { writer.setPlayer(ball); }
void WriterPlayPath::setDisplayGroup(engine::Group& group) { writer.setDisplayGroup(&group); }
// Records nothing unless the callback that Play installs in the writer answers true.
void WriterPlayPath::track() { writer.track(); }
void WriterPlayPath::addBreak() { writer.addBreak(); }
void WriterPlayPath::destroyPath() { writer.destroyPath(); }

engine::DisplayObject* HandlerPlayTutorials::open(const nlohmann::json& definition) {
  // The viewer returns a reference, so this binding never answers null.
  return &TutorialHandler::open(context, definition);
}

int LoaderQueries::getNbPickable() const { return loader.getNbPickable(); }

engine::DisplayObject* LoaderQueries::getDrawableById(std::string_view id) const {
  return loader.getDrawableById(id);
}

// The adapters are built before the controller, which is handed three of them. The outside links
// are set in the body, so nobody reaches the controller through them before it is fully
// constructed.
Play::Play(Context& context, const PlayModules& modules)
    : modules(modules),
      level(modules.levelLoader),
      dragging(modules.draggableHandler),
      score(modules.scoreController),
      path(modules.pathWriter),
      tutorials(context),
      gamecontroller(context, level, score, dragging) {
  gamecontroller.setTutorials(&tutorials);
  // The callback captures this, so it may run only while this Play lives; the destructor replaces
  // it.
  modules.pathWriter.setIsPlaying([this] { return gamecontroller.isPlaying(); });
  // One object fills both ports, but they are separate pointers and have to be cleared separately.
  modules.ports.controller = &gamecontroller;
  modules.ports.players = &gamecontroller;
}

Play::~Play() {
  // A destructor's body runs before the members are destroyed, so the ports are emptied while the
  // controller still exists.
  modules.ports.controller = nullptr;
  modules.ports.players = nullptr;
  // An empty function makes track() return at its first test, so later calls record nothing and do
  // not reach the destroyed controller.
  modules.pathWriter.setIsPlaying(nullptr);
}

}  // namespace game
