// The application: the 60 Hz frame clock and the main loop. One tick, always in this order:
//   1. input events and queued async completions are dispatched;
//   2. due timers fire (each at most once per tick);
//   3. "enterFrame" listeners run in registration order;
//   4. physics steps once;
//   5. transitions advance and finish;
//   6. sprite animations advance;
//   7. the frame is drawn (not headless);
// then objects removed during the tick are freed.
// Headless apps keep the whole display tree on a virtual clock and are driven by advance(n).
#pragma once

#include "engine/display/stage.hpp"
#include "engine/events/dispatcher.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene.hpp"
#include "engine/timer/timers.hpp"
#include "engine/transition/transitions.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Window;

inline constexpr double TICK_MS = 1000.0 / 60.0;
// How often a suspended window is drawn again.
inline constexpr unsigned SUSPENDED_REDRAW_MS = 50;

struct AppOptions {
  bool headless = true;
  std::string title = "Quorzel";
  // Window size in pixels; 0 fits the screen.
  int windowWidth = 0;
  int windowHeight = 0;
  // Keep the window's picture between frames and draw only what changed (on accelerated
  // renderers); off, every frame is drawn whole, as the benchmark compares.
  bool keepWindowPicture = true;
  std::optional<std::filesystem::path> resourceFolder;
};

// The services of the frame that engine modules plug into, in frame order.
enum class FrameStep { INPUT, PHYSICS, ANIMATIONS };

class App {
 public:
  explicit App(AppOptions options = {});
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // The App that is running; there is one at a time.
  static App& current();
  static bool exists();

  EventDispatcher& runtime() { return bus; }
  Stage& stage() { return *root; }
  Timers& timers() { return timerList; }
  Transitions& transitions() { return transitionList; }
  Input& input() { return *inputRouter; }
  SceneManager& scenes() { return *sceneManager; }

  bool isHeadless() const { return !window; }
  double now() const { return nowMs; }
  std::uint64_t frame() const { return frameCount; }

  // Runs ticks at once, on the virtual clock.
  void advance(int ticks = 1);
  // The windowed loop, paced to 60 Hz, until the window closes or maxTicks ticks ran.
  int run(std::optional<std::uint64_t> maxTicks = std::nullopt);
  void requestExit() { exitRequested = true; }

  // Thread-safe: work for the main thread, run in step 1 of the next tick unless its owner
  // is gone by then.
  void post(OwnerId owner, std::function<void()> work);
  void addFrameService(FrameStep step, OwnerId owner, std::function<void()> service);

  // "system" events: applicationStart, applicationResume, applicationSuspend, applicationExit.
  void systemEvent(std::string_view type);
  bool isSuspended() const { return suspended; }
  // One wait of the windowed loop while suspended: events are read and the last frame is drawn
  // again (without a compositor a window passing over would leave its image), but no tick runs.
  void restWhileSuspended();
  std::uint64_t framesDrawn() const { return drawCount; }

  // The last drawn frame as PNG (windowed apps only).
  bool screenshot(const std::filesystem::path& file);

 private:
  void tick();
  void draw();
  void runStep(const char* what, const std::function<void()>& step);
  void runServices(FrameStep step);
  void runPosted();

  struct Service {
    FrameStep step;
    OwnerId owner;
    std::function<void()> fn;
  };

  EventDispatcher bus;
  std::unique_ptr<Stage> root;
  Timers timerList;
  Transitions transitionList;
  std::unique_ptr<Input> inputRouter;
  std::unique_ptr<SceneManager> sceneManager;
  std::unique_ptr<Window> window;
  std::vector<Service> services;
  std::mutex postedLock;
  std::vector<std::pair<OwnerId, std::function<void()>>> posted;
  double nowMs = 0;
  std::uint64_t frameCount = 0;
  bool started = false;
  bool suspended = false;
  std::uint64_t drawCount = 0;
  bool exitRequested = false;
};

// The global event bus of the running App.
EventDispatcher& runtime();

}  // namespace engine
