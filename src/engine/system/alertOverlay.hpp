// The drawn form of an alert: a dimmed screen that swallows touches, a panel with the title and
// message, and a row (or, for three, a column) of buttons. A button counts when the finger that
// pressed it is lifted over it; the overlay then takes itself off the stage and calls `chosen`.
#pragma once

#include "engine/system/alerts.hpp"

#include <functional>
#include <memory>

namespace engine {
class Group;
class Input;
}  // namespace engine

namespace engine::system {

std::unique_ptr<Group> makeAlertOverlay(const Alert& alert, Input& input,
                                        std::function<void(int buttonIndex)> chosen);

}  // namespace engine::system
