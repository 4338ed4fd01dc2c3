#include "blocks/kindRegistry.hpp"

#include <cassert>

namespace game {

void KindRegistry::addFactory(std::string logicFile, Factory factory) {
  [[maybe_unused]] const bool added = factories.emplace(std::move(logicFile), std::move(factory)).second;
  assert(added && "an object kind registered twice");
}

const KindRegistry::Factory* KindRegistry::find(std::string_view logicFile) const {
  const auto found = factories.find(logicFile);
  return found == factories.end() ? nullptr : &found->second;
}

}  // namespace game
