/*
 * Drives the game by fixed ticks: each advances a virtual clock, then runs input, timers,
 * listeners, services and transitions as separately guarded steps. Other threads reach the main
 * thread only through the `posted` queue, which is emptied in the input step. Services and posted
 * work carry an owner and are skipped once that owner is gone. With a window, run() paces the
 * ticks against the performance counter; without one they follow each other at once.
 */
#include "engine/app/app.hpp"

#include "engine/app/window.hpp"
#include "engine/core/log.hpp"
#include "engine/display/fonts.hpp"
#include "engine/files/folders.hpp"

#include <SDL.h>

#include <cassert>
#include <exception>

namespace engine {
namespace {

App* running = nullptr;

}  // namespace

App::App(AppOptions options)
    : root(std::make_unique<Stage>()),
      inputRouter(std::make_unique<Input>(*root, bus)),
      sceneManager(std::make_unique<SceneManager>(*root, transitionList, *inputRouter)) {
  assert(!running && "one App at a time");
  running = this;
  if (options.resourceFolder) files::setResourceFolder(*options.resourceFolder);
  if (!options.headless) window = std::make_unique<Window>(options);
}

App::~App() {
  // The order counts: scenes refer to the stage, so they go first, and objects removed by the
  // teardown are freed before fonts and window close. `running` is cleared last, so current()
  // still answers while these are destroyed.
  sceneManager.reset();
  root.reset();
  releaseRemovedObjects();
  fonts::closeAll();
  window.reset();
  running = nullptr;
}

App& App::current() {
  assert(running && "no App is running");
  return *running;
}

bool App::exists() { return running != nullptr; }

EventDispatcher& runtime() { return App::current().runtime(); }

void App::post(OwnerId owner, std::function<void()> work) {
  const std::lock_guard lock(postedLock);
  posted.emplace_back(owner, std::move(work));
}

void App::addFrameService(FrameStep step, OwnerId owner, std::function<void()> service) {
  services.push_back({step, owner, std::move(service)});
}

void App::systemEvent(std::string_view type) {
  // The flag changes before the dispatch, so listeners already see the new isSuspended().
  if (type == "applicationSuspend") suspended = true;
  if (type == "applicationResume") suspended = false;
  Event event("system");
  event.set("type", std::string(type));
  bus.dispatch(event);
}

void App::runStep(const char* what, const std::function<void()>& step) {
  // A throwing callback costs the rest of its step for this tick, never the loop.
  try {
    step();
  } catch (const std::exception& e) {
    log::error("uncaught error in {}: {}", what, e.what());
  } catch (...) {
    log::error("uncaught error in {}", what);
  }
}

void App::runServices(FrameStep step) {
  // A service may add services while it runs. The count is fixed beforehand, so new ones wait for
  // the next run, and the function is copied because a growing vector could move it during the
  // call.
  const auto count = services.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (services[i].step != step || !Owner::isAlive(services[i].owner)) continue;
    const auto fn = services[i].fn;
    fn();
  }
  std::erase_if(services, [](const Service& s) { return !Owner::isAlive(s.owner); });
}

void App::runPosted() {
  std::vector<std::pair<OwnerId, std::function<void()>>> work;
  {
    // The lock covers only the swap. Work can therefore call post() itself without deadlock, and
    // what it posts runs in the next tick.
    const std::lock_guard lock(postedLock);
    work.swap(posted);
  }
  for (auto& [owner, fn] : work) {
    if (Owner::isAlive(owner)) fn();
  }
}

void App::tick() {
  ++frameCount;
  // Multiplied from the frame count instead of summed, so rounding errors do not pile up: tick 60
  // is at 1000 ms.
  nowMs = static_cast<double>(frameCount) * TICK_MS;
  timerList.setNow(nowMs);
  transitionList.setNow(nowMs);
  if (!started) {
    started = true;
    systemEvent("applicationStart");
  }
  runStep("input", [&] {
    if (window) window->pollEvents(*this);
    runPosted();
    runServices(FrameStep::INPUT);
  });
  runStep("timers", [&] { timerList.fireDue(nowMs); });
  runStep("enterFrame", [&] {
    Event event("enterFrame");
    event.set("time", nowMs).set("frame", static_cast<double>(frameCount));
    bus.dispatch(event);
  });
  runStep("physics", [&] { runServices(FrameStep::PHYSICS); });
  runStep("transitions", [&] { transitionList.advance(nowMs); });
  runStep("animations", [&] { runServices(FrameStep::ANIMATIONS); });
  if (window) runStep("drawing", [&] { draw(); });
  releaseRemovedObjects();
}

void App::advance(int ticks) {
  for (int i = 0; i < ticks; ++i) tick();
}

void App::restWhileSuspended() {
  if (!window) return;
  window->pollEvents(*this);
  runStep("drawing", [&] { draw(); });
}

void App::draw() {
  window->draw(*root);
  ++drawCount;
}

int App::run(std::optional<std::uint64_t> maxTicks) {
  const std::uint64_t frequency = SDL_GetPerformanceFrequency();
  const double ticksPerMs = static_cast<double>(frequency) / 1000.0;
  std::uint64_t next = SDL_GetPerformanceCounter();
  std::uint64_t ran = 0;
  while (!exitRequested && (!maxTicks || ran < *maxTicks)) {
    if (suspended && window) {
      // The phone stops a suspended game: the clock stands still until focus comes back.
      restWhileSuspended();
      SDL_Delay(SUSPENDED_REDRAW_MS);
      // Restarting the schedule here keeps the suspended time from counting as lateness on resume.
      next = SDL_GetPerformanceCounter();
      continue;
    }
    tick();
    ++ran;
    if (!window) continue;
    // The deadline moves by one tick from the previous deadline, not from now, so a slightly late
    // tick is made up by a shorter sleep.
    next += static_cast<std::uint64_t>(TICK_MS * ticksPerMs);
    const std::uint64_t now = SDL_GetPerformanceCounter();
    if (next > now) {
      SDL_Delay(static_cast<Uint32>((next - now) / ticksPerMs));
    } else if (now - next > static_cast<std::uint64_t>(5 * TICK_MS * ticksPerMs)) {
      next = now;  // far behind (a stall): don't race to catch up
    }
  }
  return 0;
}

bool App::screenshot(const std::filesystem::path& file) {
  if (!window) {
    log::warn("screenshot '{}': headless apps draw nothing", file.string());
    return false;
  }
  return window->screenshot(*root, file);
}

}  // namespace engine
