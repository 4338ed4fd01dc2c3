/*
 * Reads write time and size through the error_code overloads, so a failed lookup gives nullopt and
 * not an exception.
 */
#include "engine/files/fileStamp.hpp"

namespace engine::files {

std::optional<FileStamp> fileStamp(const std::filesystem::path& file) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(file, error);
  if (error) return std::nullopt;
  const auto size = std::filesystem::file_size(file, error);
  if (error) return std::nullopt;
  return FileStamp{written, size};
}

}  // namespace engine::files
