/*
 * Turns a sheet module name into a checked SpriteSheet. The name gives two resource names, one for
 * the JSON descriptor and one for the PNG atlas, which are then resolved to paths. The helpers
 * report a failure as a SheetError, which load() catches, logs and answers with null.
 */
#include "engine/sprite/sheetModule.hpp"

#include "engine/core/log.hpp"
#include "engine/display/pictureHeader.hpp"
#include "engine/files/folders.hpp"
#include "engine/json/jsonFile.hpp"
#include "engine/sprite/sheetCache.hpp"
#include "engine/sprite/sheetDescriptor.hpp"

namespace engine {
namespace {

std::filesystem::path pathOf(const std::string& resourceName) {
  const auto path = files::resourcePath(resourceName);
  if (!path) throw SheetError(fmt::format("{}: not a resource name", resourceName));
  return *path;
}

nlohmann::json readDescriptor(const std::filesystem::path& file) {
  auto root = json::loadFile(file);
  if (!root) throw SheetError(root.error());
  return std::move(*root);
}

FrameSize atlasSize(const std::filesystem::path& file, const std::string& resourceName) {
  const auto size = pictureFileSize(file);
  if (!size) throw SheetError(fmt::format("{}: cannot be read as a picture", resourceName));
  return {size->width, size->height};
}

}  // namespace

std::optional<std::string> sheetResourceName(std::string_view module, std::string_view extension) {
  std::string name;
  std::size_t segment = 0;
  for (const char c : module) {
    if (c == '/' || c == '\\') return std::nullopt;
    if (c == '.') {
      // An empty segment is refused, so "a..b" and ".a" both give nullopt.
      if (segment == 0) return std::nullopt;
      name += '/';
      segment = 0;
    } else {
      name += c;
      ++segment;
    }
  }
  // Refuses the empty name and a trailing dot: after "a." the count is back at 0.
  if (segment == 0) return std::nullopt;
  return name + std::string(extension);
}

std::shared_ptr<const SpriteSheet> SheetModule::load() {
  if (sheet) return sheet;
  const auto descriptor = sheetResourceName(moduleName, ".json");
  const auto atlas = sheetResourceName(moduleName, ".png");
  if (!descriptor || !atlas) {
    log::error("sprite sheet '{}': not a sheet module name", moduleName);
    return nullptr;
  }
  try {
    const SheetFiles files{pathOf(*descriptor), pathOf(*atlas)};
    // `sheet` is assigned only after every step has succeeded, so a SheetError leaves it null and
    // the next load() tries again.
    sheet = std::make_shared<SpriteSheet>(cachedSheet(files, [&] {
      SpriteSheet built = parseSheetDescriptor(readDescriptor(files.descriptor), *descriptor);
      built.module = moduleName;
      built.atlas = *atlas;
      // The descriptor alone cannot show whether its rectangles fit, so the picture's real size is
      // read for the check.
      const FrameSize size = atlasSize(files.atlas, *atlas);
      checkAtlasRects(built, size.width, size.height, *descriptor);
      return built;
    }));
  } catch (const SheetError& e) {
    log::error("sprite sheet '{}': {}", moduleName, e.what());
  }
  return sheet;
}

}  // namespace engine
