/*
 * Maps the owner id of a display object to its level object, as a raw pointer that the index does
 * not own.
 */
#include "blocks/blockIndex.hpp"

#include "engine/display/displayObject.hpp"

namespace game {

void BlockIndex::add(const engine::DisplayObject& view, BlockObject& block) {
  // Sweeps out displays that died without a remove(), so their entries do not pile up.
  std::erase_if(blocks, [](const auto& entry) { return !engine::Owner::isAlive(entry.first); });
  blocks[view.ownerId()] = &block;
}

void BlockIndex::remove(const engine::DisplayObject& view) { blocks.erase(view.ownerId()); }

BlockObject* BlockIndex::find(const engine::DisplayObject* view) const {
  if (!view || !engine::Owner::isAlive(view->ownerId())) return nullptr;
  const auto found = blocks.find(view->ownerId());
  return found == blocks.end() ? nullptr : found->second;
}

}  // namespace game
