#include "plugins/rankBox.hpp"

#include "engine/app/app.hpp"
#include "engine/display/image.hpp"
#include "engine/display/stage.hpp"
#include "engine/display/text.hpp"
#include "engine/events/dispatcher.hpp"

#include <nlohmann/json.hpp>

#include <memory>

namespace game {
namespace {

constexpr float BOX_WIDTH = 172;
constexpr float BOX_HEIGHT = 56;
// The end-of-level dialog's free band, between its score (down to y 288) and its buttons (from
// y 384): there the box hides nothing the player reads or taps.
constexpr float BOX_Y = 336;
constexpr float PLACE_X = 18;
// Between the trophy and the box's right edge, centred on PLACE_X: a longer name is shrunk.
constexpr float PLACE_ROOM = 120;

}  // namespace

std::optional<BestRank> getBestScore(const nlohmann::json& ranks) {
  if (!ranks.is_object() || !ranks.contains("geo") || !ranks["geo"].is_array()) return std::nullopt;
  std::optional<BestRank> best;
  for (const auto& place : ranks["geo"]) {
    if (!place.is_object() || !place.contains("rank") || !place["rank"].is_number_integer()) continue;
    const long rank = place["rank"].get<long>();
    if (rank >= RANK_LIMIT) continue;
    std::string title;
    if (place.contains("geo") && place["geo"].is_object() && place["geo"].contains("title") &&
        place["geo"]["title"].is_string()) {
      title = place["geo"]["title"].get<std::string>();
    }
    best = BestRank{rank, title};
  }
  return best ? best : BestRank{NO_RANK, "worldwide"};
}

void RankBox::show(const BestRank& best) {
  hide();
  // Over the end-of-level dialog, and under an alert the level's end may have opened (a rating
  // prompt) whatever came first: the lowest of the top level.
  auto& group = app.stage().topLevel().insert(0, std::make_unique<engine::Group>());
  group.emplace<engine::Image>("gfx/ranking_box.png", BOX_WIDTH, BOX_HEIGHT);
  auto& place = group.emplace<engine::Text>(best.placeName, "DIN-Black", 13);
  place.setColor(engine::Color::rgb255(53, 53, 53));
  place.setPosition(PLACE_X, -8);
  place.fitWidth(PLACE_ROOM);
  auto& rank = group.emplace<engine::Text>(std::to_string(best.rank), "DIN-Black", 13);
  rank.setColor(engine::Color::rgb255(51, 151, 1));
  rank.setAnchor(1, 0.5f);
  rank.setPosition(64, 8);
  group.setPosition(engine::CONTENT_WIDTH / 2, BOX_Y);
  // As the world screen's box: a tap opens the board, here the level's, which comes back to it.
  group.events().addListener("touch", group.ownerId(), [this](const engine::Event& touch) {
    if (touch.getText("phase") == "ended") app.runtime().dispatch(engine::Event("gotoPlatformScene"));
    return true;
  });
  box = group;
  shown = best;
}

void RankBox::hide() {
  if (auto* group = box.get()) group->removeFromParent();
  box.reset();
}

}  // namespace game
