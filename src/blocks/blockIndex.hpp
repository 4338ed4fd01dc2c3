// Which level object a display object draws: the ball reads the kind of the body it touches,
// the drag handler whether a touched body may be overlapped. Objects enter when they attach
// their display object and leave when they are destroyed.
#pragma once

#include "engine/core/owner.hpp"

#include <cstdint>
#include <functional>
#include <unordered_map>

namespace engine {
class DisplayObject;
}

namespace game {

class BlockObject;

class BlockIndex {
 public:
  void add(const engine::DisplayObject& view, BlockObject& block);
  void remove(const engine::DisplayObject& view);
  // Null for an object no level object drew, or one whose display object is gone.
  BlockObject* find(const engine::DisplayObject* view) const;

 private:
  struct Key {
    std::size_t operator()(engine::OwnerId id) const {
      return std::hash<std::uint64_t>{}((std::uint64_t{id.generation} << 32) | id.index);
    }
  };
  std::unordered_map<engine::OwnerId, BlockObject*, Key> blocks;
};

}  // namespace game
