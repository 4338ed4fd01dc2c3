/*
 * Builds a SpriteSheet from descriptor JSON and throws SheetError at the first value that does not
 * hold. Fields wraps each JSON object and links to its parent, so an error can spell out the path
 * to the object. parseSheetDescriptor reads the sets, which append their frames to one sheet-wide
 * list, then checks the frame ranges and reads the optional shapes. checkAtlasRects is a separate
 * step because it needs the atlas size, which the descriptor parser does not receive.
 */
#include "engine/sprite/sheetDescriptor.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <set>

namespace engine {
namespace {

using nlohmann::json;

// Reads fields of one JSON object; errors say which file and which object. The words that
// name the object are put together only when a check fails.
class Fields {
 public:
  Fields(const json& object, const std::string& file) : object(object), file(file) { checkObject(); }

  [[noreturn]] void fail(std::string_view what) const {
    throw SheetError(fmt::format("{}: {} {}", file, where(), what));
  }

  const json& require(const char* key) const {
    const auto it = object.find(key);
    // A null value counts as missing here.
    if (it == object.end() || it->is_null()) fail(fmt::format("has no '{}'", key));
    return *it;
  }

  int integer(const char* key, int minimum) const {
    const json& value = require(key);
    // A value that is not a number becomes NaN, which equals nothing, not even its own floor, so
    // the test below rejects it along with fractions. 3.0 passes as 3, and 2.5 fails.
    const double number = value.is_number() ? value.get<double>() : std::nan("");
    if (!(number == std::floor(number)) || number < minimum || number > 1e9)
      fail(fmt::format("'{}' must be a whole number of at least {}", key, minimum));
    // The limit of 1e9 makes this cast fit, and the sum of two such values, at most 2e9, still
    // fits a 32-bit int. The rectangle checks below add without widening because of that.
    return static_cast<int>(number);
  }

  float numberOr(const char* key, float fallback) const {
    // Only an absent key gives the fallback; a key present with null or another type is an error.
    if (!object.contains(key)) return fallback;
    const json& value = object.at(key);
    if (!value.is_number()) fail(fmt::format("'{}' must be a number", key));
    return value.get<float>();
  }

  bool flagOr(const char* key, bool fallback) const {
    if (!object.contains(key)) return fallback;
    const json& value = object.at(key);
    if (!value.is_boolean()) fail(fmt::format("'{}' must be true or false", key));
    return value.get<bool>();
  }

  std::string text(const char* key) const {
    const json& value = require(key);
    if (!value.is_string() || value.get_ref<const std::string&>().empty())
      fail(fmt::format("'{}' must be a non-empty text", key));
    return value.get<std::string>();
  }

  bool contains(const char* key) const { return object.contains(key); }

  // The key may be absent, but when present its text must not be empty.
  std::string textOr(const char* key) const { return object.contains(key) ? text(key) : ""; }

  const json& list(const char* key) const {
    const json& value = require(key);
    if (!value.is_array()) fail(fmt::format("'{}' must be a list", key));
    return value;
  }

  // The child and the item refer to this object, which must outlive them.
  Fields child(const char* key) const { return Fields(require(key), *this, key, {}, 0); }
  // Item `index` of `list` ("frame 3"); a `named` kind reads "'idle' shape 3".
  Fields item(const json& list, std::size_t index, std::string_view kind,
              std::string_view named = {}) const {
    // Adding 1 makes messages count from 1 and keeps number away from 0, which marks a child.
    // index must lie within list, as the lookup is unchecked.
    return Fields(list[index], *this, kind, named, index + 1);
  }

  FrameSize size(const char* key) const {
    const Fields f = child(key);
    return {f.integer("width", 1), f.integer("height", 1)};
  }

  FrameRect rect(const char* key, int minimumSize) const {
    // f refers to this object and is used up before the method returns.
    const Fields f = child(key);
    return {f.integer("x", 0), f.integer("y", 0), f.integer("width", minimumSize),
            f.integer("height", minimumSize)};
  }

 private:
  // A child object when `number` is 0 (`label` is its key), else an item of a list.
  Fields(const json& object, const Fields& parent, std::string_view label, std::string_view named,
         std::size_t number)
      : object(object), file(parent.file), parent(&parent), label(label), named(named), number(number) {
    // Runs after all members are set, because a failure calls where, which reads them.
    checkObject();
  }

  void checkObject() const {
    if (!object.is_object()) fail("is not an object");
  }

  std::string where() const {
    // Builds the path from the top down through the parents, as in "descriptor set 2 frame 3
    // 'textureRect'". A shape reads "descriptor 'shapes' 'idle' shape 3".
    if (!parent) return "descriptor";
    if (number == 0) return fmt::format("{} '{}'", parent->where(), label);
    if (named.empty()) return fmt::format("{} {} {}", parent->where(), label, number);
    return fmt::format("{} '{}' {} {}", parent->where(), named, label, number);
  }

