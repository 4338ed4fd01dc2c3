// Publishes a generated resource tree: the jobs write into a staging folder beside the output,
// which replaces the output only when every job succeeded, so the game never loads half a tree.
#pragma once

#include "jobs.hpp"

#include <filesystem>
#include <functional>
#include <vector>

namespace artgen {

// `makeJobs` gets the staging folder to write into. On any failure (named in `failures`) the
// staging folder is removed and `out` is left as it was.
JobResults buildTree(const std::filesystem::path& out,
                     const std::function<std::vector<Job>(const std::filesystem::path& staging)>& makeJobs);

}  // namespace artgen
