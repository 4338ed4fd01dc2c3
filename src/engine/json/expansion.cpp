/*
 * Builds a new tree from a configuration tree by replacing fragment uses and constants, leaving
 * the input unchanged. `expand` creates one Expander per call, which recurses through lists,
 * objects and fragments while counting nodes and depth and carrying the key path for messages. A
 * failure anywhere throws ExpansionFailure, and the public function turns it into an Error.
 * Fragments supplies the tables, and tables read from files are shared through a cache that lasts
 * as long as the process.
 */
#include "engine/json/expansion.hpp"

#include "engine/files/fileStamp.hpp"
#include "engine/json/jsonFile.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <unordered_map>

namespace engine::json {
namespace {

constexpr std::string_view USE_KEY = "$use";

// Unwinds a deep expansion to its entry point, which turns it into an Error.
struct ExpansionFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Gives the name without its '$' as a view into the node's string, so it must not outlive the
// node. "$GAP_2" gives "GAP_2", while "$", "$5" and "$a-b" are no constants and stay plain text.
std::optional<std::string_view> constantName(const nlohmann::json& node) {
  if (!node.is_string()) return std::nullopt;
  const auto& text = node.get_ref<const std::string&>();
  if (text.size() < 2 || text[0] != '$') return std::nullopt;
  const auto isWordChar = [](unsigned char c) { return std::isalnum(c) || c == '_'; };
  if (std::isdigit(static_cast<unsigned char>(text[1]))) return std::nullopt;
  if (!std::all_of(text.begin() + 1, text.end(), isWordChar)) return std::nullopt;
  return std::string_view(text).substr(1);
}

// Takes one key off the front per round: "world1.furniture.A" looks up "world1", then "furniture"
// inside it, then "A". A missing key, or a value on the way that is not an object, gives null.
const nlohmann::json* walk(const nlohmann::json& table, std::string_view dottedPath) {
  const nlohmann::json* node = &table;
  while (true) {
    if (!node->is_object()) return nullptr;
    const auto dot = dottedPath.find('.');
    const auto child = node->find(dottedPath.substr(0, dot));
    if (child == node->end()) return nullptr;
    node = &*child;
    if (dot == std::string_view::npos) return node;
    dottedPath.remove_prefix(dot + 1);
  }
}

// Own keys over the fragment's; objects merge key by key, everything else replaces.
void mergeOver(nlohmann::json& base, nlohmann::json&& own) {
  for (auto& [key, value] : own.items()) {
    auto existing = base.find(key);
    // {"a": {"x": 1, "y": 2}} with own {"a": {"y": 3}} becomes {"a": {"x": 1, "y": 3}}. The own
    // keys come from `members`, which has already dropped nulls, so a null cannot overwrite a
    // fragment's value here.
    if (existing != base.end() && existing->is_object() && value.is_object()) {
      mergeOver(*existing, std::move(value));
    } else {
      base[key] = std::move(value);
    }
  }
}

// Serves a single expansion: the counters and `inUse` are not reset after a failure, and the
// references must outlive it.
class Expander {
 public:
  Expander(std::string_view sourceName, const Fragments& fragments,
           const ConstantResolver& constants)
      : sourceName(sourceName), fragments(fragments), constants(constants) {}

  nlohmann::json expand(const nlohmann::json& node, const std::string& path) {
    // Counts every visit, fragments included each time they are used, so repeated use adds up.
    // {"a": 1, "b": [2, 3]} counts 5: the object, the 1, the list and its two numbers.
    if (++produced > MAX_EXPANDED_NODES) {
      fail(path, fmt::format("expands to more than {} values", MAX_EXPANDED_NODES));
    }
    // Entering a fragment is a level too, so a long chain of fragments meets the limit even if the
    // result is flat. This also bounds the recursion.
    const DepthStep step(depth);
    if (depth > MAX_EXPANDED_DEPTH) fail(path, fmt::format("nested deeper than {}", MAX_EXPANDED_DEPTH));
    if (node.is_array()) {
      nlohmann::json list = nlohmann::json::array();
      for (std::size_t i = 0; i < node.size(); ++i) {
        list.push_back(expand(node[i], fmt::format("{}[{}]", path, i)));
      }
      return list;
    }
    if (node.is_object()) return node.contains(USE_KEY) ? expandUse(node, path) : members(node, path);
    if (const auto name = constantName(node)) return constant(*name, path);
    return node;
  }

 private:
  nlohmann::json members(const nlohmann::json& object, const std::string& path) {
    nlohmann::json result = nlohmann::json::object();
    for (const auto& [key, value] : object.items()) {
      // The `$use` key is present only when `expandUse` passes the object's own keys; it must not
      // reach the result.
      if (key == USE_KEY || value.is_null()) continue;
      auto expanded = expand(value, path.empty() ? key : fmt::format("{}.{}", path, key));
      // A constant can itself resolve to null, which then counts as absent like a written null.
      if (!expanded.is_null()) result[key] = std::move(expanded);
    }
    return result;
  }

