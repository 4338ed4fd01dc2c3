/*
 * Turns a finger position or a given value into a whole step index, then sets value, knob and
 * event from that index. Touches go through setClosestPosition and program values through
 * setButtonValue; both end in place(), where a step already held changes nothing and sends
 * nothing. The constructor settles the range and the points per step first, because both paths
 * divide by them.
 */
#include "ui/slider.hpp"

#include "core/tools.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/json/values.hpp"

#include <algorithm>
#include <cmath>

namespace game {

namespace json = engine::json;

Slider::Slider(Tools& tools, engine::Input& input, const nlohmann::json& config) : tools(tools), input(input) {
  if (const auto* background = json::find(config, "background")) {
    backgroundConfig = *background;
    auto& track = tools.loadObjectWithConfiguration(backgroundConfig, this);
    bg = track;
    sliderWidth = track.width();
  }
  if (const auto* button = json::find(config, "button")) {
    buttonConfig = *button;
    btn = tools.loadObjectWithConfiguration(buttonConfig, this);
  }
  if (const auto* zone = json::find(config, "zone")) {
    zoneX = static_cast<float>(json::getNumber(*zone, "x", 0));
    zoneWidth = static_cast<float>(json::getNumber(*zone, "width", 0));
  }
  min = json::getNumber(config, "min", 0);
  max = json::getNumber(config, "max", 10);
  step = json::getNumber(config, "step", 1);
  if (!(step > 0) || !(max > min) || !(zoneWidth > 0)) {
    engine::log::warn("slider: needs min below max, a positive step and a zone; using 0 to 10 by 1");
    min = 0;
    max = 10;
    step = 1;
  }
  // A range that is no whole number of steps ends at the last step inside it.
  max = min + lastStep() * step;
  pixelSteps = zoneWidth > 0 ? zoneWidth / static_cast<float>(lastStep()) : 0;
  current = min;
  if (const auto* initial = json::find(config, "initValue"); initial && initial->is_number()) {
    setButtonValue(initial->get<double>());
  }
  events().addListener("touch", ownerId(), [this](const engine::Event& event) { return touch(event); });
}

// For 0 to 10 by 3 this gives 3, so the constructor lowers max to 9.
int Slider::lastStep() const {
  // A hair of tolerance so that 0.1-sized steps over 0 to 1 count ten of them.
  return static_cast<int>(std::floor((max - min) / step + 1e-9));
}

void Slider::place(int stepIndex) {
  const double value = min + stepIndex * step;
  // Exact comparison works because the same index repeats the same arithmetic. hasValue lets the
  // first placement through even when it equals the min already stored in current.
  if (hasValue && value == current) return;
  hasValue = true;
  current = value;
  // Children are placed from the slider's centre, the zone from its left edge, hence the half
  // width: zone x 20, 16 points per step, step 5 and width 200 give 0.
  if (auto* knob = btn.get()) knob->setX(zoneX + static_cast<float>(stepIndex) * pixelSteps - sliderWidth / 2);
  engine::Event changed("valueChanged");
  changed.set("target", *this).set("value", value);
  dispatchEvent(changed);
}

void Slider::setButtonValue(double value) {
  if (!std::isfinite(value)) return;
  const double clamped = std::clamp(value, min, max);
  place(static_cast<int>(std::lround((clamped - min) / step)));
}

void Slider::setClosestPosition(float x) {
  if (!(pixelSteps > 0)) return;
  const double index = std::floor((x - zoneX) / pixelSteps);
  // Limiting before the cast gives touches beyond the zone the first or last step.
  place(static_cast<int>(std::clamp(index, 0.0, static_cast<double>(lastStep()))));
}

bool Slider::touch(const engine::Event& event) {
  const float x = static_cast<float>(event.getNumber("x")) - (this->x() - sliderWidth / 2);
  const std::string phase = event.getText("phase");
  const int finger = static_cast<int>(event.getNumber("id"));
  engine::Event notice(phase == "began" ? "beginChange" : "endChange");
  notice.set("target", *this);
  if (phase == "began") {
    input.setFocus(this, finger);
    // The value moves before the notice goes out, so "valueChanged" precedes "beginChange", and
    // likewise "endChange" on release.
    setClosestPosition(x);
    dispatchEvent(notice);
  } else if (phase == "moved") {
    setClosestPosition(x);
  } else {
    setClosestPosition(x);
    input.setFocus(nullptr, finger);
    dispatchEvent(notice);
  }
  return true;
}

void Slider::destroy() {
  for (engine::Image* part : {bg.get(), btn.get()}) {
    if (part) tools.destroyObject(*part);
  }
  bg.reset();
  btn.reset();
  events().removeListenersOf(ownerId());
  // Detaching comes last; no member is used after it.
  removeFromParent();
}

}  // namespace game
