// One factory per sheet module: loads the module once and makes sprite groups of its sheet.
// Destroying the factory destroys the module (the sheet is forgotten); groups still on screen
// keep their shared sheet and its pixels until they go.
#pragma once

#include "engine/sprite/sheetModule.hpp"
#include "engine/sprite/spriteGroup.hpp"

#include <memory>
#include <string>

namespace engine {

class SpriteFactory {
 public:
  // Null when the sheet cannot be loaded (the module logged why).
  static std::unique_ptr<SpriteFactory> create(std::string moduleName);
  // A factory of a sheet without frames or sets: its sprites show nothing.
  static std::unique_ptr<SpriteFactory> blank();
  ~SpriteFactory() { module.destroy(); }
  SpriteFactory(const SpriteFactory&) = delete;
  SpriteFactory& operator=(const SpriteFactory&) = delete;

  const std::string& name() const { return module.name(); }
  const SpriteSheet& sheet() const { return *loaded; }
  std::unique_ptr<SpriteGroup> newSpriteGroup() const;

 private:
  SpriteFactory(SheetModule module, std::shared_ptr<const SpriteSheet> sheet)
      : module(std::move(module)), loaded(std::move(sheet)) {}

  SheetModule module;
  std::shared_ptr<const SpriteSheet> loaded;
};

}  // namespace engine
