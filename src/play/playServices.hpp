// What the game controller and the level scene need of the level loader, the score controller,
// the path writer and the drag handler, and of the tutorial viewer. The play sees
// those modules only through these seams, so it is tested on small fakes and bound to the real
// modules in one place (playBindings).
#pragma once

#include "core/simpleTable.hpp"
#include "engine/display/geometry.hpp"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class DisplayObject;
class Group;
class SpriteGroup;
}  // namespace engine

namespace game {

class Ball;
class LauncherObject;

// The level loader, as far as the play uses it.
class PlayLevel {
 public:
  virtual ~PlayLevel() = default;

  // Frees the previous level and builds the module into the group, then sends "showBlock".
  // False, with one log line, when the module cannot be loaded: nothing was freed then.
  virtual bool loadLevel(const std::string& moduleName, engine::Group& group,
                         const std::vector<SimpleRecord>* placements) = 0;
  // Frees the level and forgets its state.
  virtual void freeRessources() = 0;

  virtual LauncherObject* getLauncher() = 0;
  // Ends the launcher before the level is freed.
  virtual void destroyLauncher() = 0;
  virtual std::vector<engine::DisplayObject*> getFallables() = 0;
  virtual const nlohmann::json* getTutorial() const = 0;
  virtual void elementsToFront(bool keepDrawables) = 0;
  virtual engine::Point getPlayerStartPosition() const = 0;
  virtual int getNbPickable() const = 0;
  // 1 the left emitter, anything else the right one.
  virtual engine::SpriteGroup* getKillerLaserBlock(int side) = 0;
  virtual bool hasKillerLaser() const = 0;
  virtual float getKillerLaserPosition() const = 0;
  // Fades the beam to the alpha in 150 ms.
  virtual void setDoorAlpha(float alpha) = 0;
  virtual float getTop() const = 0;
  virtual std::optional<double> getScoreCoef(float x) const = 0;
  virtual std::optional<float> getBlastPosition(float x) const = 0;
  virtual int getNbStars(double score) const = 0;
  virtual std::string getSerializedBlockPosition() const = 0;
  virtual std::optional<std::string> getCurrentLevelEditorSolution() const = 0;
  virtual void setBlockPosition(const std::vector<SimpleRecord>& positions) = 0;
  virtual engine::DisplayObject* getDrawableById(std::string_view id) = 0;
};

// The score controller.
class PlayScore {
 public:
  virtual ~PlayScore() = default;

  virtual void setDisplayGroup(engine::Group& group) = 0;
  virtual void setPosition(float x, float y) = 0;
  virtual void resetScore() = 0;
  virtual void addPerfect() = 0;
  virtual void addGood() = 0;
  virtual void addCoef(std::optional<double> coefficient) = 0;
  virtual double getScore() const = 0;
  virtual void setPlayer(Ball& ball) = 0;
  virtual void addPlayer(Ball& ball) = 0;
  // The sampling timer every `intervalMs` and the retry-hint timer.
  virtual void start(double intervalMs) = 0;
  virtual void stop() = 0;
  virtual void drawScore() = 0;
  virtual void toFront() = 0;
  virtual void dispose() = 0;
};

// The path writer.
class PlayPath {
 public:
  virtual ~PlayPath() = default;

  virtual void setPlayer(Ball& ball) = 0;
  virtual void setDisplayGroup(engine::Group& group) = 0;
  virtual void track() = 0;
  virtual void addBreak() = 0;
  virtual void destroyPath() = 0;
};

// The drag handler.
class PlayDragging {
 public:
  virtual ~PlayDragging() = default;

  virtual void removeAllTarget() = 0;
  virtual void startDragging() = 0;
  virtual void stopDragging() = 0;
  virtual void setMinLimit(float x, float y) = 0;
  virtual void setMaxLimit(float x, float y) = 0;
};

// The slide-show viewer: opens a tutorial definition on the stage and answers "tutorialEnded"
// on the returned object when it is done. Null when it cannot show the definition.
class PlayTutorials {
 public:
  virtual ~PlayTutorials() = default;
  virtual engine::DisplayObject* open(const nlohmann::json& definition) = 0;
};

}  // namespace game
