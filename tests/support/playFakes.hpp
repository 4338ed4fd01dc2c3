// Small stand-ins for the modules the game controller drives, recording what it asks of them.
#pragma once

#include "core/playServices.hpp"

#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// Keeps a working score that a test can read back, next to a log of calls in the order they came.
// Set-up, reset, start, stop and dispose calls are logged by name; scoring, drawing and placing
// calls are not, so they don't clutter an expected sequence.
class FakeScore : public game::PlayScore {
 public:
  void setDisplayGroup(engine::Group&) override { calls.push_back("setDisplayGroup"); }
  void setPosition(float, float) override {}
  // Clears the score but keeps the log and the running flag.
  void resetScore() override {
    points = 0;
    coefficients.clear();
    calls.push_back("resetScore");
  }
  void addPerfect() override { points += 1000; }
  void addGood() override { points += 500; }
  // An empty coefficient adds no factor, so the score stays as it was.
  void addCoef(std::optional<double> coefficient) override {
    if (coefficient) coefficients.push_back(*coefficient);
  }
  // Factors are applied at reading time, whatever order they came in: one perfect and one good
  // with coefficients 2 and 4 give 1500 * 2 * 4 = 12000.
  double getScore() const override {
    double total = points;
    for (const double c : coefficients) total *= c;
    return total;
  }
  void setPlayer(game::Ball&) override { calls.push_back("setPlayer"); }
  void addPlayer(game::Ball&) override { calls.push_back("addPlayer"); }
  void start(double) override {
    running = true;
    calls.push_back("start");
  }
  void stop() override {
    running = false;
    calls.push_back("stop");
  }
  void drawScore() override {}
  void toFront() override {}
  void dispose() override { calls.push_back("dispose"); }

  double points = 0;
  std::vector<double> coefficients;
  bool running = false;
  std::vector<std::string> calls;
};

}  // namespace testing_support
