/*
 * Checks how level JSON is expanded: "$use" pulls in a named fragment, the object's own keys are
 * merged over it, and a string such as "$NAME" becomes a constant. Fragment tables are filled
 * first, then each tree is expanded against them together with a function that looks up constants.
 * A failure comes back as text that tells the file, the place in it and the cause. Limits on depth
 * and size keep small inputs from growing without end, and changed table files have to be read
 * again.
 */
#include "engine/json/expansion.hpp"

#include "support/tempFolder.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>

namespace {

// Adding this table succeeds although it holds loops, an unknown constant and a list that cannot
// serve as a fragment: such faults count only once a level uses the entry. "orbTile" builds on
// "squareTile", which makes it the case of a fragment using a fragment.
constexpr const char* TILES = R"({
  "squareTile": {"w": 32, "h": 32, "shape": {"kind": "box", "radius": 1}, "points": [1, 2, 3]},
  "orbTile": {"$use": "squareTile", "glow": true, "bounce": "$BLOCK_BOUNCINESS"},
  "brokenTile": {"$use": "squareTile", "bounce": "$NO_SUCH_CONSTANT"},
  "loopA": {"$use": "loopB"},
  "loopB": {"$use": "loopA"},
  "selfish": {"$use": "selfish"},
  "aList": [1, 2]
})";
// The dotted name "world1.furniture.A.footer1" walks down these nested objects one key at a time.
constexpr const char* FURNITURE = R"({"world1": {"furniture": {"A": {"footer1": {"image": "f.png", "x": 4}}}}})";

struct Case {
  const char* name;
  const char* level;
  const char* expected;                        // the expanded tree, or nullptr for an error
  std::initializer_list<const char*> inError;  // parts the error message must name
};

// In the first case "w" stays 32 from the fragment, "h" becomes 16, "shape" keeps its "kind" while
// "radius" turns into 2, and "points" is replaced as a whole by [9]. A null member of an object is
// dropped, yet a null in a list stays, as in "map": removing it would shift the entries behind it.
const Case CASES[] = {
    {"own keys over the fragment, objects merged, lists replaced",
     R"({"$use": "squareTile", "h": 16, "shape": {"radius": 2}, "points": [9]})",
     R"({"w": 32, "h": 16, "shape": {"kind": "box", "radius": 2}, "points": [9]})", {}},
    {"a null override keeps the fragment's value, null members vanish",
     R"({"$use": "squareTile", "w": null, "extra": null})",
     R"({"w": 32, "h": 32, "shape": {"kind": "box", "radius": 1}, "points": [1, 2, 3]})", {}},
    {"fragments nested in lists, using fragments, with constants",
     R"({"tileConfig": [{"$use": "squareTile", "w": 8}, {"$use": "orbTile"}], "map": [null, 1]})",
     R"({"tileConfig": [{"w": 8, "h": 32, "shape": {"kind": "box", "radius": 1}, "points": [1, 2, 3]},
                        {"w": 32, "h": 32, "shape": {"kind": "box", "radius": 1}, "points": [1, 2, 3],
                         "glow": true, "bounce": 0.4}],
         "map": [null, 1]})", {}},
    {"a dotted name from the second source",
     R"({"drawables": [{"$use": "world1.furniture.A.footer1", "x": 5}]})",
     R"({"drawables": [{"image": "f.png", "x": 5}]})", {}},
    {"only whole identifier strings are constants",
     R"({"a": "$BLOCK_BOUNCINESS", "b": "$", "c": "$5", "d": "cost $BLOCK_BOUNCINESS", "e": "$A-B"})",
     R"({"a": 0.4, "b": "$", "c": "$5", "d": "cost $BLOCK_BOUNCINESS", "e": "$A-B"})", {}},
    {"unknown fragment", R"({"tileConfig": [{"$use": "squareTile"}, {"$use": "nothing"}]})",
     nullptr, {"level.json", "tileConfig[1]", "unknown fragment 'nothing'"}},
    {"unknown constant", R"({"blocks": {"wood": {"bounce": "$MISSING"}}})", nullptr,
     {"level.json", "blocks.wood.bounce", "unknown constant 'MISSING'"}},
    {"unknown constant inside a fragment", R"({"t": {"$use": "brokenTile"}})", nullptr,
     {"level.json", "t -> ", "tiles.json:brokenTile.bounce", "NO_SUCH_CONSTANT"}},
    {"a cycle", R"({"t": [{"$use": "loopA"}]})", nullptr, {"level.json", "t[0]", "loopA -> loopB -> loopA"}},
    {"a fragment using itself", R"({"$use": "selfish"})", nullptr, {"level.json", "selfish -> selfish"}},
    {"a fragment that is not an object", R"({"t": {"$use": "aList"}})", nullptr,
     {"level.json", "'aList' is not an object"}},
    {"$use without a name", R"({"t": {"$use": 3}})", nullptr, {"level.json", "t:", "$use needs"}},
    {"malformed JSON", "{\n  \"a\": 1,\n  \"b\": secret-value\n}", nullptr,
     {"level.json", "malformed JSON", "line 3"}},
};

