/*
 * Turns the JSON form of a body into BodyElement values, or refuses it whole. parseBodyElements
 * runs parseElement on each entry, which starts from a default BodyElement and fills it through
 * the read functions. Those leave the default alone for an absent field, and log and return false
 * for a malformed one. The first failure ends the parse, so no partial list comes back.
 */
#include "engine/physics/bodyElementsJson.hpp"

#include "engine/core/log.hpp"

#include <nlohmann/json.hpp>

#include <limits>

namespace engine {
namespace {

using nlohmann::json;

// The caller must have checked that object is a JSON object, as parseElement does for the element
// and again for its filter.
const json* field(const json& object, std::string_view key) {
  const auto it = object.find(key);
  return it == object.end() || it->is_null() ? nullptr : &*it;
}

bool readNumber(const json& object, std::string_view key, float& out, std::string_view where) {
  const json* value = field(object, key);
  if (!value) return true;
  if (!value->is_number()) {
    log::error("{}: '{}' is not a number", where, key);
    return false;
  }
  out = value->get<float>();
  return true;
}

template <class Bits>
bool readBits(const json& object, std::string_view key, Bits& out, std::string_view where) {
  const json* value = field(object, key);
  if (!value) return true;
  // The bounds follow the target type: 0 to 65535 for categoryBits and maskBits, -32768 to 32767
  // for groupIndex, so -1 is refused as a mask and accepted as a group. 2.0 is refused too, since
  // nlohmann stores it as a float.
  if (!value->is_number_integer() || value->get<long long>() < std::numeric_limits<Bits>::min() ||
      value->get<long long>() > std::numeric_limits<Bits>::max()) {
    log::error("{}: filter '{}' is not a whole number in range", where, key);
    return false;
  }
  out = static_cast<Bits>(value->get<long long>());
  return true;
}

bool readShape(const json& element, std::vector<Point>& out, std::string_view where) {
  const json* shape = field(element, "shape");
  if (!shape) return true;
  if (!shape->is_array() || shape->size() % 2 != 0) {
    log::error("{}: 'shape' is not a list of x, y pairs", where);
    return false;
  }
  // [0, 0, 30, 0, 30, 30] becomes three points. An empty list passes and leaves the shape empty,
  // as if the key were absent.
  for (std::size_t i = 0; i < shape->size(); i += 2) {
    const json& x = (*shape)[i];
    const json& y = (*shape)[i + 1];
    if (!x.is_number() || !y.is_number()) {
      log::error("{}: 'shape' holds something that is not a number", where);
      return false;
    }
    out.push_back({x.get<float>(), y.get<float>()});
  }
  return true;
}

std::optional<BodyElement> parseElement(const json& element, std::string_view where) {
  if (!element.is_object()) {
    log::error("{}: a body element is not a table", where);
    return std::nullopt;
  }
  BodyElement parsed;
  bool ok = readShape(element, parsed.shape, where) &&
            readNumber(element, "radius", parsed.radius, where) &&
            readNumber(element, "bounce", parsed.bounce, where) &&
            readNumber(element, "friction", parsed.friction, where) &&
            readNumber(element, "density", parsed.density, where);
  if (!ok) return std::nullopt;
  if (const json* sensor = field(element, "isSensor")) {
    if (!sensor->is_boolean()) {
      log::error("{}: 'isSensor' is not true or false", where);
      return std::nullopt;
    }
    parsed.isSensor = sensor->get<bool>();
  }
  if (const json* filter = field(element, "filter")) {
    ok = filter->is_object() &&
         readBits(*filter, "categoryBits", parsed.filter.categoryBits, where) &&
         readBits(*filter, "maskBits", parsed.filter.maskBits, where) &&
         readBits(*filter, "groupIndex", parsed.filter.groupIndex, where);
    if (!filter->is_object()) log::error("{}: 'filter' is not a table", where);
  }
  if (!ok) return std::nullopt;
  return parsed;
}

}  // namespace

std::optional<std::vector<BodyElement>> parseBodyElements(const json& physicsOptions,
                                                          std::string_view where) {
  std::vector<BodyElement> elements;
  const bool isList = physicsOptions.is_array();
  // A single element is wrapped in a one-entry list so that both forms share the loop; a null
  // takes this path too and fails as not a table. An empty list yields an empty vector, not a
  // failure.
  for (const json& element : isList ? physicsOptions : json::array({physicsOptions})) {
    auto parsed = parseElement(element, where);
    if (!parsed) return std::nullopt;
    elements.push_back(std::move(*parsed));
  }
  return elements;
}

std::optional<BodyType> parseBodyType(std::string_view text) {
  if (text == "static") return BodyType::STATIC;
  if (text == "kinematic") return BodyType::KINEMATIC;
  if (text == "dynamic") return BodyType::DYNAMIC;
  return std::nullopt;
}

}  // namespace engine
