// The title and selection screens with the four ranking screens registered on the recorded
// services, and a score-service plug-in that holds each request until the test answers it.
#pragma once

#include "plugins/nativeLibraries.hpp"
#include "screenFixture.hpp"
#include "screens/onlineSettingsScene.hpp"
#include "screens/platformScene.hpp"
#include "screens/rankingLevelSelectScene.hpp"
#include "screens/rankingScene.hpp"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// Answers reach only living owners, as the desktop plug-in does.
class HeldScoreService : public game::ScoreServicePlugin {
 public:
  struct Request {
    std::string path;
    nlohmann::json params;
    engine::OwnerId owner;
    game::PluginCallback callback;
  };
  int api(std::string_view, std::string_view path, const nlohmann::json& params, engine::OwnerId owner,
          game::PluginCallback callback) override {
    requests.push_back({std::string(path), params, owner, std::move(callback)});
    return 0;
  }
  void answer(std::size_t index, const nlohmann::json& result) {
    auto& request = requests.at(index);
    if (engine::Owner::isAlive(request.owner)) request.callback(result);
  }
  std::vector<Request> requests;
};

class RankingFixture : public ScreenFixture {
 protected:
  RankingFixture() {
    auto held = std::make_unique<HeldScoreService>();
    service = held.get();
    context.nativeLibraries.scoreflex = std::move(held);
    auto& scenes = app.scenes();
    scenes.registerScene(game::RankingScene::NAME, [this] { return std::make_unique<game::RankingScene>(context, services); });
    scenes.registerScene(game::PlatformScene::NAME, [this] { return std::make_unique<game::PlatformScene>(context, services); });
    scenes.registerScene(game::RankingLevelSelectScene::NAME,
                         [this] { return std::make_unique<game::RankingLevelSelectScene>(context); });
    scenes.registerScene(game::OnlineSettingsScene::NAME,
                         [this] { return std::make_unique<game::OnlineSettingsScene>(context, services); });
  }

  // Opens a scene with parameters and lets it come in.
  void open(const std::string& name, engine::Event params) {
    app.scenes().gotoScene(name, {engine::SceneEffect::NONE, 0, std::move(params)});
    app.advance(1);
  }
  void touch(engine::TouchPhase phase, float x, float y) { app.input().touch(0, phase, x, y, app.now()); }
  // A finger down at one place and up at another.
  void slide(engine::Point from, engine::Point to) {
    touch(engine::TouchPhase::BEGAN, from.x, from.y);
    touch(engine::TouchPhase::MOVED, to.x, to.y);
    touch(engine::TouchPhase::ENDED, to.x, to.y);
  }
  std::string shown() { return app.scenes().currentSceneName(); }

  HeldScoreService* service = nullptr;
};

}  // namespace testing_support
