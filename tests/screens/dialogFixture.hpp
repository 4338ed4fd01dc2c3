// A headless App and game context with an opened save file, a layer to open dialogs in, a
// record of the bus events a test names (in order), a fake level for the pause dialog, and
// touch helpers.
#pragma once

#include "core/context.hpp"
#include "play/levelSolutions.hpp"
#include "support/tempFolder.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

class FakeLevel : public game::LevelSolutions {
 public:
  std::optional<std::string> editorSolution() const override { return designer; }
  game::BlockMobility mobility(int spriteId) const override {
    const auto found = blocks.find(spriteId);
    return found == blocks.end() ? game::BlockMobility{} : found->second;
  }
  void setBlockPosition(const std::vector<game::SimpleRecord>& entries) override {
    if (onLayout) onLayout();
    laidOut.push_back(entries);
  }

  std::optional<std::string> designer;
  std::map<int, game::BlockMobility> blocks{{3, {true, false}}, {5, {false, true}}};
  std::vector<std::vector<game::SimpleRecord>> laidOut;
  std::function<void()> onLayout;
};

class DialogFixture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(context.openStorage(folder.path())); }

  // Records each of these bus events by name, with the "sound" field of sound requests.
  void record(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      app.runtime().addListener(name, {}, [this](const engine::Event& e) {
        heard.push_back(e.has("sound") ? e.name + ":" + e.getText("sound") : e.name);
        return false;
      });
    }
  }
  void recordOn(engine::DisplayObject& object, const char* name, std::string as) {
    object.events().addListener(name, {}, [this, as](const engine::Event&) {
      heard.push_back(as);
      return false;
    });
  }

  bool touch(engine::TouchPhase phase, float x, float y) { return app.input().touch(0, phase, x, y, app.now()); }
  void tap(float x, float y) {
    touch(engine::TouchPhase::BEGAN, x, y);
    touch(engine::TouchPhase::ENDED, x, y);
  }

  TempFolder folder;
  engine::App app;
  game::Context context{app};
  engine::Group& layer = app.stage().scenes().emplace<engine::Group>();
  std::vector<std::string> heard;
};

}  // namespace testing_support
