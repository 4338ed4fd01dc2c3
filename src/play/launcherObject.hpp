// The launcher at the top of the field: its set "launcher" releases the ball (body on, an
// impulse of LAUNCHER_FORCE downwards) exactly once per launch, on frame 22, and a blast plays
// below it. isPlaying() holds from a launch until its release: a pause and resume in that time
// keeps the ball held, and a cancelled launch releases nothing.
#pragma once

#include "engine/core/owner.hpp"
#include "engine/events/dispatcher.hpp"

#include <string_view>

namespace engine {
class Group;
class SpriteGroup;
}  // namespace engine

namespace game {

class Ball;
class Context;

class LauncherObject : public engine::Owner, public engine::Listener {
 public:
  static constexpr int RELEASE_FRAME = 22;
  static constexpr float BLAST_OFFSET = 60;

  // Hidden, at (x, y), its blast 60 points below, turned over; into `group` or the scenes' layer.
  LauncherObject(Context& context, float x, float y, engine::Group* group);
  ~LauncherObject() override;
  LauncherObject(const LauncherObject&) = delete;
  LauncherObject& operator=(const LauncherObject&) = delete;

  void show();
  void setPlayer(Ball& ball);
  // Plays the launch from its start.
  void go();
  // Resumes the current set when no name is given.
  void play(std::string_view setName = {});
  // Back on frame 1, paused, no launch pending.
  void cancel();
  void destroy();
  bool isPlaying() const { return playing; }

  engine::SpriteGroup* sprite() const { return launcher.get(); }
  engine::SpriteGroup* blast() const { return blastSprite.get(); }

  bool onEvent(const engine::Event& event) override;

 private:
  void onFrame(const engine::Event& event);
  void release();

  Context& context;
  engine::Ref<engine::SpriteGroup> launcher;
  engine::Ref<engine::SpriteGroup> blastSprite;
  engine::Ref<Ball> player;
  bool playing = false;
  bool released = false;  // the current launch has let its ball go
};

}  // namespace game
