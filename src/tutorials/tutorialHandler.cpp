/*
 * Shows a JSON list of slides one at a time and keeps the neighbours on both sides loaded, so that
 * a change only moves or fades pictures that are already there. Touches pass through touch() to
 * the gesture or the corner zones, which, like the skip timers, end in nextSlide() or
 * previousSlide(). A change sets animating, runs its transition and waits SETTLE_MS; only then are
 * the three slots shifted and a new neighbour loaded. Going past the last slide leads to exit(),
 * as does the skip button.
 */
#include "tutorials/tutorialHandler.hpp"

#include "blocks/kindSupport.hpp"
#include "core/context.hpp"
#include "engine/json/values.hpp"

namespace game {

namespace json = engine::json;

namespace {

constexpr float CONTENT_WIDTH = 320;

}  // namespace

TutorialHandler& TutorialHandler::open(Context& context, nlohmann::json definition) {
  return context.app.stage().scenes().emplace<TutorialHandler>(context, std::move(definition));
}

TutorialHandler::TutorialHandler(Context& context, nlohmann::json conf)
    : context(context), definition(std::move(conf)) {
  const auto* slides = json::find(definition, "slides");
  nbSlides = slides && slides->is_array() ? static_cast<int>(slides->size()) : 0;
  lines = context.tools.addBlackLines();
  // The gesture is fed only by touch(), so without this listener neither swipes nor corner taps
  // work; autoskip and the skip button do not depend on it.
  if (json::getBool(definition, "allowInput", true)) {
    events().addListener("touch", ownerId(), [this](const engine::Event& e) { return touch(e); });
  }
  // As a full-screen target it takes a stroke wherever it starts; touch() limits this by passing
  // on only the points above SWIPE_ZONE_BOTTOM.
  gesture.addTarget(*this, [this](std::string_view direction) {
    if (direction == "left") nextSlide();
    if (direction == "right") previousSlide();
  }, true);
  if (nbSlides == 0) {
    // Nothing to show: end at the first frame, once the owner listens.
    context.postponnedEvent.addEvent(ownerId(), [this] { exit(); }, 1);
    return;
  }
  current = loadSlide(1, 0);
  next = loadSlide(2, 1);
  if (json::getBool(definition, "autoskip", false) && current) startSkipTimer(*current);
  if (json::getBool(definition, "skippable", false)) {
    auto& button = emplace<engine::Image>("gfx/skip_button.png", 62.f, 20.f);
    button.setPosition(275, 20);
    button.events().addListener("touch", ownerId(), [this](const engine::Event& e) {
      if (e.getText("phase") == "ended") exit();
      return true;
    });
    skipButton = button;
  }
}

engine::Image* TutorialHandler::shownSlide() const { return current ? current->slide.get() : nullptr; }

// Slot 0 is the one on screen, at x 160; slot 1 waits on the right at 480 and slot -1 on the left
// at -160.
float TutorialHandler::slotX(int k) const { return (static_cast<float>(k) + 0.5f) * CONTENT_WIDTH; }

// Slide numbers start at 1. A number outside 1 to nbSlides gives nothing, which is how next and
// previous come to be empty at the ends of the show.
std::optional<TutorialHandler::SlideTile> TutorialHandler::loadSlide(int number, int k) {
  const auto* slides = json::find(definition, "slides");
  if (number < 1 || number > nbSlides || !slides) return std::nullopt;
  const nlohmann::json& conf = (*slides)[static_cast<std::size_t>(number - 1)];
  SlideTile tile;
  const nlohmann::json* background = json::find(conf, "background");
  // A slide without a background of its own gets the one shared by the whole definition.
  if (!background) background = json::find(definition, "background");
  if (background) {
    auto& bg = context.tools.loadObjectWithConfiguration(*background, this);
    bg.setX(slotX(k));
    tile.bg = bg;
  }
  auto& slide = context.tools.loadObjectWithConfiguration(conf, this);
  slide.setX(slotX(k));
  tile.slide = slide;
  if (const auto* transition = json::find(conf, "transition")) tile.transition = *transition;
  if (const auto* frames = json::find(conf, "nbFrame"); frames && frames->is_number()) tile.nbFrame = frames->get<double>();
  // The pictures just loaded could cover the button, so it is raised again after each load.
  if (skipButton.get()) skipButton.get()->toFront();
  return tile;
}

// Destroys both pictures and empties the slot; an empty slot or a missing picture is passed over.
void TutorialHandler::freeSlide(std::optional<SlideTile>& tile) {
  if (!tile) return;
  for (auto* image : {tile->slide.get(), tile->bg.get()}) {
    if (image) context.tools.destroyObject(*image);
  }
  tile.reset();
}

void TutorialHandler::startSkipTimer(const SlideTile& tile) {
  // A slide with nbFrame is timed by the postponed events, any other by the timer in milliseconds.
  // The two give different kinds of id, hence the two members.
  if (tile.nbFrame) {
    skipCall = context.postponnedEvent.addEvent(ownerId(), [this] { nextSlide(); }, *tile.nbFrame);
    return;
  }
  skipTimer = context.app.timers().performWithDelay(
      ownerId(), json::getNumber(definition, "timerValue", DEFAULT_TIMER_MS), [this] { nextSlide(); });
}

void TutorialHandler::cancelSkip() {
  context.app.timers().cancel(skipTimer);
  context.postponnedEvent.removeEvent(skipCall);
  skipTimer = {};
  skipCall = {};
}

// Without a picture there is no transition to wait for, so done runs at once; otherwise the slide
// change would never reach its last step.
void TutorialHandler::move(engine::Ref<engine::Image> image, float x, std::function<void()> done) {
  if (auto* target = image.get()) {
    context.app.transitions().to(*target, {.to = {{engine::Property::X, x}}, .timeMs = SLIDE_TIME_MS,
                                           .onComplete = std::move(done)});
  } else if (done) {
    done();
  }
}

void TutorialHandler::fade(engine::Ref<engine::Image> image, float alpha, double timeMs, std::function<void()> done) {
  if (auto* target = image.get()) {
    context.app.transitions().to(*target, {.to = {{engine::Property::ALPHA, alpha}}, .timeMs = timeMs,
                                           .onComplete = std::move(done)});
  } else if (done) {
    done();
  }
}

void TutorialHandler::nextSlide() {
  if (ended) return;
  animating = true;
  if (!next) {
    exit();
    return;
  }
  // A skip still pending could call nextSlide() again in the middle of this transition.
  cancelSkip();
  handleNextTransition();
}

void TutorialHandler::handleNextTransition() {
  // Runs when the arriving slide is in place. The skip timer is started first, while next still
  // names that slide; previousSlideHidden() then makes it current and loads another into next.
  const auto settled = [this] {
    context.app.timers().performWithDelay(ownerId(), SETTLE_MS, [this] {
      if (json::getBool(definition, "autoskip", false) && next) startSkipTimer(*next);
      previousSlideHidden();
    });
  };
  const nlohmann::json& transition = current->transition;
  const std::string name = json::getString(transition, "name", "slide");
  if (name != "slide") {
    const double t = json::getNumber(transition, "time", SLIDE_TIME_MS);
    const float at = current->slide.get() ? current->slide.get()->x() : slotX(0);
    // For a fade the arriving slide is put, invisible, exactly where the current one stands
    // instead of coming in from slot 1.
    if (auto* slide = next->slide.get()) {
      slide->setX(at);
      slide->setAlpha(0);
    }
    fade(current->slide, 0, t);
    if (current->bg.get() && next->bg.get()) {
      fade(current->bg, 0, t);
      next->bg.get()->setX(at);
      next->bg.get()->setAlpha(0);
      fade(next->bg, 1, t);
    } else if (current->bg.get()) {
      // With no background on the arriving slide the present one stays and changes owner. Clearing
      // it here keeps freeSlide() from destroying it later with the old slide.
      next->bg = current->bg;
      current->bg = nullptr;
    }
    fade(next->slide, 1, t, settled);
    return;
  }
  move(current->slide, -CONTENT_WIDTH / 2);
  if (current->bg.get()) {
    move(current->bg, -CONTENT_WIDTH / 2);
    if (next->bg.get()) move(next->bg, CONTENT_WIDTH / 2);
  }
  move(next->slide, CONTENT_WIDTH / 2, settled);
}

// Shifts the slots one step forward. Going from slide 2 to 3 of 3 frees slide 1, makes 2 previous
// and 3 current, and leaves next empty because there is no slide 4.
void TutorialHandler::previousSlideHidden() {
  freeSlide(previous);
  previous = std::move(current);
  current = std::move(next);
  // A moved-from optional still counts as filled, so it has to be emptied explicitly.
  next.reset();
  ++currentSlide;
  next = loadSlide(currentSlide + 1, 1);
  animating = false;
}

void TutorialHandler::previousSlide() {
  if (ended) return;
  animating = true;
  if (!previous) {
    animating = false;
    return;
  }
  // No new skip is started on the way back; the next one starts after a step forward.
  cancelSkip();
  if (previous->bg.get()) {
    move(previous->bg, CONTENT_WIDTH / 2);
    move(current->bg, 2 * CONTENT_WIDTH);
  }
  move(previous->slide, CONTENT_WIDTH / 2);
  move(current->slide, 2 * CONTENT_WIDTH, [this] {
    context.app.timers().performWithDelay(ownerId(), SETTLE_MS, [this] {
      // The mirror of previousSlideHidden(): the slide after the current one is freed before its
      // slot is reused.
      freeSlide(next);
      next = std::move(current);
      current = std::move(previous);
      previous.reset();
      --currentSlide;
      previous = loadSlide(currentSlide - 1, -1);
      animating = false;
    });
  });
}

void TutorialHandler::exit() {
  if (ended) return;
  // Set before anything else, so that a call back into exit(), nextSlide() or previousSlide() from
  // a listener returns at once.
  ended = true;
  cancelSkip();
  animating = false;
  if (auto* button = skipButton.get()) button->removeFromParent();
  context.databaseHelper.setTutorialPlayed(json::getString(definition, "id", ""));
  gesture.removeTarget(*this);
  engine::Event event("tutorialEnded");
  event.set("target", *this);
  // Members are still used below, so the object has to outlive the calls to its listeners.
  dispatchEvent(event);
  context.tools.removeBlackLines(lines);
  if (!json::getBool(definition, "isFromPause", false)) context.app.runtime().dispatch(engine::Event("showBlock"));
}

bool TutorialHandler::touch(const engine::Event& event) {
  // Touches during a change are swallowed, which keeps a second change from starting on slots not
  // yet shifted.
  if (animating || ended) return true;
  const float x = static_cast<float>(event.getNumber("x"));
  const float y = static_cast<float>(event.getNumber("y"));
  const std::string phase = event.getText("phase");
  if (phase == "began") swiped = false;
  if (y < SWIPE_ZONE_BOTTOM) {
    if (const auto result = gesture.manualTouchEvent(event); result && *result) swiped = true;
  }
  if (phase != "ended" && phase != "cancelled") return true;
  if (swiped) return true;
  // A release at (300, 450) goes forward and one at (50, 450) back; at (180, 450), between the two
  // zones, nothing happens.
  if (x > NEXT_ZONE_LEFT && y > SWIPE_ZONE_BOTTOM) {
    requestSound(context, "UIbuttonPushed");
    nextSlide();
  } else if (x < PREVIOUS_ZONE_RIGHT && y > SWIPE_ZONE_BOTTOM) {
    previousSlide();
    requestSound(context, "UIbuttonPushed");
  }
  return true;
}

}  // namespace game
