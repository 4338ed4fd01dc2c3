// The slide show over the screen (level tutorial, story, introduction): swipes above y 400, corner
// taps, autoskip or the skip button change slides; at the end it stores its id as seen, tells
// "tutorialEnded" on itself for its owner to remove it, and sends "showBlock" unless from pause.
#pragma once

#include "core/postponnedEvent.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/timer/timers.hpp"
#include "tutorials/gesture.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace game {

class Context;

class TutorialHandler : public engine::Group {
 public:
  static constexpr float SWIPE_ZONE_BOTTOM = 400;
  static constexpr float NEXT_ZONE_LEFT = 230;
  static constexpr float PREVIOUS_ZONE_RIGHT = 130;
  static constexpr double SLIDE_TIME_MS = 200;
  static constexpr double SETTLE_MS = 4;
  static constexpr double DEFAULT_TIMER_MS = 5000;

  // Builds the viewer on the stage, above everything built before it.
  static TutorialHandler& open(Context& context, nlohmann::json definition);
  TutorialHandler(Context& context, nlohmann::json definition);

  int slideNumber() const { return currentSlide; }
  int slideCount() const { return nbSlides; }
  bool isAnimating() const { return animating; }
  bool hasEnded() const { return ended; }
  // The picture of the slide shown; null after the end.
  engine::Image* shownSlide() const;
  engine::Image* skipButtonImage() const { return skipButton.get(); }

  void nextSlide();
  void previousSlide();
  void exit();

 private:
  struct SlideTile {
    engine::Ref<engine::Image> slide;
    engine::Ref<engine::Image> bg;
    nlohmann::json transition;
    std::optional<double> nbFrame;
  };

  std::optional<SlideTile> loadSlide(int number, int k);
  void freeSlide(std::optional<SlideTile>& tile);
  void startSkipTimer(const SlideTile& tile);
  void cancelSkip();
  void handleNextTransition();
  void previousSlideHidden();
  bool touch(const engine::Event& event);
  void move(engine::Ref<engine::Image> image, float x, std::function<void()> done = nullptr);
  void fade(engine::Ref<engine::Image> image, float alpha, double timeMs, std::function<void()> done = nullptr);
  float slotX(int k) const;

  Context& context;
  nlohmann::json definition;
  int nbSlides = 0;
  int currentSlide = 1;
  std::optional<SlideTile> current;
  std::optional<SlideTile> next;
  std::optional<SlideTile> previous;
  bool animating = false;
  bool ended = false;
  engine::TimerId skipTimer;
  PostponedId skipCall;
  engine::Ref<engine::Image> skipButton;
  std::vector<engine::Ref<engine::Rect>> lines;
  Gesture gesture;
  bool swiped = false;
};

}  // namespace game
