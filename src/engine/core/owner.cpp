#include "engine/core/owner.hpp"

#include <vector>

namespace engine {
namespace {

struct Slot {
  Owner* owner = nullptr;
  std::uint32_t generation = 1;
};

// One table for the process: the game runs on one thread.
struct OwnerTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays unused so that {0, 0} means "no owner"
  std::vector<std::uint32_t> freeSlots;
};

OwnerTable& table() {
  static OwnerTable instance;
  return instance;
}

}  // namespace

Owner::Owner() {
  auto& t = table();
  std::uint32_t index;
  if (!t.freeSlots.empty()) {
    index = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[index].owner = this;
  id = {index, t.slots[index].generation};
}

Owner::~Owner() {
  auto& t = table();
  auto& slot = t.slots[id.index];
  if (slot.owner == this) {
    slot.owner = nullptr;
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;
    t.freeSlots.push_back(id.index);
  }
}

void Owner::retire() {
  if (retired) return;
  retired = true;
  // The slot keeps pointing at us until destruction, but the generation moves on so that
  // every handle and registration sees the owner as gone from now on.
  auto& slot = table().slots[id.index];
  ++slot.generation;
  if (slot.generation == 0) slot.generation = 1;
}

bool Owner::isAlive(OwnerId id) { return id.isNone() || resolve(id) != nullptr; }

Owner* Owner::resolve(OwnerId id) {
  auto& t = table();
  if (id.isNone() || id.index >= t.slots.size()) return nullptr;
  const auto& slot = t.slots[id.index];
  return slot.generation == id.generation ? slot.owner : nullptr;
}

}  // namespace engine
