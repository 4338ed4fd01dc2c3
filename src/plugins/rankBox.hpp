// The rank box the desktop shows over the end-of-level dialog: the player's best rank on the
// level's board, read from the service's ranks answer and drawn by the game. A tap on it asks
// the level scene for the level's board ("gotoPlatformScene").
#pragma once

#include "engine/core/owner.hpp"
#include "engine/display/group.hpp"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

namespace engine {
class App;
}

namespace game {

struct BestRank {
  long rank = 0;
  std::string placeName;
  friend bool operator==(const BestRank&, const BestRank&) = default;
};

inline constexpr long NO_RANK = 12345;
inline constexpr long RANK_LIMIT = 1000;

// The last place of `ranks.geo`, in list order, ranked below RANK_LIMIT; else NO_RANK
// "worldwide". Nothing when the answer holds no list of places.
std::optional<BestRank> getBestScore(const nlohmann::json& ranks);

class RankBox {
 public:
  explicit RankBox(engine::App& app) : app(app) {}
  ~RankBox() { hide(); }
  RankBox(const RankBox&) = delete;
  RankBox& operator=(const RankBox&) = delete;

  void show(const BestRank& best);
  void hide();
  bool isShown() const { return static_cast<bool>(box); }
  // The rank on show; nothing while hidden.
  std::optional<BestRank> shownRank() const { return isShown() ? std::optional(shown) : std::nullopt; }
  // The box on the stage's top level; nothing while hidden.
  const engine::Group* view() const { return box.get(); }

 private:
  engine::App& app;
  engine::Ref<engine::Group> box;
  BestRank shown;
};

}  // namespace game
