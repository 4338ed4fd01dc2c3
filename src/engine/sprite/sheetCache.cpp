#include "engine/sprite/sheetCache.hpp"

#include <optional>
#include <string>
#include <unordered_map>

namespace engine {
namespace {

// What tells that a file changed: its time and its size.
struct Stamp {
  std::filesystem::file_time_type written;
  std::uintmax_t size = 0;
  bool operator==(const Stamp&) const = default;
};

std::optional<Stamp> stampOf(const std::filesystem::path& file) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(file, error);
  if (error) return std::nullopt;
  const auto size = std::filesystem::file_size(file, error);
  if (error) return std::nullopt;
  return Stamp{written, size};
}

struct Entry {
  std::filesystem::path atlas;
  Stamp descriptorStamp, atlasStamp;
  SpriteSheet sheet;
};

}  // namespace

SpriteSheet cachedSheet(const SheetFiles& files, const std::function<SpriteSheet()>& read) {
  static std::unordered_map<std::string, Entry> entries;
  const auto descriptorStamp = stampOf(files.descriptor);
  const auto atlasStamp = stampOf(files.atlas);
  // A file that cannot be looked at is left to `read` to report.
  if (!descriptorStamp || !atlasStamp) return read();
  const auto found = entries.find(files.descriptor.native());
  if (found != entries.end() && found->second.atlas == files.atlas &&
      found->second.descriptorStamp == *descriptorStamp && found->second.atlasStamp == *atlasStamp) {
    return found->second.sheet;
  }
  SpriteSheet sheet = read();
  entries.insert_or_assign(files.descriptor.native(), Entry{files.atlas, *descriptorStamp, *atlasStamp, sheet});
  return sheet;
}

}  // namespace engine
