// The real modules behind the play's seams: the level loader and the drag handler.
#pragma once

#include "core/playServices.hpp"

namespace game {

// Forward declarations are enough because the classes below hold references only; the full types
// are needed where the calls are made, in the source file.
class DraggableHandler;
class LevelLoader;

// Lets the play work against the PlayLevel interface while a LevelLoader does the work. It caches
// nothing, so each answer reflects the loader at the moment of the call.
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
  // Answers 0 when there is no position, so it has meaning only while hasKillerLaser is true.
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
  // Not owned: the loader must outlive this object, and the reference cannot be pointed at another
  // loader later.
  LevelLoader& loader;
};

// The same arrangement for dragging, with the targets and limits kept in the handler.
class HandlerPlayDragging : public PlayDragging {
 public:
  explicit HandlerPlayDragging(DraggableHandler& handler) : handler(handler) {}

  void removeAllTarget() override;
  void startDragging() override;
  void stopDragging() override;
  void setMinLimit(float x, float y) override;
  void setMaxLimit(float x, float y) override;

 private:
  // Not owned either, so the handler must live at least as long as this object.
  DraggableHandler& handler;
};

}  // namespace game
