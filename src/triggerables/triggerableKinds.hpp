// The kinds of the triggerables subsystem: scripted extras of a level's `triggerables` list.
#pragma once

namespace game {

class KindRegistry;

void registerTriggerableKinds(KindRegistry& registry);

}  // namespace game
