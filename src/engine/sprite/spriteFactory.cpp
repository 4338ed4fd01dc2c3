/*
 * Makes factories that own a loaded sheet and give a share of it to every group they create.
 */
#include "engine/sprite/spriteFactory.hpp"

namespace engine {

std::unique_ptr<SpriteFactory> SpriteFactory::create(std::string moduleName) {
  SheetModule module(std::move(moduleName));
  auto sheet = module.load();
  if (!sheet) return nullptr;
  // The constructor is private, out of reach of std::make_unique, hence the plain new.
  return std::unique_ptr<SpriteFactory>(new SpriteFactory(std::move(module), std::move(sheet)));
}

std::unique_ptr<SpriteFactory> SpriteFactory::blank() {
  return std::unique_ptr<SpriteFactory>(new SpriteFactory(SheetModule(""), std::make_shared<const SpriteSheet>()));
}

std::unique_ptr<SpriteGroup> SpriteFactory::newSpriteGroup() const {
  return std::make_unique<SpriteGroup>(loaded);
}

}  // namespace engine
