#include "engine/files/folders.hpp"

#include <fmt/format.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace engine::files {
namespace {

std::filesystem::path& resources() {
  static std::filesystem::path folder = QUORZEL_RESOURCE_DIR;
  return folder;
}

}  // namespace

void setResourceFolder(std::filesystem::path folder) { resources() = std::move(folder); }
const std::filesystem::path& resourceFolder() { return resources(); }

std::optional<std::filesystem::path> joinInside(const std::filesystem::path& folder,
                                                std::string_view name) {
  const std::filesystem::path relative(name);
  if (name.empty() || relative.is_absolute() || relative.has_root_name()) return std::nullopt;
  int depth = 0;
  for (const auto& part : relative.lexically_normal()) {
    if (part == "..") {
      if (--depth < 0) return std::nullopt;
    } else if (part != "." && !part.empty()) {
      ++depth;
    }
  }
  return folder / relative.lexically_normal();
}

std::optional<std::filesystem::path> resourcePath(std::string_view name) {
  return joinInside(resources(), name);
}

Result<> makePrivateFolder(const std::filesystem::path& folder) {
  if (folder.empty()) return Error{"files: no folder given"};
  std::filesystem::path built;
  for (const auto& part : folder) {
    built /= part;
    struct stat status {};
    if (::stat(built.c_str(), &status) == 0) {
      if (S_ISDIR(status.st_mode)) continue;
      return Error{fmt::format("files: {} is not a folder", built.string())};
    }
    if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) {
      return Error{fmt::format("files: cannot create folder {}: {}", built.string(),
                               std::strerror(errno))};
    }
  }
  return {};
}

}  // namespace engine::files