TEST(jsonExpansion, fragmentsConstantsAndTheirErrors) {
  testing_support::TempFolder temp;
  engine::json::Fragments fragments;
  ASSERT_TRUE(fragments.addFile(temp.write("tiles.json", TILES)));
  ASSERT_TRUE(fragments.addFile(temp.write("world1/furniture.json", FURNITURE)));
  // std::less<> lets find take the string_view directly, without building a std::string for each
  // lookup.
  const std::map<std::string, nlohmann::json, std::less<>> constants = {{"BLOCK_BOUNCINESS", 0.4}};
  const engine::json::ConstantResolver resolve =
      [&](std::string_view name) -> std::optional<nlohmann::json> {
    const auto found = constants.find(name);
    if (found == constants.end()) return std::nullopt;
    return found->second;
  };

  for (const auto& c : CASES) {
    SCOPED_TRACE(c.name);
    const auto result = engine::json::loadExpanded(temp.write("level.json", c.level), fragments, resolve);
    if (c.expected) {
      ASSERT_TRUE(result) << result.error();
      // Compares parsed values rather than text, so spacing and the order of keys do not matter.
      EXPECT_EQ(*result, nlohmann::json::parse(c.expected));
      continue;
    }
    ASSERT_FALSE(result) << result->dump();
    for (const char* part : c.inError) {
      EXPECT_NE(result.error().find(part), std::string::npos) << result.error() << "\nlacks: " << part;
    }
    // The malformed case holds "secret-value" on its third line; the message may give that line's
    // number but not its text.
    EXPECT_EQ(result.error().find("secret"), std::string::npos) << result.error();
  }
}

// Fragments that each use the one before twice: a small file that would expand to 2^depth copies.
engine::json::Fragments doublingFragments(int depth) {
  // In an nlohmann initializer list, pairs that each start with a string become the members of an
  // object. The doubled braces matter: with a single pair, "leaf" and "x" would make an array of
  // two strings.
  nlohmann::json table = {{"f0", {{"leaf", "x"}}}};
  for (int i = 1; i <= depth; ++i) {
    const std::string before = "f" + std::to_string(i - 1);
    // f1 holds f0 twice and f2 holds f1 twice, so f2 expands to 4 leaves, though the table gains
    // just one small entry per step.
    table["f" + std::to_string(i)] = {{"a", {{"$use", before}}}, {"b", {{"$use", before}}}};
  }
  engine::json::Fragments fragments;
  fragments.add("doubling.json", std::move(table));
  return fragments;
}

// Fragments that each hold the one before a level further in.
engine::json::Fragments chainFragments(int length) {
  nlohmann::json table = {{"f0", {{"leaf", 1}}}};
  for (int i = 1; i <= length; ++i) {
    // Each entry is shallow as written, and depth appears only in expansion: f2 becomes {"in":
    // {"in": {"leaf": 1}}}. A depth check on the table alone would therefore not see it.
    table["f" + std::to_string(i)] = {{"in", {{"$use", "f" + std::to_string(i - 1)}}}};
  }
  engine::json::Fragments fragments;
  fragments.add("chain.json", std::move(table));
  return fragments;
}

