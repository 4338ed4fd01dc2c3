// Expands shared fragments and named constants in a configuration tree:
// - {"$use": "name", ...own} is the fragment's object with the own keys merged over it: nested
//   objects merge key by key, anything else (lists included) in the object replaces the
//   fragment's. Fragments may use fragments; a cycle is an error.
// - a whole string "$NAME" (NAME a letter or '_' then letters, digits, '_') is the constant's value.
// - null counts as absent: object members that are null are dropped, so a null override keeps
//   the fragment's value. Lists keep their null entries.
// - the expanded tree nests at most MAX_EXPANDED_DEPTH deep and holds at most
//   MAX_EXPANDED_NODES values, so fragments that use each other many times over are refused
//   rather than filling the memory.
// Errors name the source, the key path (through every fragment used) and the unknown name.
#pragma once

#include "engine/core/result.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::json {

inline constexpr int MAX_EXPANDED_DEPTH = 128;
inline constexpr std::size_t MAX_EXPANDED_NODES = 100'000;

// Tables of named fragments, searched in the order added. A name is a key of the table or a
// dotted path into it ("world1.furniture.A.footer1").
class Fragments {
 public:
  struct Fragment {
    const nlohmann::json* value;
    std::string_view source;
  };

  void add(std::string sourceName, nlohmann::json table);
  // Loads the file as one more table.
  Result<> addFile(const std::filesystem::path& file);
  std::optional<Fragment> find(std::string_view name) const;

 private:
  struct Table {
    std::string source;
    std::shared_ptr<const nlohmann::json> table;  // shared with the cache of parsed files
  };
  std::vector<Table> tables;
};

// The value of a constant, or nullopt when there is no constant of that name. The value is used
// as given, not expanded again.
using ConstantResolver = std::function<std::optional<nlohmann::json>(std::string_view name)>;

Result<nlohmann::json> expand(const nlohmann::json& tree, std::string_view sourceName,
                              const Fragments& fragments, const ConstantResolver& constants);
// loadFile, then expand.
Result<nlohmann::json> loadExpanded(const std::filesystem::path& file, const Fragments& fragments,
                                    const ConstantResolver& constants);

}  // namespace engine::json
