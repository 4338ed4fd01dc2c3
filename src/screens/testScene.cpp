/*
 * Computes the score limits afresh from the context's kinds on each entry and writes them to the
 * log.
 */
#include "screens/testScene.hpp"

#include "engine/core/log.hpp"
#include "screens/maxScores.hpp"

namespace game {

void TestScene::enterScene(const engine::Event&) {
  const MaxScores scores = computeMaxScores(context.kinds);
  for (std::size_t i = 0; i < scores.worlds.size(); ++i) {
    // World numbers start at 1, so index 0 is logged as world 1.
    engine::log::info("WORLDMAXSCORE[{}]={}", i + 1, scores.worlds[i]);
  }
  engine::log::info("GLOBALMAXSCORE={}", scores.global);
}

}  // namespace game
