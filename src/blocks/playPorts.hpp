// What the object kinds ask of play control directly, behind interfaces the game controller and
// the level loader implement; a port left unset answers as an empty level would. Also the
// game-wide state text the lightning bolts share ("lightning" while bolts run, else "inGame").
#pragma once

#include <string>
#include <string_view>

namespace engine {
class DisplayObject;
}

namespace game {

class PickCounter {
 public:
  virtual ~PickCounter() = default;
  // Orbs picked in the try that runs.
  virtual int getNbPickedItem() const = 0;
};

class Ball;

class PlayerAdder {
 public:
  virtual ~PlayerAdder() = default;
  // A second ball joins the try that runs: scored, and checked for death and the end.
  virtual void addPlayer(Ball& ball) = 0;
};

class LevelQueries {
 public:
  virtual ~LevelQueries() = default;
  virtual int getNbPickable() const = 0;
  // A drawable of the level by its configuration's `id` ("launch"); null when none has it.
  virtual engine::DisplayObject* getDrawableById(std::string_view id) const = 0;
};

struct PlayPorts {
  PickCounter* controller = nullptr;
  PlayerAdder* players = nullptr;
  LevelQueries* level = nullptr;
  std::string currentState = "inGame";
};

}  // namespace game
