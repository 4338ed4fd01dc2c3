/*
 * Writes one stderr line with the main ball's place on frames 0, 5, 10 and so on, and leaves the
 * game as it is.
 */
#include "ballPath.hpp"

#include "blocks/playerController.hpp"
#include "core/context.hpp"
#include "play/playBindings.hpp"

#include <cstdio>

namespace levelcheck {

void printBallPath(game::Context& context, int frame) {
  if (frame % PATH_EVERY_FRAMES != 0) return;
  const game::Ball* ball = context.play.gamecontroller.mainPlayer();
  const auto* shown = ball ? ball->view() : nullptr;
  // Without a ball, or with one that has no view, the frame is skipped.
  if (!shown) return;
  std::fprintf(stderr, "path %s frame=%d x=%.0f y=%.0f\n", context.play.gamecontroller.currentLevelId().c_str(), frame,
               static_cast<double>(shown->x()), static_cast<double>(shown->y()));
}

}  // namespace levelcheck