// Returns objects nested under "k": a depth of 2 gives {"k": {"k": {}}}, and 0 gives a plain {}.
nlohmann::json nestedObjects(int depth) {
  nlohmann::json root = nlohmann::json::object();
  nlohmann::json* node = &root;
  // Walks down by pointer instead of recursing, so building 20000 levels takes no stack. The
  // pointer stays valid because the object it leaves behind is not touched again.
  for (int i = 0; i < depth; ++i) node = &((*node)["k"] = nlohmann::json::object());
  return root;
}

TEST(jsonExpansion, treesTooDeepOrTooLargeAreRefused) {
  struct Case {
    const char* name;
    nlohmann::json tree;
    engine::json::Fragments fragments;
    const char* why;
  };
  // Sixty doublings would make 2^60 leaves, more than any memory holds, so the first case can end
  // only if expansion stops at its limit while it runs instead of counting the finished tree.
  const Case cases[] = {
      {"fragments doubling 60 times", {{"$use", "f60"}}, doublingFragments(60), "expands to more than"},
      {"a tree 20000 deep", nestedObjects(20000), {}, "nested deeper than"},
      {"300 fragments, each one level into the next", {{"$use", "f300"}}, chainFragments(300),
       "nested deeper than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // "level.json" is only the name to use in messages, since the tree is already in memory. The
    // empty resolver will do because none of these trees holds a constant.
    const auto result = engine::json::expand(c.tree, "level.json", c.fragments, {});
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().find("level.json"), std::string::npos) << result.error();
    EXPECT_NE(result.error().find(c.why), std::string::npos) << result.error();
  }
  // Well inside the bounds: 2^10 copies and 100 levels.
  const auto doubled = engine::json::expand({{"$use", "f10"}}, "level.json", doublingFragments(10), {});
  ASSERT_TRUE(doubled) << doubled.error();
  // flatten gives one entry per leaf, so 2^10 = 1024 shows that every copy was expanded and none
  // was shared or dropped.
  EXPECT_EQ(doubled->flatten().size(), 1024u);
  EXPECT_TRUE(engine::json::expand(nestedObjects(100), "level.json", {}, {}));
}

TEST(jsonExpansion, aMissingFileIsAnErrorNamingIt) {
  // The file itself cannot be opened, so empty fragments and an empty resolver suffice.
  const auto result = engine::json::loadExpanded("/nonexistent/level.json", {}, {});
  ASSERT_FALSE(result);
  EXPECT_NE(result.error().find("/nonexistent/level.json"), std::string::npos) << result.error();
}

}  // namespace

namespace {

// Table files are parsed once for the process: a table rewritten since must be read afresh, and
// a broken one refused at every add.
TEST(jsonExpansion, aTableFileIsReadAgainOnceItChanges) {
  testing_support::TempFolder temp;
  struct Step {
    const char* text;
    std::optional<int> tile;  // the "w" of "tile", or nothing when the file is refused
  };
  // Step 2 repeats an unchanged text and must give the same value. Steps 4 and 5 write the same
  // broken text twice, so the refusal must hold the second time too, and the last step shows that
  // a file recovers once it is mended.
  const Step steps[] = {
      {R"({"tile": {"w": 1}})", 1},
      {R"({"tile": {"w": 1}})", 1},
      {R"({"tile": {"w": 22}})", 22},
      {R"({"tile": {"w": )", std::nullopt},
      {R"({"tile": {"w": )", std::nullopt},
      {R"({"tile": {"w": 333}})", 333},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.text);
    // A new table for each step, so no value can linger in it from the step before; anything
    // carried over would have to come from the process-wide parse.
    engine::json::Fragments fragments;
    const auto added = fragments.addFile(temp.write("tiles.json", step.text));
    ASSERT_EQ(static_cast<bool>(added), step.tile.has_value());
    if (!step.tile) continue;
    // The dotted name reaches past the fragment "tile" to the number inside it.
    const auto found = fragments.find("tile.w");
    ASSERT_TRUE(found);
    EXPECT_EQ(*found->value, *step.tile);
  }
}

}  // namespace
