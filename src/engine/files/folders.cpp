#include "engine/files/folders.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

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

std::filesystem::path configFolder() {
  // XDG: a relative or empty XDG_CONFIG_HOME is ignored.
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "quorzel";
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* user = getpwuid(getuid());
    home = user && user->pw_dir ? user->pw_dir : "/";
  }
  return std::filesystem::path(home) / ".config" / "quorzel";
}

}  // namespace engine::files
