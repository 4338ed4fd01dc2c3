// The bulk score post sent when a level ends: the level's record (score, time, meta), then the
// whole game's total and the level's world total. The totals count the try's score in place
// of the level's stored best when the try beats it, so they match what is about to be stored.
#pragma once

#include <cstdint>
#include <string>

namespace game {

struct LevelScorePost {
  std::string levelId;  // "1-12"
  double score = 0;
  std::int64_t time = 0;  // epoch milliseconds
  std::string meta;       // blockPositions, "_" and the stars
  double gameTotal = 0;
  int world = 1;
  double worldTotal = 0;
};

// A stored total with the level's best replaced by the try's score when the try beats it.
double totalWithTry(double storedTotal, double storedBest, double tryScore);

// The JSON text of the post's array.
std::string bulkScoreBody(const LevelScorePost& post);

}  // namespace game
