// A headless game with a fresh save file, the title and selection screens registered, and the
// sounds and native calls they ask for recorded.
#pragma once

#include "core/context.hpp"
#include "screens/levelSelectionScene.hpp"
#include "screens/mainScene.hpp"
#include "screens/screenServices.hpp"
#include "screens/worldSelectionScene.hpp"
#include "support/tempFolder.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

class ScreenFixture : public ::testing::Test {
 protected:
  ScreenFixture() {
    context.openStorage(documents.path());
    services.showLeaderboard = [this](const std::string& id) { calls.push_back("showLeaderboard:" + id); };
    services.showMoreInfo = [this] { calls.push_back("showMoreInfo"); };
    services.hasMoreInfo = [this] { return moreInfo; };
    services.hasStoreRating = [this] { return storeRating; };
    services.openSettings = [this] { calls.push_back("openSettings"); };
    services.openInviteFriend = [this] { calls.push_back("openInviteFriend"); };
    services.isPlayerLogged = [this] { return logged; };
    services.loginUserForAccessToken = [this](std::function<void(bool)> done) {
      calls.push_back("login");
      loginAnswer = std::move(done);
    };
    services.openStoreRating = [this] { calls.push_back("openStoreRating"); };
    services.showInterstitial = [this] { calls.push_back("showInterstitial"); };
    services.getRanksForLeaderboard = [this](const std::string& id, engine::OwnerId, auto answered) {
      calls.push_back("getRanks:" + id);
      rankAnswer = std::move(answered);
    };
    services.networkState = [this] { return network; };
    auto& scenes = app.scenes();
    scenes.registerScene(game::MainScene::NAME, [this] { return std::make_unique<game::MainScene>(context, services); });
    scenes.registerScene(game::WorldSelectionScene::NAME,
                         [this] { return std::make_unique<game::WorldSelectionScene>(context, services); });
    scenes.registerScene(game::LevelSelectionScene::NAME,
                         [this] { return std::make_unique<game::LevelSelectionScene>(context, services); });
    app.runtime().addListener("playSound", {}, [this](const engine::Event& e) {
      sounds.push_back(e.getText("sound"));
      return false;
    });
  }

  void go(const std::string& scene) {
    app.scenes().gotoScene(scene);
    app.advance(1);
  }
  // The release is stamped holdMs later but the game does not advance, so whatever the tap starts
  // on a timer needs a wait afterwards.
  void tap(float x, float y, double holdMs = 50) {
    app.input().touch(0, engine::TouchPhase::BEGAN, x, y, app.now());
    app.input().touch(0, engine::TouchPhase::ENDED, x, y, app.now() + holdMs);
  }
  // The division is cut down to whole ticks; the two extra ones make sure that at least ms has
  // passed.
  void wait(double ms) { app.advance(static_cast<int>(ms / engine::TICK_MS) + 2); }
  // Full marks on the first `levels` levels of the game, from its `first` level on.
  void earnStars(int levels, int starsEach = 3, int first = 1) {
    // Worlds hold 25 levels, so level 26 gives world 1 + 25 / 25 = 2 and level 1 + 25 % 25 = 1,
    // which is "2-1". The unlock mark is set only for levels that are still locked.
    std::map<std::string, game::MergedScore> scores;
    for (int i = first; i < first + levels; ++i) {
      const int world = 1 + (i - 1) / 25;
      const std::string id = std::to_string(world) + "-" + std::to_string(1 + (i - 1) % 25);
      scores[id] = {.score = 1000, .nbStars = starsEach, .time = "1", .unlock = !context.databaseHelper.isLevelUnlocked(id)};
    }
    // A failed assertion here leaves only this function; the calling test runs on, marked as
    // failed.
    ASSERT_TRUE(context.databaseHelper.bulkAddScore(scores));
  }
  // Gives null when the scene is not of type T, so check the result where the type or presence is
  // in doubt.
  template <class T>
  T* scene(const char* name) {
    return dynamic_cast<T*>(app.scenes().scene(name));
  }

  TempFolder documents;
  engine::App app;
  game::Context context{app};
  game::ScreenServices services;
  std::vector<std::string> calls;
  std::vector<std::string> sounds;
  std::function<void(const nlohmann::json&)> rankAnswer;
  std::function<void(bool)> loginAnswer;
  bool network = true;
  bool logged = false;
  bool moreInfo = true;
  bool storeRating = true;
};

}  // namespace testing_support
