// Choosing the sound backend: headless apps record, windowed apps use the sound device and fall
// back to the silent backend without one, so the game goes on either way.
#pragma once

#include "engine/audio/audio.hpp"

#include <memory>

namespace engine {

std::unique_ptr<Audio> openAudio(App& app);
// The sound device, or the silent backend when there is none (the device logged why).
std::unique_ptr<Audio> openDeviceAudio(App& app);

}  // namespace engine
