// A sheet descriptor module by name: "sprites.ball" is res/sprites/ball.json with its atlas
// res/sprites/ball.png. load() builds the sheet once and answers it until destroy(); after
// destroy() the next load() builds a new sheet, whose files are parsed again only when they
// changed (sheetCache.hpp). Groups holding the sheet keep it alive.
#pragma once

#include "engine/sprite/spriteSheet.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The module's resource name with "." turned into "/" and the extension added
// ("sprites.ball", ".png" → "sprites/ball.png"); nullopt for a name that is no module name.
std::optional<std::string> sheetResourceName(std::string_view module, std::string_view extension);

class SheetModule {
 public:
  explicit SheetModule(std::string moduleName) : moduleName(std::move(moduleName)) {}

  const std::string& name() const { return moduleName; }
  bool isLoaded() const { return sheet != nullptr; }

  // Null, after one log line naming the file, when the descriptor or its atlas is missing or bad.
  std::shared_ptr<const SpriteSheet> load();
  void destroy() { sheet.reset(); }

 private:
  std::string moduleName;
  std::shared_ptr<const SpriteSheet> sheet;
};

}  // namespace engine
