// A score service on loopback and the game's client talking to it over real sockets, with a
// save file of its own. `runUntil` lets the worker and the ticks run until a condition holds.
#pragma once

#include "core/keyValueStorage.hpp"
#include "engine/app/app.hpp"
#include "engine/http/httpClient.hpp"
#include "online/scoreClient.hpp"
#include "scoreService/scoreService.hpp"
#include "support/tempFolder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace testing_support {

// The game's client settings for the service.
inline game::ScoreServiceConfig loopbackClientConfig(const ScoreService& service) {
  const auto& s = service.settings();
  return game::ScoreServiceConfig{.scheme = "http://",
                                  .host = service.host(),
                                  .version = s.version,
                                  .clientId = s.clientId,
                                  .clientSecret = s.clientSecret,
                                  .gameId = s.gameId,
                                  .developerId = "quorzeldevelop01",
                                  .timeoutSec = 5};
}

inline game::DeviceProfile testDevice() {
  return game::DeviceProfile{.platform = "Android", .model = "desk", .name = "tester", .id = "dev-1", .language = "en"};
}

class ScoreClientFixture : public ::testing::Test {
 protected:
  ScoreClientFixture() {
    EXPECT_TRUE(service.start());
    EXPECT_TRUE(storage.initDb(folder.path()));
    client = makeClient(clientConfig());
  }

  game::ScoreServiceConfig clientConfig() const { return loopbackClientConfig(service); }

  static game::DeviceProfile device() { return testDevice(); }

  std::unique_ptr<game::ScoreClient> makeClient(game::ScoreServiceConfig config) {
    return std::make_unique<game::ScoreClient>(std::move(config), device(), http, app.runtime(), storage);
  }

  // True once `done` holds; bounded by a number of rounds, each waiting for the worker.
  bool runUntil(const std::function<bool()>& done, int rounds = 20) {
    for (int i = 0; i < rounds && !done(); ++i) {
      if (!http.waitForTransfers(std::chrono::seconds(10))) return false;
      app.advance(1);
    }
    return done();
  }

  // Ticks with short pauses, for work on sockets other than the fixture's client.
  bool ticksUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 1000 && !done(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      app.advance(1);
    }
    return done();
  }

  std::vector<game::StorageRow> savedRows() const { return storage.getDatas("%"); }

  engine::App app;
  TempFolder folder;
  game::KeyValueStorage storage{app.runtime()};
  ScoreService service;  // outlives the HTTP client, whose transfers end first
  engine::http::HttpClient http{app};
  std::unique_ptr<game::ScoreClient> client;
};

}  // namespace testing_support
