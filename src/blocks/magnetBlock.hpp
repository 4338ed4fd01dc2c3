// blocks.magnetBlock: a fixed magnet whose field, a half disc 70 points to its right that turns
// with it, pulls the ball it holds towards its centre every frame with an impulse of
// force / (3 d), d the distance in points. The pull holds while a teleport has the ball.
#pragma once

#include "blocks/blockBases.hpp"

namespace game {

class MagnetBlock : public Block {
 public:
  MagnetBlock(Context& context, const nlohmann::json& configuration, engine::Group* parent);

  void enterFrame();
  void onStart() override;
  void endPlay() override;
  void destroy() override;
  bool isPulling() const { return frameListener.isValid(); }
  bool isPaused() const { return paused; }

 protected:
  bool onOtherEvent(const engine::Event& event) override;

 private:
  void onContact(const engine::Event& collision);
  void stopPull();

  double force;
  engine::Ref<engine::Owner> target;
  bool paused = false;
  engine::ListenerId frameListener;
};

// The pull on a ball at `ball` from a magnet at `magnet`; zero at the centre itself.
engine::Point magnetImpulse(engine::Point magnet, engine::Point ball, double force);

}  // namespace game
