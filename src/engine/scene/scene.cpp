/*
 * Switches between named scenes, one change at a time. gotoScene queues a request or passes it to
 * start, which builds the scene and its view when they are lacking and sets the effect going.
 * finish runs when the effect ends, or at once without one, then takes up the next queued request.
 * The changing flag spans start to finish, and the purge and remove methods read it too.
 */
#include "engine/scene/scene.hpp"

#include "engine/core/log.hpp"
#include "engine/display/stage.hpp"
#include "engine/input/input.hpp"
#include "engine/transition/transitions.hpp"

namespace engine {
namespace {

// Taps that go on from the screen that left, faster than this apart, are not aimed at the one
// that arrived: it takes its first tap once the fingers have rested this long.
constexpr double ARRIVAL_QUIET_MS = 300;

}  // namespace

// An empty name is a valid choice of no effect; nullopt marks an unknown one.
std::optional<SceneEffect> sceneEffectNamed(std::string_view name) {
  if (name.empty()) return SceneEffect::NONE;
  if (name == "fade") return SceneEffect::FADE;
  if (name == "crossFade") return SceneEffect::CROSS_FADE;
  if (name == "fromBottom") return SceneEffect::FROM_BOTTOM;
  return std::nullopt;
}

SceneManager::SceneManager(Stage& s, Transitions& t, Input& i) : stage(s), transitions(t), input(i) {}

SceneManager::~SceneManager() { removeAll(); }

// Calls purgeView directly, since purgeScene would refuse the shown scene.
void SceneManager::removeAll() {
  for (auto& [name, target] : scenes) purgeView(*target);
  scenes.clear();
  queue.clear();
  current.clear();
}

// A scene already built stays as it is; a new factory counts only once removeScene has dropped
// that scene.
void SceneManager::registerScene(const std::string& name, Factory factory) {
  factories[name] = std::move(factory);
}

Scene* SceneManager::scene(const std::string& name) const {
  const auto it = scenes.find(name);
  return it == scenes.end() ? nullptr : it->second.get();
}

Scene& SceneManager::instance(const std::string& name) {
  // A first visit inserts a null slot, filled just below. at() would throw for an unregistered
  // name, which gotoScene has already turned away.
  auto& slot = scenes[name];
  if (!slot) {
    slot = factories.at(name)();
    slot->sceneName = name;
  }
  return *slot;
}

void SceneManager::gotoScene(const std::string& name, SceneChange change) {
  if (!factories.contains(name)) {
    log::error("no scene named '{}'", name);
    return;
  }
  if (changing) {
    queue.push_back({name, std::move(change)});
    return;
  }
  start({name, std::move(change)});
}

void SceneManager::start(Pending next) {
  if (next.name == current) return;
  changing = true;
  input.setEnabled(false);
  const std::string from = current;
  Scene& to = instance(next.name);
  if (!to.hasView()) {
    to.viewGroup = &stage.scenes().emplace<Group>();
    to.createScene(next.change.params);
  }
  Group& toView = to.view();
  stage.scenes().reparent(toView);
  // A view kept from an earlier visit was hidden by finish, so its state is reset before the
  // effect sets its own starting values.
  toView.setVisible(true);
  toView.setAlpha(1);
  toView.setPosition(0, 0);
  to.willEnterScene(next.change.params);
  Scene* fromScene = from.empty() ? nullptr : scene(from);
  if (fromScene) fromScene->exitScene();

  const double time = next.change.timeMs;
  // Captures copies, because start has returned by the time a timed effect ends.
  auto done = [this, from, name = next.name, params = next.change.params] {
    finish(from, name, params);
  };
  Group* fromView = fromScene && fromScene->hasView() ? &fromScene->view() : nullptr;
  // Without a positive time any effect becomes NONE, so "fade" with the default timeMs of 0
  // finishes inside this call.
  switch (time > 0 ? next.change.effect : SceneEffect::NONE) {
    case SceneEffect::NONE:
      done();
      return;
    case SceneEffect::FADE:
      toView.setAlpha(0);
      if (fromView) transitions.to(*fromView, {{{Property::ALPHA, 0}}, time / 2});
      // With 400 ms the old view fades out for 200, then the new one fades in for 200; with no old
      // view it starts undelayed.
      transitions.to(toView, {{{Property::ALPHA, 1}}, time / 2, fromView ? time / 2 : 0,
                              easing::linear, done});
      return;
    case SceneEffect::CROSS_FADE:
      toView.setAlpha(0);
      if (fromView) transitions.to(*fromView, {{{Property::ALPHA, 0}}, time});
      transitions.to(toView, {{{Property::ALPHA, 1}}, time, 0, easing::linear, done});
      return;
    case SceneEffect::FROM_BOTTOM:
      toView.setY(CONTENT_HEIGHT);
      transitions.to(toView, {{{Property::Y, 0}}, time, 0, easing::outQuad, done});
      return;
  }
}

void SceneManager::finish(const std::string& from, const std::string& to, const Event& params) {
  if (Scene* fromScene = from.empty() ? nullptr : scene(from)) {
    if (fromScene->hasView()) {
      fromScene->view().setVisible(false);
      fromScene->view().setAlpha(1);
    }
    fromScene->didExitScene();
  }
  previous = from;
  current = to;
  // changing is still true here, so a gotoScene from enterScene is queued.
  if (Scene* toScene = scene(to)) toScene->enterScene(params);
  changing = false;
  input.enableWhenQuiet(ARRIVAL_QUIET_MS);
  removedScenes.clear();
  if (!queue.empty()) {
    Pending next = std::move(queue.front());
    queue.pop_front();
    gotoScene(next.name, std::move(next.change));
  }
}

void SceneManager::purgeScene(const std::string& name) {
  Scene* target = scene(name);
  if (!target || !target->hasView()) return;
  // During a change current still names the scene being left, which may then be purged; finish
  // checks for its view.
  if (name == current && !changing) {
    log::warn("scene '{}' is shown and cannot be purged", name);
    return;
  }
  purgeView(*target);
}

void SceneManager::purgeView(Scene& target) {
  if (!target.hasView()) return;
  // Runs while the view still exists; clearing viewGroup afterwards makes the next visit call
  // createScene again.
  target.destroyScene();
  target.viewGroup->removeFromParent();
  target.viewGroup = nullptr;
}

void SceneManager::removeScene(const std::string& name) {
  if (!scenes.contains(name)) return;
  if (name == current && !changing) {
    log::warn("scene '{}' is shown and cannot be removed", name);
    return;
  }
  purgeScene(name);
  // A scene may remove itself from one of its own events: its object goes at the end of the
  // change, not while its method still runs.
  auto node = scenes.extract(name);
  // Outside a change the scene object dies with node on return.
  if (changing) {
    removedScenes.push_back(std::move(node.mapped()));
  }
}

}  // namespace engine
