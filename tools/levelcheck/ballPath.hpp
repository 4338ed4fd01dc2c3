// quorzel-levelcheck --path: the main ball's place every few frames of the try, on stderr, to see
// which way a level's ball goes and what it passes.
#pragma once

namespace game {
class Context;
}

namespace levelcheck {

constexpr int PATH_EVERY_FRAMES = 5;

// "path 1-16 frame=35 x=160 y=212"; writes on the frames that are multiples of PATH_EVERY_FRAMES.
void printBallPath(game::Context& context, int frame);

}  // namespace levelcheck
