// The root of the display tree: the 320×480 content area. Its top level (an overlay above
// everything the scenes show) holds what must stay on top, such as native alerts.
#pragma once

#include "engine/display/group.hpp"

namespace engine {

inline constexpr float CONTENT_WIDTH = 320;
inline constexpr float CONTENT_HEIGHT = 480;

class Stage : public Group {
 public:
  Stage();
  Group& scenes() { return *sceneLayer; }
  Group& topLevel() { return *overlay; }

 private:
  Group* sceneLayer;
  Group* overlay;
};

}  // namespace engine
