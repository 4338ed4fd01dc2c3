// What tells that a file changed since it was last read: its time of writing and its size.
// Process-wide caches of parsed files keep one to know when to read the file again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace engine::files {

struct FileStamp {
  std::filesystem::file_time_type written;
  std::uintmax_t size = 0;
  bool operator==(const FileStamp&) const = default;
};

// Nothing for a file that cannot be looked at.
std::optional<FileStamp> fileStamp(const std::filesystem::path& file);

}  // namespace engine::files
