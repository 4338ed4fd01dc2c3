/*
 * Registers scenes that write each of their events to a shared log, then compares the log with the
 * expected order. A change without an effect finishes inside gotoScene, while one with an effect
 * needs app.advance to run its time. Further requests made during a change wait for it. The
 * remaining tests cover destroying views, forgetting scenes and reading effect names.
 */
#include "engine/app/app.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Logs every event as the scene's name and the event, so one list shows how the events of two
// scenes interleave.
class RecordingScene : public engine::Scene {
 public:
  RecordingScene(Log& log, std::function<void(const std::string&)> onEnter = {})
      : log(log), onEnter(std::move(onEnter)) {}
  void createScene(const engine::Event& params) override {
    // The tag shows that the parameters of the change reached the new scene; without one nothing
    // is appended.
    log.push_back(name() + ".create" + params.getText("tag"));
  }
  void willEnterScene(const engine::Event&) override { log.push_back(name() + ".willEnter"); }
  void enterScene(const engine::Event&) override {
    log.push_back(name() + ".enter");
    // Called after the entry is logged, so whatever the callback sets off comes later in the log.
    if (onEnter) onEnter(name());
  }
  void exitScene() override { log.push_back(name() + ".exit"); }
  void didExitScene() override { log.push_back(name() + ".didExit"); }
  void destroyScene() override { log.push_back(name() + ".destroy"); }

 private:
  Log& log;
  std::function<void(const std::string&)> onEnter;
};

struct Fixture {
  Log log;  // outlives the App, whose end destroys the scenes' views
  engine::App app;
  void add(const std::string& name, std::function<void(const std::string&)> onEnter = {}) {
    // The factory holds the fixture's address, so a fixture must stay where it was made. It can
    // run more than once for a name, and each scene gets its own copy of the callback.
    app.scenes().registerScene(name, [this, onEnter] {
      return std::make_unique<RecordingScene>(log, onEnter);
    });
  }
};

TEST(scenes, eventsComeInOrderAndTheChangeEndsAfterItsEffect) {
  Fixture f;
  f.add("title");
  f.add("level");
  f.app.scenes().gotoScene("title");
  engine::SceneChange change{engine::SceneEffect::FADE, 200};
  change.params.set("tag", "!");
  f.app.scenes().gotoScene("level", change);
  // Before any time passes the new scene has been created and the old one told to exit, but
  // title.didExit and level.enter wait for the effect's end. Input stays off until then.
  EXPECT_EQ(f.log, (Log{"title.create", "title.willEnter", "title.enter", "level.create!",
                        "level.willEnter", "title.exit"}));
  EXPECT_TRUE(f.app.scenes().isChanging());
  EXPECT_FALSE(f.app.input().isEnabled());
  f.log.clear();
  f.app.advance(13);  // 216 ms
  EXPECT_EQ(f.log, (Log{"title.didExit", "level.enter"}));
  EXPECT_EQ(f.app.scenes().currentSceneName(), "level");
  EXPECT_EQ(f.app.scenes().previousSceneName(), "title");
  EXPECT_TRUE(f.app.input().isEnabled());
}

// The splash asks for the menu from its own enter event. The request runs after that event
// returns, yet before the outer gotoScene does, so no step is needed.
TEST(scenes, aChangeAskedForInsideASceneEventIsQueued) {
  Fixture f;
  f.add("menu");
  f.add("splash", [&f](const std::string&) { f.app.scenes().gotoScene("menu"); });
  f.app.scenes().gotoScene("splash");
  EXPECT_EQ(f.log, (Log{"splash.create", "splash.willEnter", "splash.enter", "menu.create",
                        "menu.willEnter", "splash.exit", "splash.didExit", "menu.enter"}));
  EXPECT_EQ(f.app.scenes().currentSceneName(), "menu");
}

TEST(scenes, aChangeAskedForDuringAnEffectWaitsForIt) {
  Fixture f;
  f.add("a");
  f.add("b");
  f.add("c");
  f.app.scenes().gotoScene("a");
  f.app.scenes().gotoScene("b", {engine::SceneEffect::CROSS_FADE, 100});
  f.app.scenes().gotoScene("c");
  // The name of the current scene changes only when the effect ends, and the request for c has not
  // cut it short.
  EXPECT_EQ(f.app.scenes().currentSceneName(), "a");
  // Seven steps are about 116 ms, past the 100 of the effect. The waiting change to c has none, so
  // it finishes in the same advance, with b as the previous scene.
  f.app.advance(7);
  EXPECT_EQ(f.app.scenes().currentSceneName(), "c");
  EXPECT_EQ(f.app.scenes().previousSceneName(), "b");
}

TEST(scenes, purgeDestroysTheViewAndRemoveForgetsTheScene) {
  Fixture f;
  f.add("a");
  f.add("b");
  f.app.scenes().gotoScene("a");
  f.app.scenes().gotoScene("b");
  f.log.clear();
  f.app.scenes().purgeScene("a");
  // Only the view goes: a has already exited, so destroy is the sole event.
  EXPECT_EQ(f.log, (Log{"a.destroy"}));
  f.app.scenes().purgeScene("b");  // shown: refused
  EXPECT_EQ(f.log.size(), 1u);
  f.app.scenes().removeScene("a");
  EXPECT_EQ(f.app.scenes().scene("a"), nullptr);
  f.log.clear();
  // Removal drops the scene but not its registration, so going there again builds it from its
  // factory.
  f.app.scenes().gotoScene("a");
  EXPECT_EQ(f.log.front(), "a.create");
}

// Includes the scene being shown, which purgeScene refuses, and leaves no current name.
TEST(scenes, removeAllEndsEveryScene) {
  Fixture f;
  f.add("a");
  f.add("b");
  f.app.scenes().gotoScene("a");
  f.app.scenes().gotoScene("b");
  f.log.clear();
  f.app.scenes().removeAll();
  EXPECT_EQ(f.log, (Log{"a.destroy", "b.destroy"}));
  EXPECT_EQ(f.app.scenes().scene("b"), nullptr);
  EXPECT_EQ(f.app.scenes().currentSceneName(), "");
}

TEST(scenes, effectsNamedAsTheGameNamesThem) {
  EXPECT_EQ(engine::sceneEffectNamed("fade"), engine::SceneEffect::FADE);
  EXPECT_EQ(engine::sceneEffectNamed("crossFade"), engine::SceneEffect::CROSS_FADE);
  EXPECT_EQ(engine::sceneEffectNamed("fromBottom"), engine::SceneEffect::FROM_BOTTOM);
  // An empty name is a valid choice of no effect, while an unknown name gives no value at all.
  EXPECT_EQ(engine::sceneEffectNamed(""), engine::SceneEffect::NONE);
  EXPECT_FALSE(engine::sceneEffectNamed("zoomOutIn"));
}

}  // namespace