  // The references, the parent pointer and the two views own nothing; the JSON, the file name and
  // the label texts must live as long as this object.
  const json& object;
  const std::string& file;
  const Fields* parent = nullptr;
  std::string_view label;
  std::string_view named;
  std::size_t number = 0;
};

SpriteFrame parseFrame(const Fields& f) {
  SpriteFrame frame;
  frame.name = f.textOr("name");
  const Fields color = f.child("spriteColorRect");
  // Only the offset is read from spriteColorRect; the image's size comes from textureRect.
  frame.colorX = color.integer("x", 0);
  frame.colorY = color.integer("y", 0);
  frame.textureRect = f.rect("textureRect", 1);
  frame.sourceSize = f.size("spriteSourceSize");
  frame.trimmed = f.flagOr("spriteTrimmed", false);
  // An image 50 wide at x 10 fits a source 60 wide, since touching the edge is allowed.
  if (frame.colorX + frame.textureRect.width > frame.sourceSize.width ||
      frame.colorY + frame.textureRect.height > frame.sourceSize.height)
    f.fail("has an image that does not fit in its spriteSourceSize");
  return frame;
}

// Parses a set and appends its own frame records to the sheet-wide list. Answers whether the
// set is registered (its skip flag is false).
bool parseSet(const Fields& f, SpriteSheet& sheet, SpriteSet& set) {
  set.name = f.text("name");
  set.startFrame = f.integer("startFrame", 1);
  set.frameCount = f.integer("frameCount", 1);
  set.frameRate = f.integer("frameRate", 1);
  // Copied from the sheet, so the sheet's timeScale must be read before its sets.
  set.timeScale = sheet.timeScale;
  set.loop = f.integer("loop", 0);
  set.xReference = f.numberOr("xReference", 0);
  set.yReference = f.numberOr("yReference", 0);
  if (f.contains("spriteSourceSize")) set.sourceSize = f.size("spriteSourceSize");
  if (f.contains("unscaledSpriteRect")) set.unscaledSpriteRect = f.rect("unscaledSpriteRect", 0);
  const json& frames = f.list("frames");
  // Taken before the frames are appended: ownFirst counts from 0 in the sheet-wide list, whereas
  // startFrame counts from 1.
  set.ownFirst = static_cast<int>(sheet.frames.size());
  set.ownCount = static_cast<int>(frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) sheet.frames.push_back(parseFrame(f.item(frames, i, "frame")));
  // Decided after the frames are appended, so a skipped set still supplies frames and does not
  // shift the numbers other sets use.
  return !f.flagOr("skip", false);
}

std::vector<ShapeRecord> parseShapes(const Fields& owner, const json& list, const std::string& setName) {
  // Checked before any item is taken, since item indexes list as an array.
  if (!list.is_array()) owner.fail(fmt::format("'{}' must be a list", setName));
  std::vector<ShapeRecord> shapes;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Fields f = owner.item(list, i, "shape", setName);
    ShapeRecord shape{f.textOr("name"), {}};
    for (const json& poly : f.list("polys")) {
      if (!poly.is_array()) f.fail("has a poly that is not a list");
      // Each poly is a flat list of numbers kept in the order given.
      auto& points = shape.polys.emplace_back();
      for (const json& value : poly) {
        if (!value.is_number()) f.fail("has a poly coordinate that is not a number");
        points.push_back(value.get<float>());
      }
    }
    shapes.push_back(std::move(shape));
  }
  return shapes;
}

}  // namespace

SpriteSheet parseSheetDescriptor(const nlohmann::json& root, const std::string& file) {
  const Fields top(root, file);
  SpriteSheet sheet;
  sheet.timeScale = top.integer("timeScale", 1);
  const json& sets = top.list("sets");
  std::set<std::string, std::less<>> names;
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const Fields f = top.item(sets, i, "set");
    SpriteSet set;
    // A skipped set leaves before the name check, so its name may occur again.
    if (!parseSet(f, sheet, set)) continue;
    if (!names.insert(set.name).second) f.fail(fmt::format("repeats the set name '{}'", set.name));
    sheet.sets.push_back(std::move(set));
  }
  if (sheet.frames.empty()) top.fail("has no frames");
  // Waits until all sets are read, because a set may play frames that a later set supplies.
  for (std::size_t i = 0; i < sheet.sets.size(); ++i) {
    const SpriteSet& set = sheet.sets[i];
    // Start 3 with count 4 plays frames 3 to 6, so the sheet needs at least 6.
    const auto last = static_cast<std::size_t>(set.startFrame) + set.frameCount - 1;
    if (last > sheet.frames.size())
      top.fail(fmt::format("set '{}' plays frames {} to {} of only {}", set.name, set.startFrame,
                           last, sheet.frames.size()));
  }
  if (root.contains("shapes")) {
    // Making this child also proves that shapes is an object, so the loop below gets set names as
    // keys. They are not compared with the sets read above.
    const Fields shapes = top.child("shapes");
    for (const auto& [setName, list] : root.at("shapes").items())
      sheet.shapes.emplace(setName, parseShapes(shapes, list, setName));
  }
  return sheet;
}

void checkAtlasRects(const SpriteSheet& sheet, int atlasWidth, int atlasHeight,
                     const std::string& file) {
  for (std::size_t i = 0; i < sheet.frames.size(); ++i) {
    const FrameRect& r = sheet.frames[i].textureRect;
    // Only the right and bottom edges need a test, as parsing has refused negative x and y. A
    // rectangle at x 96 and 32 wide just fits an atlas 128 wide.
    if (r.x + r.width > atlasWidth || r.y + r.height > atlasHeight)
      throw SheetError(fmt::format("{}: frame {} ('{}') lies outside the {}x{} atlas '{}'", file,
                                   i + 1, sheet.frames[i].name, atlasWidth, atlasHeight,
                                   sheet.atlas));
  }
}

}  // namespace engine
