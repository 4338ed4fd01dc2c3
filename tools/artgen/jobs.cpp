/*
 * Worker threads draw job indices from an atomic counter and write to slots sized in advance, so
 * no lock is needed and results keep job order.
 */
#include "jobs.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

namespace artgen {

JobResults runJobs(const std::vector<Job>& jobs) {
  JobResults results;
  results.tiles.resize(jobs.size());
  std::vector<std::string> errors(jobs.size());
  std::atomic<size_t> next{0};
  const auto worker = [&] {
    for (size_t i = next++; i < jobs.size(); i = next++) {
      try {
        results.tiles[i] = jobs[i].run();
      } catch (const std::exception& e) {
        // Caught inside the loop, since an exception leaving a thread would end the program.
        errors[i] = jobs[i].asset + ": " + e.what();
      }
    }
  };
  // hardware_concurrency may return 0.
  const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < count; ++i) threads.emplace_back(worker);
  for (auto& t : threads) t.join();
  for (auto& e : errors) {
    if (!e.empty()) results.failures.push_back(std::move(e));
  }
  return results;
}

}  // namespace artgen
