// The phone's status bar. A desktop window has none, so these calls change nothing; they exist
// so that the game can make them wherever the phone needed them.
#pragma once

namespace engine::system {

enum class StatusBarMode { HIDDEN, DEFAULT, TRANSLUCENT, DARK };

inline void setStatusBar(StatusBarMode) {}

}  // namespace engine::system
