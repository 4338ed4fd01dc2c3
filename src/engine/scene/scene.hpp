// Scenes and the scene manager. A scene's view is a group in the stage's scene layer; its
// events come in the order createScene, willEnterScene, enterScene, exitScene, didExitScene,
// destroyScene. A change asked for during another one is queued, never re-entered.
#pragma once

#include "engine/core/owner.hpp"
#include "engine/display/group.hpp"
#include "engine/events/event.hpp"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Stage;
class Transitions;
class Input;

class Scene : public Owner {
 public:
  ~Scene() override = default;

  Group& view() const { return *viewGroup; }
  bool hasView() const { return viewGroup != nullptr; }
  const std::string& name() const { return sceneName; }

  virtual void createScene(const Event& /*params*/) {}
  virtual void willEnterScene(const Event& /*params*/) {}
  virtual void enterScene(const Event& /*params*/) {}
  virtual void exitScene() {}
  virtual void didExitScene() {}
  virtual void destroyScene() {}

 private:
  friend class SceneManager;
  std::string sceneName;
  Group* viewGroup = nullptr;
};

enum class SceneEffect { NONE, FADE, CROSS_FADE, FROM_BOTTOM };

struct SceneChange {
  SceneEffect effect = SceneEffect::NONE;
  double timeMs = 0;
  Event params;
};

class SceneManager {
 public:
  using Factory = std::function<std::unique_ptr<Scene>()>;

  SceneManager(Stage& stage, Transitions& transitions, Input& input);
  ~SceneManager();

  void registerScene(const std::string& name, Factory factory);
  bool hasScene(const std::string& name) const { return factories.contains(name); }

  void gotoScene(const std::string& name, SceneChange change = {});
  // Destroys a scene's view (destroyScene); the scene object stays for the next visit.
  void purgeScene(const std::string& name);
  // Purges the scene and forgets it: the next visit builds it anew.
  void removeScene(const std::string& name);
  // Destroys every scene, the shown one included, so that none outlives what it uses.
  void removeAll();

  const std::string& currentSceneName() const { return current; }
  const std::string& previousSceneName() const { return previous; }
  Scene* scene(const std::string& name) const;
  bool isChanging() const { return changing; }

 private:
  struct Pending {
    std::string name;
    SceneChange change;
  };

  void start(Pending next);
  void finish(const std::string& from, const std::string& to, const Event& params);
  Scene& instance(const std::string& name);
  void purgeView(Scene& target);

  Stage& stage;
  Transitions& transitions;
  Input& input;
  std::map<std::string, Factory> factories;
  std::map<std::string, std::unique_ptr<Scene>> scenes;
  std::deque<Pending> queue;
  std::vector<std::unique_ptr<Scene>> removedScenes;
  std::string current;
  std::string previous;
  bool changing = false;
};

std::optional<SceneEffect> sceneEffectNamed(std::string_view name);

}  // namespace engine
