// The object kinds by the name a configuration's `logicFile` gives ("blocks.pickable",
// "triggerables.character"). Each subsystem lists its kinds in one function; a name is
// registered once (a second registration of it is a fault of the game and asserts).
#pragma once

#include "core/tools.hpp"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Group;
}

namespace game {

class BlockObject;
class Context;

class KindRegistry {
 public:
  // Builds the object into the group (or where the kind puts it) from its configuration.
  using Factory = std::function<std::unique_ptr<BlockObject>(Context&, const nlohmann::json&, engine::Group*)>;

  // T is built from (Context&, const json& configuration, engine::Group* parent).
  template <class T>
  void add(std::string logicFile) {
    addFactory(std::move(logicFile), [](Context& context, const nlohmann::json& configuration,
                                        engine::Group* parent) -> std::unique_ptr<BlockObject> {
      return std::make_unique<T>(context, configuration, parent);
    });
  }
  void addFactory(std::string logicFile, Factory factory);

  // What a kind refuses in its configuration, found when a level is read: the key and the
  // problem, or nothing for a configuration it can build.
  struct Refusal {
    std::string key;
    std::string problem;
  };
  using ConfigurationCheck = std::function<std::optional<Refusal>(const nlohmann::json&)>;
  // Over the configurations that stand on cells, as (configuration number, configuration).
  using PlacedTiles = std::vector<std::pair<int, const nlohmann::json*>>;
  struct PlacementRefusal {
    int tileId;
    Refusal refusal;
  };
  using PlacementCheck = std::function<std::optional<PlacementRefusal>(const PlacedTiles&)>;
  void addCheck(std::string logicFile, ConfigurationCheck check);
  void addPlacementCheck(PlacementCheck check);
  std::optional<Refusal> check(std::string_view logicFile, const nlohmann::json& configuration) const;
  std::optional<PlacementRefusal> checkPlacement(const PlacedTiles& tiles) const;

  bool has(std::string_view logicFile) const { return factories.contains(logicFile); }
  // Null for a name no kind has.
  const Factory* find(std::string_view logicFile) const;

 private:
  std::map<std::string, Factory, std::less<>> factories;
  std::map<std::string, ConfigurationCheck, std::less<>> checks;
  std::vector<PlacementCheck> placementChecks;
};

// The kinds of the blocks subsystem.
void registerBlockKinds(KindRegistry& registry);

}  // namespace game
