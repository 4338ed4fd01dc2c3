/*
 * Fills a staging folder through the jobs, then swaps it in by renames: old tree aside, new tree
 * into place, old tree deleted last.
 */
#include "tree.hpp"

#include <system_error>

namespace fs = std::filesystem;

namespace artgen {

JobResults buildTree(const fs::path& out, const std::function<std::vector<Job>(const fs::path&)>& makeJobs) {
  const fs::path staging = out.string() + ".tmp";
  std::error_code ec;
  // Files left by an interrupted run would otherwise be published with the new ones.
  fs::remove_all(staging, ec);
  fs::create_directories(staging);

  JobResults results = runJobs(makeJobs(staging));
  if (!results.failures.empty()) {
    fs::remove_all(staging, ec);
    return results;
  }
  // the previous tree steps aside first, so a failed rename can put it back
  const fs::path previous = out.string() + ".old";
  // A leftover folder here would block the rename of the current tree.
  fs::remove_all(previous, ec);
  const bool hadTree = fs::exists(out);
  if (hadTree) fs::rename(out, previous);
  fs::rename(staging, out, ec);
  if (ec) {
    results.failures.push_back(out.string() + ": cannot move into place: " + ec.message());
    if (hadTree) fs::rename(previous, out);
    fs::remove_all(staging, ec);
    return results;
  }
  fs::remove_all(previous, ec);
  return results;
}

}  // namespace artgen
