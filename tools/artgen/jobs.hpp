// Runs named generation jobs on all cores. A failing job does not stop the others; every failure
// is reported with the asset's name.
#pragma once

#include "surface.hpp"

#include <functional>
#include <string>
#include <vector>

namespace artgen {

struct Job {
  std::string asset;
  std::function<Surface()> run;  // writes its files and answers a contact tile
};

struct JobResults {
  std::vector<Surface> tiles;         // in job order
  std::vector<std::string> failures;  // "asset: reason"
};

JobResults runJobs(const std::vector<Job>& jobs);

}  // namespace artgen
