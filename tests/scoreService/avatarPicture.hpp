// The pictures the test score service hands out as players' avatars: a plain PNG of the asked
// size, its colours drawn from the player's id, so that rows tell players apart at a glance.
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

// A PNG file's bytes (stored, not compressed: it only has to be a valid picture).
std::string avatarPng(std::string_view seed, int width, int height);

}  // namespace testing_support
