// triggerables.character: a decorative figure beside the level. It idles with random pauses
// between cycles, cheers ("happy") when the level's last orb is picked and is sad ("unhappy")
// when a ball starts to explode, then idles again.
#pragma once

#include "blocks/blockBases.hpp"
#include "engine/timer/timers.hpp"

#include <random>

namespace game {

class Character : public AnimatedBlock {
 public:
  static constexpr int FIRST_IDLE_MAX_MS = 3000;
  static constexpr int PAUSE_MAX_MS = 5000;

  Character(Context& context, const nlohmann::json& configuration, engine::Group* parent);

  int picked() const { return nbPicked; }
  void showBlock() override;
  void endPlay() override { nbPicked = 0; }

 protected:
  bool onOtherEvent(const engine::Event& event) override;

 private:
  void idleAfter(int maxMs);
  void play(const char* set);

  int nbPicked = 0;
  engine::TimerId timer;
  std::minstd_rand random{std::random_device{}()};
};

}  // namespace game
