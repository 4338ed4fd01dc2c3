// The ball's path for designing a level: every N frames its place, and the sounds of its contacts
// as they come, on stderr ("  f=120 x=161 y=303" and "  f=131 sound=collisionCage").
#pragma once

namespace game {
class Context;
}

namespace levelcheck {

// Called with frame 0 at the launch, then after every frame.
void tracePath(game::Context& context, int every, int frame);

}  // namespace levelcheck
