// The in-level helps of levels 1-1 to 1-3 (triggerables.tutorial1 to 3): sentences, a finger on the
// stage and sensor zones. Help 1 freezes the ball for two seconds once per try; help 2 turns from
// "move" to "shoot" while a dragged block lies on its spot; help 3 hides under a dragged block.
#pragma once

#include "blocks/blockObject.hpp"
#include "engine/display/image.hpp"
#include "engine/transition/transitions.hpp"

#include <vector>

namespace game {

// What the three helps share: a group at a place, pictures in it, a finger on the stage, a
// static body of sensor zones, and the finger's loop.
class InLevelHelp : public BlockObject {
 public:
  struct FingerLoop {
    engine::Point start;
    double delayMs;
    engine::Property axis;
    float to;
    double timeMs;
  };

  InLevelHelp(Context& context, engine::Group* parent, engine::Point at, const std::vector<std::vector<engine::Point>>& zones);
  engine::Group* group() const;
  engine::Image* finger() const { return fingerImage.get(); }
  void destroy() override;

 protected:
  engine::Image& picture(const char* path, float w, float h, float x, float y, bool shown = true);
  void addFinger();
  void startFinger(const FingerLoop& loop);
  void stopFinger();
  virtual void onContact(const engine::Event& /*collision*/) {}

 private:
  engine::Ref<engine::Image> fingerImage;
  engine::TransitionId transition;
};

class HelpPressLaunch : public InLevelHelp {
 public:
  static constexpr double FREEZE_FRAMES = 120;

  HelpPressLaunch(Context& context, const nlohmann::json& configuration, engine::Group* parent);
  bool isPaused() const { return paused; }
  engine::Image* circle() const { return circlePicture.get(); }
  engine::Image* sentence() const { return pressHelp.get(); }
  void endPlay() override;

 protected:
  void onContact(const engine::Event& collision) override;
  bool onOtherEvent(const engine::Event& event) override;

 private:
  engine::Ref<engine::Image> pressHelp;
  engine::Ref<engine::Image> circlePicture;
  bool paused = false;
};

class HelpMoveBlock : public InLevelHelp {
 public:
  HelpMoveBlock(Context& context, const nlohmann::json& configuration, engine::Group* parent);
  bool isShootMode() const { return shootMode; }
  engine::Image* moveSentence() const { return sentence.get(); }
  engine::Image* shootSentence() const { return shoot.get(); }
  void endPlay() override;

 protected:
  void onContact(const engine::Event& collision) override;
  bool onOtherEvent(const engine::Event& event) override;

 private:
  void showMove(bool move);

  engine::Ref<engine::Image> moveHelp;
  engine::Ref<engine::Image> sentence;
  engine::Ref<engine::Image> shoot;
  bool shootMode = false;
};

class HelpCollect : public InLevelHelp {
 public:
  HelpCollect(Context& context, const nlohmann::json& configuration, engine::Group* parent);
  engine::Image* sentence() const { return collectHelp.get(); }
  engine::Image* circle() const { return circle2.get(); }
  void endPlay() override;

 protected:
  void onContact(const engine::Event& collision) override;
  bool onOtherEvent(const engine::Event& event) override;

 private:
  engine::Ref<engine::Image> collectHelp;
  engine::Ref<engine::Image> circle2;
};

}  // namespace game
