/*
 * Compares the stored star total with the thresholds, opens one alert when a reached one is still
 * unmarked, and lets the answer mute the prompt.
 */
#include "core/ratingPrompt.hpp"

#include "core/gameConfiguration.hpp"

namespace game {
namespace {

constexpr int BUTTON_RATE = 1;
constexpr int BUTTON_NEVER = 3;

}  // namespace

void RatingPrompt::showRateUsDialogIfRequired() {
  if (database.isRatingMuted()) return;
  const double stars = database.getTotalNbStars();
  bool due = false;
  for (const int threshold : GameConfiguration::showRatingBoxThreshold) {
    if (threshold <= stars && !database.hasShownRatingBox(threshold)) due = true;
  }
  if (!due) return;
  alerts.show({"Help us !", "Enjoy this game? Please rate us!", {"Sure !", "I'm too busy now", "Sorry, no"}},
              ownerId(), [this](int button) { answered(button); });
  // All reached thresholds are marked together, so a jump from 10 to 40 stars asks once for 18 and
  // 36, not twice.
  for (const int threshold : GameConfiguration::showRatingBoxThreshold) {
    if (threshold <= stars) database.setHasShownRatingBox(threshold, true);
  }
}

void RatingPrompt::answered(int button) {
  // Other buttons, such as 2, leave the prompt unmuted, so the next threshold can ask again.
  if (button != BUTTON_RATE && button != BUTTON_NEVER) return;
  database.setIsRatingMuted(true);
  if (button == BUTTON_RATE && openStoreRating) openStoreRating();
}

}  // namespace game
