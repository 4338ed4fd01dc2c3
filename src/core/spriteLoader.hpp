// The sprite factories of the running game: at most one per sheet module name, built on first
// request and kept until released by name. One veto hook may keep a sheet across a release
// (the level loader keeps the next level's sheets). Sprites on screen keep their own pixels,
// so a release never takes pixels from a live sprite.
#pragma once

#include "engine/events/dispatcher.hpp"
#include "engine/sprite/spriteFactory.hpp"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace game {

class SpriteLoader {
 public:
  using DisposeHandler = std::function<bool(std::string_view sheetName)>;

  explicit SpriteLoader(engine::EventDispatcher& runtime) : runtime(runtime) {}

  // A name without a sheet module is a fault of the game's data: the program ends.
  engine::SpriteFactory& getSpriteFact(std::string_view sheetName);
  // The same, but null (the sheet module logged why) when the sheet cannot be loaded.
  engine::SpriteFactory* findSpriteFact(std::string_view sheetName);
  // Nothing for a name not cached; the hook, when installed, may answer false to keep it.
  void disposeSpriteFact(std::string_view sheetName);
  void addDisposeHandler(DisposeHandler handler) { disposeHandler = std::move(handler); }
  void clearDisposeHandler() { disposeHandler = nullptr; }

  bool isCached(std::string_view sheetName) const { return sprites.contains(sheetName); }

 private:
  engine::EventDispatcher& runtime;
  std::map<std::string, std::unique_ptr<engine::SpriteFactory>, std::less<>> sprites;
  DisposeHandler disposeHandler;
};

}  // namespace game
