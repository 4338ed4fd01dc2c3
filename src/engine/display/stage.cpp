/*
 * Creates the scene group, then the overlay, in member declaration order.
 */
#include "engine/display/stage.hpp"

namespace engine {

Stage::Stage() : sceneLayer(&emplace<Group>()), overlay(&emplace<Group>()) {}

}  // namespace engine