  nlohmann::json expandUse(const nlohmann::json& object, const std::string& path) {
    const auto& use = object.at(USE_KEY);
    if (!use.is_string()) fail(path, "$use needs the name of a fragment");
    const auto& name = use.get_ref<const std::string&>();
    const auto fragment = fragments.find(name);
    if (!fragment) fail(path, fmt::format("unknown fragment '{}'", name));
    // `inUse` holds only the fragments being expanded right now, so using one twice side by side
    // is fine. If a uses b and b uses a, the message reads "$use cycle a -> b -> a".
    if (std::find(inUse.begin(), inUse.end(), name) != inUse.end()) {
      fail(path, fmt::format("$use cycle {} -> {}", fmt::join(inUse, " -> "), name));
    }
    inUse.push_back(name);
    // Inside a fragment the path goes on in its own file: "tiles[0] -> tiles.json:orbTile.glow".
    const auto hop = fmt::format("{}{}{}:{}", path, path.empty() ? "" : " -> ", fragment->source,
                                 name);
    auto base = expand(*fragment->value, hop);
    // Popped before the own keys are expanded: they lie outside the fragment and may use it again
    // without being a cycle.
    inUse.pop_back();
    // Only an object can take the own keys, so a fragment that is a list or a number is refused
    // even when there are none to merge.
    if (!base.is_object()) fail(path, fmt::format("fragment '{}' is not an object", name));
    mergeOver(base, members(object, path));
    return base;
  }

  nlohmann::json constant(std::string_view name, const std::string& path) {
    // Without a resolver every constant is unknown.
    auto value = constants ? constants(name) : std::nullopt;
    if (!value) fail(path, fmt::format("unknown constant '{}'", name));
    return std::move(*value);
  }

  [[noreturn]] void fail(const std::string& path, std::string_view what) const {
    throw ExpansionFailure(
        fmt::format("{}: {}: {}", sourceName, path.empty() ? "(top)" : path, what));
  }

  // Counts one level of nesting while it lives.
  struct DepthStep {
    explicit DepthStep(int& counter) : depth(counter) { ++depth; }
    // Runs on every way out of `expand`, so siblings start from the same depth.
    ~DepthStep() { --depth; }
    DepthStep(const DepthStep&) = delete;
    DepthStep& operator=(const DepthStep&) = delete;
    int& depth;
  };

  std::string_view sourceName;
  const Fragments& fragments;
  const ConstantResolver& constants;
  std::vector<std::string> inUse;
  int depth = 0;
  std::size_t produced = 0;
};

}  // namespace

void Fragments::add(std::string sourceName, nlohmann::json table) {
  tables.push_back({std::move(sourceName), std::make_shared<const nlohmann::json>(std::move(table))});
}

// Every level load adds the same shared tables: a file's table is parsed once for the process,
// and again only once the file changes.
Result<> Fragments::addFile(const std::filesystem::path& file) {
  struct Parsed {
    files::FileStamp stamp;
    std::shared_ptr<const nlohmann::json> table;
  };
  static std::unordered_map<std::string, Parsed> parsed;
  // Taken before the file is read: if the file changes in between, the cached stamp is the older
  // one and the next call parses again. Without a stamp the table is neither looked up nor cached.
  const auto stamp = files::fileStamp(file);
  if (const auto found = parsed.find(file.native()); stamp && found != parsed.end() && found->second.stamp == *stamp) {
    tables.push_back({file.string(), found->second.table});
    return {};
  }
  auto table = loadFile(file);
  // A file that fails to load adds no table and leaves the cache as it was.
  if (!table) return Error{table.error()};
  auto shared = std::make_shared<const nlohmann::json>(std::move(*table));
  // Replaces an outdated entry; Fragments that already hold the old table keep it alive through
  // their own pointer.
  if (stamp) parsed.insert_or_assign(file.native(), Parsed{*stamp, shared});
  tables.push_back({file.string(), std::move(shared)});
  return {};
}

// The result points into `tables`, so use it before another table is added.
std::optional<Fragments::Fragment> Fragments::find(std::string_view name) const {
  for (const auto& [source, shared] : tables) {
    const nlohmann::json& table = *shared;
    if (!table.is_object()) continue;
    // The whole name is tried as a key first, so a key that contains dots can be found. An earlier
    // table wins even when its match is nested and a later table has the exact key.
    if (const auto exact = table.find(name); exact != table.end()) return Fragment{&*exact, source};
    if (const auto* nested = walk(table, name)) return Fragment{nested, source};
  }
  return std::nullopt;
}

Result<nlohmann::json> expand(const nlohmann::json& tree, std::string_view sourceName,
                              const Fragments& fragments, const ConstantResolver& constants) {
  try {
    return Expander(sourceName, fragments, constants).expand(tree, "");
  } catch (const ExpansionFailure& failure) {
    // Only expansion failures become an Error; other exceptions, such as running out of memory,
    // pass through.
    return Error{failure.what()};
  }
}

Result<nlohmann::json> loadExpanded(const std::filesystem::path& file, const Fragments& fragments,
                                    const ConstantResolver& constants) {
  const auto tree = loadFile(file);
  if (!tree) return Error{tree.error()};
  return expand(*tree, file.string(), fragments, constants);
}

}  // namespace engine::json
