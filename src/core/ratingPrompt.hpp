// The store-rating prompt: offered once per star threshold reached (18, 36, ... 270) until the
// player rates or declines for good. Its flags live in storage, insert-only.
#pragma once

#include "core/databaseHelper.hpp"
#include "engine/core/owner.hpp"
#include "engine/system/alerts.hpp"

#include <functional>

namespace game {

class RatingPrompt : public engine::Owner {
 public:
  RatingPrompt(DatabaseHelper& database, engine::system::Alerts& alerts)
      : database(database), alerts(alerts) {}

  // Opens the store's rating page; set by the native helper, nothing until then.
  void setOpenStoreRating(std::function<void()> open) { openStoreRating = std::move(open); }

  // At most one alert per call; every threshold reached is marked as shown when it opens.
  void showRateUsDialogIfRequired();

 private:
  void answered(int button);

  DatabaseHelper& database;
  engine::system::Alerts& alerts;
  std::function<void()> openStoreRating;
};

}  // namespace game
