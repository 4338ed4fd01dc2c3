/*
 * Decides when scores travel to and from the score service, and leaves storing and merging to the
 * listeners of its events. A push is only the "storeScore" event, sent by `start` and then by a
 * repeating timer. Pulls go through `syncScores`, which allows one request at a time, and `pulled`
 * checks the reply before passing its scores on.
 */
#include "online/cloudScoreStorage.hpp"

#include "engine/app/app.hpp"
#include "engine/core/log.hpp"
#include "plugins/nativeLibraries.hpp"

#include <nlohmann/json.hpp>

#include <memory>

namespace game {

CloudScoreStorage::CloudScoreStorage(engine::App& app, NativeLibraries& libraries, std::function<double()> nowMs)
    : app(app), libraries(libraries), nowMs(std::move(nowMs)) {}

void CloudScoreStorage::start() {
  if (started) return;
  started = true;
  auto& bus = app.runtime();
  bus.addListener("system", ownerId(), [this](const engine::Event& e) {
    onSystem(e);
    return false;
  });
  bus.addListener("playerInfoFetched", ownerId(), [this](const engine::Event&) {
    // Forgets the last pull, so that the hourly limit does not hold back the scores of the newly
    // fetched player. A pull still running does hold it back.
    lastRetrieveTime.reset();
    app.timers().performWithDelay(ownerId(), PULL_AFTER_PLAYER_MS, [this] { syncScores(); });
    return false;
  });
  // The timer below first fires after a full hour, so the first push is sent by hand.
  bus.dispatch(engine::Event("storeScore"));
  pushTimer = app.timers().performWithDelay(
      ownerId(), CLOUD_STORE_FREQUENCY_MS, [this] { app.runtime().dispatch(engine::Event("storeScore")); },
      engine::REPEAT_FOREVER);
}

void CloudScoreStorage::stop() {
  // A delayed pull from the player listener may still fire, but `syncScores` returns once
  // `started` is false.
  app.runtime().removeListenersOf(ownerId());
  app.timers().cancel(pushTimer);
  started = false;
}

void CloudScoreStorage::onSystem(const engine::Event& event) {
  const std::string type = event.getText("type");
  if (type == "applicationStart" || type == "applicationResume") syncScores();
}

void CloudScoreStorage::syncScores() {
  if (syncing || !started) return;
  if (lastRetrieveTime && nowMs() - *lastRetrieveTime < CLOUD_STORE_FREQUENCY_MS) return;
  syncing = true;
  // Set when asking, not when answered, so a failed pull also uses up the hour.
  lastRetrieveTime = nowMs();
  const nlohmann::json params = {{"addMeta", true}, {"locationMode", "worldwide"}, {"count", 105}};
  libraries.scoreflex->api("get", "/scores/bests", params, ownerId(),
                           [this](const nlohmann::json& result) { pulled(result); });
}

void CloudScoreStorage::pulled(const nlohmann::json& result) {
  // Cleared before any check, or a malformed reply would block every later pull.
  syncing = false;
  if (!result.is_object()) return;
  // A flag that is missing or not a boolean counts as an error.
  if (const auto error = result.find("isError"); error == result.end() || !error->is_boolean() || error->get<bool>()) {
    return;
  }
  const auto response = result.find("response");
  if (response == result.end() || !response->is_object() || !response->contains("bestScores")) return;
  const auto& bests = (*response)["bestScores"];
  if (!bests.is_object()) {
    engine::log::warn("score service: best scores that are no record were ignored");
    return;
  }
  engine::Event fetched("cloudScoreFetched");
  // The event gets its own copy, as `result` is only a reference to the reply.
  fetched.set("scores", std::make_shared<const nlohmann::json>(bests));
  app.runtime().dispatch(fetched);
}

}  // namespace game
