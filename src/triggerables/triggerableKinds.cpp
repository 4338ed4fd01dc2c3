// The kinds of the triggerables subsystem, in one list.
#include "triggerables/triggerableKinds.hpp"

#include "blocks/kindRegistry.hpp"
#include "triggerables/character.hpp"
#include "triggerables/decorations.hpp"
#include "triggerables/inLevelHelps.hpp"
#include "triggerables/linkedBlock.hpp"

namespace game {

// Ties each kind name to the class that is built for it. The eight classes share one constructor
// shape: context, configuration, parent group. InLevelHelp is left out because it takes a place
// and zones instead and serves only as a base.
void registerTriggerableKinds(KindRegistry& registry) {
  registry.add<LinkedBlock>("triggerables.buttonTriggerable");
  registry.add<ButtonHandler>("triggerables.buttonHandler");
  registry.add<Character>("triggerables.character");
  registry.add<Eyes>("triggerables.eyes");
  registry.add<BackgroundFlicker>("triggerables.backgroundFlicker");
  registry.add<HelpPressLaunch>("triggerables.tutorial1");
  registry.add<HelpMoveBlock>("triggerables.tutorial2");
  registry.add<HelpCollect>("triggerables.tutorial3");
}

}  // namespace game
