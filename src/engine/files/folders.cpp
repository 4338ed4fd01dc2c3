/*
 * Builds the program's folder paths and creates the private ones on demand. baseFolder() takes an
 * XDG variable or else a folder under home, and privateFolder() makes the result before handing it
 * on; a failure in either travels back as an Error. The resource folder and the documents override
 * are process-wide values without a lock, and a change to them shows in the next call.
 */
#include "engine/files/folders.hpp"
#include "buildPaths.hpp"

#include <fmt/format.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine::files {
namespace {

constexpr std::string_view APP_FOLDER = "quorzel";

// A static inside a function is built on the first call, so it is ready even for code that runs
// before main.
std::filesystem::path& resources() {
  static std::filesystem::path folder = QUORZEL_RESOURCE_DIR;
  return folder;
}

std::filesystem::path& documentsOverride() {
  static std::filesystem::path folder;
  return folder;
}

// The XDG rule: a variable that is unset, empty or relative is ignored.
std::optional<std::filesystem::path> absoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  std::filesystem::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

Result<std::filesystem::path> homeFolder() {
  if (auto home = absoluteFromEnvironment("HOME")) return *home;
  // getpwuid_r() puts the strings that entry points to in this buffer, so it must live until
  // pw_dir is copied into a path.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // The call also returns 0 when the user has no entry; found is null then, so both are tested.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && found->pw_dir[0] == '/') {
    return std::filesystem::path(found->pw_dir);
  }
  return Error{"files: no home folder (HOME is not set and the user has none)"};
}

// With XDG_DATA_HOME=/data the answer is /data/quorzel; without it and with HOME=/home/u it is
// /home/u/.local/share/quorzel.
Result<std::filesystem::path> baseFolder(const char* variable, std::string_view underHome) {
  if (auto base = absoluteFromEnvironment(variable)) return *base / APP_FOLDER;
  auto home = homeFolder();
  if (!home) return home;
  return *home / underHome / APP_FOLDER;
}

Result<std::filesystem::path> privateFolder(Result<std::filesystem::path> folder) {
  if (!folder) return folder;
  if (auto made = makePrivateFolder(*folder); !made) return Error{made.error()};
  return folder;
}

}  // namespace

void setResourceFolder(std::filesystem::path folder) { resources() = std::move(folder); }
const std::filesystem::path& resourceFolder() { return resources(); }

std::optional<std::filesystem::path> joinInside(const std::filesystem::path& folder,
                                                std::string_view name) {
  const std::filesystem::path relative(name);
  // An absolute name must be refused here, because operator/ would drop the folder and answer the
  // name alone.
  if (name.empty() || relative.is_absolute() || relative.has_root_name()) return std::nullopt;
  // Depth counts the folders entered so far. "a/../b" normalises to "b" and passes; "a/../../b"
  // normalises to "../b", takes depth to -1 and is refused.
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

bool isResourceFile(std::string_view name) {
  const auto path = resourcePath(name);
  std::error_code error;
  return path && std::filesystem::is_regular_file(*path, error);
}

Result<> makePrivateFolder(const std::filesystem::path& folder) {
  if (folder.empty()) return Error{"files: no folder given"};
  std::filesystem::path built;
  // Goes down from the top, so for /a/b it looks at /, /a and /a/b in turn and each parent exists
  // before its child is made. stat() follows links, so a link to a folder counts as one.
  for (const auto& part : folder) {
    built /= part;
    struct stat status {};
    if (::stat(built.c_str(), &status) == 0) {
      if (S_ISDIR(status.st_mode)) continue;
      return Error{fmt::format("files: {} is not a folder", built.string())};
    }
    // EEXIST is let through because another process may have made the folder since the stat().
    if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) {
      return Error{fmt::format("files: cannot create folder {}: {}", built.string(),
                               std::strerror(errno))};
    }
  }
  return {};
}

void setDocumentsFolder(std::filesystem::path folder) { documentsOverride() = std::move(folder); }

Result<std::filesystem::path> documentsFolder() {
  if (!documentsOverride().empty()) return privateFolder(documentsOverride());
  return privateFolder(baseFolder("XDG_DATA_HOME", ".local/share"));
}

Result<std::filesystem::path> documentsFolderPath() {
  if (!documentsOverride().empty()) return documentsOverride();
  return baseFolder("XDG_DATA_HOME", ".local/share");
}

Result<std::filesystem::path> temporaryFolder() {
  auto cache = baseFolder("XDG_CACHE_HOME", ".cache");
  if (!cache) return cache;
  return privateFolder(*cache / "tmp");
}

Result<std::filesystem::path> configFolder() { return baseFolder("XDG_CONFIG_HOME", ".config"); }

Result<std::vector<std::string>> listFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::vector<std::string> names;
  // increment(error) replaces ++, which would throw. A failure ends the loop, and the check after
  // it tells that from a normal end.
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    names.push_back(entry->path().filename().string());
  }
  if (error) return Error{fmt::format("files: cannot list {}: {}", folder.string(), error.message())};
  // The order of a directory_iterator is unspecified, so sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace engine::files
