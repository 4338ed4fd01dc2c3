// Starts a program found on PATH with the given arguments, without a shell, and without waiting
// for it: a thread of its own reaps it when it ends.
#pragma once

#include <string>
#include <vector>

namespace engine::system {

// argv[0] is the program. False when it could not be started (one log line).
bool spawnDetached(const std::vector<std::string>& argv);

}  // namespace engine::system
