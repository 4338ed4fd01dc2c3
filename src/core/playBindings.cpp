/*
 * Passes the play's calls on to the level loader and the drag handler, which hold all the state;
 * the classes here keep just a reference. Most calls go through unchanged. A few adapt the result
 * to the play's interface, by converting a list of pointers or by putting a default in place of a
 * missing position.
 */
#include "core/playBindings.hpp"

#include "core/draggableHandler.hpp"
#include "core/levelLoader.hpp"

namespace game {

bool LoaderPlayLevel::loadLevel(const std::string& moduleName, engine::Group& group,
                                const std::vector<SimpleRecord>* placements) {
  // `placements` is handed on as it came, null included, and the loader's own answer is returned.
  return loader.loadLevel(moduleName, group, placements);
}

void LoaderPlayLevel::freeRessources() { loader.freeRessources(nullptr); }
LauncherObject* LoaderPlayLevel::getLauncher() { return loader.getLauncher(); }
void LoaderPlayLevel::destroyLauncher() { loader.destroyLauncher(); }

std::vector<engine::DisplayObject*> LoaderPlayLevel::getFallables() {
  const auto images = loader.getFallables();
  // A vector of one pointer type does not convert to a vector of another, so a new one is built
  // from the range, each pointer converted to its DisplayObject base. The objects themselves are
  // not copied.
  return {images.begin(), images.end()};
}

const nlohmann::json* LoaderPlayLevel::getTutorial() const { return loader.getTutorial(); }
void LoaderPlayLevel::elementsToFront(bool keepDrawables) { loader.elementsToFront(keepDrawables); }

engine::Point LoaderPlayLevel::getPlayerStartPosition() const {
  // A level that gives no start position yields a default Point, which the caller cannot tell from
  // a real one.
  return loader.getPlayerStartPosition().value_or(engine::Point{});
}

int LoaderPlayLevel::getNbPickable() const { return loader.getNbPickable(); }
engine::SpriteGroup* LoaderPlayLevel::getKillerLaserBlock(int side) { return loader.getKillerLaserBlock(side); }

// A level without a killer laser has no death line, whatever the previous level had.
bool LoaderPlayLevel::hasKillerLaser() const {
  // Both tests are needed: with a laser but no position, getKillerLaserPosition would answer its
  // fallback 0 as if the line stood there.
  return loader.hasKillerLaser() && loader.getKillerLaserPosition().has_value();
}

// 0 can be a real position or a missing one, so hasKillerLaser has to be asked first.
float LoaderPlayLevel::getKillerLaserPosition() const { return loader.getKillerLaserPosition().value_or(0); }
void LoaderPlayLevel::setDoorAlpha(float alpha) { loader.setDoorAlpha(alpha); }
float LoaderPlayLevel::getTop() const { return loader.getTop(); }
// Unlike the laser position, a missing coefficient stays empty, and the caller decides what it
// means.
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
// The limits pass through unchecked; nothing here compares the minimum with the maximum.
void HandlerPlayDragging::setMinLimit(float x, float y) { handler.setMinLimit(x, y); }
void HandlerPlayDragging::setMaxLimit(float x, float y) { handler.setMaxLimit(x, y); }

}  // namespace game
