// The sprite factories of the running game: at most one per sheet module name, built on first
// request and kept until released by name. One veto hook may keep a sheet across a release
// (the level loader keeps the next level's sheets). Sprites on screen keep their own pixels,
// so a release never takes pixels from a live sprite.
#pragma once

#include "engine/events/dispatcher.hpp"
#include "engine/sprite/spriteFactory.hpp"

#include <cstddef>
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

  // A name without a loadable sheet is a fault of the data, which never ends the program: one log
  // line, a blank factory whose sprites show nothing, and one more missed sheet.
  engine::SpriteFactory& getSpriteFact(std::string_view sheetName);
  // The same, but null (the sheet module logged why) when the sheet cannot be loaded.
  engine::SpriteFactory* findSpriteFact(std::string_view sheetName);
  // Nothing for a name not cached; the hook, when installed, may answer false to keep it.
  void disposeSpriteFact(std::string_view sheetName);
  void addDisposeHandler(DisposeHandler handler) { disposeHandler = std::move(handler); }
  void clearDisposeHandler() { disposeHandler = nullptr; }

  bool isCached(std::string_view sheetName) const { return sprites.contains(sheetName); }
  // How many times getSpriteFact had no sheet to give; a level built meanwhile is refused.
  std::size_t missedSheets() const { return misses; }

 private:
  engine::EventDispatcher& runtime;
  std::map<std::string, std::unique_ptr<engine::SpriteFactory>, std::less<>> sprites;
  DisposeHandler disposeHandler;
  std::unique_ptr<engine::SpriteFactory> blank;
  std::size_t misses = 0;
};

}  // namespace game
