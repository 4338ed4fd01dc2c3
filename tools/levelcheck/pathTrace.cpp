#include "pathTrace.hpp"

#include "core/context.hpp"
#include "core/playerController.hpp"

#include <cstdio>

namespace levelcheck {

void tracePath(game::Context& context, int every, int frame) {
  if (frame == 0) {
    // Sounds come between the frames: they are numbered from the launch, as the places are.
    context.app.runtime().addListener("playSound", {}, [&context, launch = context.app.frame()](const engine::Event& event) {
      std::fprintf(stderr, "  f=%llu sound=%s\n", static_cast<unsigned long long>(context.app.frame() - launch),
                   event.getText("sound").c_str());
      return false;
    });
  }
  if (frame % every != 0) return;
  const game::Ball* ball = context.play.gamecontroller.mainPlayer();
  if (const auto* view = ball ? ball->view() : nullptr) {
    std::fprintf(stderr, "  f=%d x=%.0f y=%.0f\n", frame, view->x(), view->y());
  }
}

}  // namespace levelcheck
