/*
 * Looks up a sheet's factory in the cache, builds it on a miss and announces each new one with a
 * resourceLoaded event.
 */
#include "core/spriteLoader.hpp"

#include "engine/core/log.hpp"


namespace game {

engine::SpriteFactory& SpriteLoader::getSpriteFact(std::string_view sheetName) {
  if (auto* factory = findSpriteFact(sheetName)) return *factory;
  engine::log::error("newFactory returned nil, wrong spritename ? {}", sheetName);
  ++misses;
  // One blank factory serves all failed names and stays out of the cache, so a later request tries
  // the sheet again.
  if (!blank) blank = engine::SpriteFactory::blank();
  return *blank;
}

engine::SpriteFactory* SpriteLoader::findSpriteFact(std::string_view sheetName) {
  if (const auto cached = sprites.find(sheetName); cached != sprites.end()) return cached->second.get();
  auto factory = engine::SpriteFactory::create(std::string(sheetName));
  if (!factory) return nullptr;
  // Stored before the event goes out, so a listener asking for the same sheet finds it cached.
  auto& stored = *sprites.emplace(std::string(sheetName), std::move(factory)).first->second;
  engine::Event event("resourceLoaded");
  event.set("type", "sprite").set("id", std::string(sheetName));
  runtime.dispatch(event);
  return &stored;
}

void SpriteLoader::disposeSpriteFact(std::string_view sheetName) {
  const auto cached = sprites.find(sheetName);
  if (cached == sprites.end()) return;
  if (disposeHandler && !disposeHandler(sheetName)) return;
  // This destroys the factory, so references handed out earlier for this name end here.
  sprites.erase(cached);
}

}  // namespace game
