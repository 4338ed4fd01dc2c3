// The score service's side of the cloud scores: "storeScore" at start and every hour (the
// synchroniser pushes what is pending), and a pull of the player's best scores on start and
// resume, at most once an hour, announced as "cloudScoreFetched".
#pragma once

#include "engine/core/owner.hpp"
#include "engine/timer/timers.hpp"

#include <functional>
#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class App;
class Event;
}  // namespace engine

namespace game {

struct NativeLibraries;

inline constexpr double CLOUD_STORE_FREQUENCY_MS = 3600000;
inline constexpr double PULL_AFTER_PLAYER_MS = 10;

class CloudScoreStorage : public engine::Owner {
 public:
  // `nowMs`: milliseconds since the epoch.
  CloudScoreStorage(engine::App& app, NativeLibraries& libraries, std::function<double()> nowMs);

  void start();
  void stop();
  void syncScores();
  bool isStarted() const { return started; }
  bool isSyncing() const { return syncing; }

 private:
  void onSystem(const engine::Event& event);
  void pulled(const nlohmann::json& result);

  engine::App& app;
  NativeLibraries& libraries;
  std::function<double()> nowMs;
  bool started = false;
  bool syncing = false;
  std::optional<double> lastRetrieveTime;
  engine::TimerId pushTimer;
};

}  // namespace game
