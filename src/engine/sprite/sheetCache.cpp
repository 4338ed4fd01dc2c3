/*
 * Keeps parsed sheets in a process-wide map keyed by descriptor path, and calls read only when no
 * entry matches the atlas path and both file stamps.
 */
#include "engine/sprite/sheetCache.hpp"

#include "engine/files/fileStamp.hpp"

#include <optional>
#include <string>
#include <unordered_map>

namespace engine {
namespace {

struct Entry {
  std::filesystem::path atlas;
  files::FileStamp descriptorStamp, atlasStamp;
  SpriteSheet sheet;
};

}  // namespace

SpriteSheet cachedSheet(const SheetFiles& paths, const std::function<SpriteSheet()>& read) {
  static std::unordered_map<std::string, Entry> entries;
  // Stamps are taken before reading: if a file changes during the read, the entry holds the older
  // stamp and the next call reads again.
  const auto descriptorStamp = files::fileStamp(paths.descriptor);
  const auto atlasStamp = files::fileStamp(paths.atlas);
  // A file that cannot be looked at is left to `read` to report.
  if (!descriptorStamp || !atlasStamp) return read();
  const auto found = entries.find(paths.descriptor.native());
  if (found != entries.end() && found->second.atlas == paths.atlas &&
      found->second.descriptorStamp == *descriptorStamp && found->second.atlasStamp == *atlasStamp) {
    return found->second.sheet;
  }
  SpriteSheet sheet = read();
  // Replaces a stale entry, or one made with another atlas.
  entries.insert_or_assign(paths.descriptor.native(), Entry{paths.atlas, *descriptorStamp, *atlasStamp, sheet});
  return sheet;
}

}  // namespace engine
