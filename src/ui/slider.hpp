// A stepped horizontal slider: a track, a knob, and a sliding zone measured from the slider's
// left edge. The value is always min plus a whole number of steps, never outside min and max,
// and the knob stands on the value's step. Events on the slider: "valueChanged" (`target`,
// `value`), "beginChange" and "endChange" (`target`).
#pragma once

#include "engine/display/group.hpp"
#include "engine/display/image.hpp"

#include <nlohmann/json.hpp>

namespace engine {
class Input;
}

namespace game {

class Tools;

class Slider : public engine::Group {
 public:
  // Keys: `background` and `button` (object configurations), `zone` {x, width}, `min`, `max`,
  // `step` (0, 10 and 1 when absent), `initValue`.
  Slider(Tools& tools, engine::Input& input, const nlohmann::json& config);

  void setButtonValue(double value);
  // The step at `x` points from the slider's left edge, limited to the range.
  void setClosestPosition(float x);
  void destroy();

  double value() const { return current; }
  double minimum() const { return min; }
  double maximum() const { return max; }
  double stepSize() const { return step; }
  float pointsPerStep() const { return pixelSteps; }
  engine::Image* knob() const { return btn.get(); }
  engine::Image* track() const { return bg.get(); }

 private:
  bool touch(const engine::Event& event);
  int lastStep() const;
  void place(int stepIndex);

  Tools& tools;
  engine::Input& input;
  nlohmann::json backgroundConfig;
  nlohmann::json buttonConfig;
  engine::Ref<engine::Image> bg;
  engine::Ref<engine::Image> btn;
  float zoneX = 0;
  float zoneWidth = 0;
  float sliderWidth = 0;
  double min = 0;
  double max = 10;
  double step = 1;
  float pixelSteps = 0;
  double current = 0;
  bool hasValue = false;
};

}  // namespace game
