#include "engine/physics/bodyElementsJson.hpp"

#include "engine/json/values.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <limits>

namespace engine {
namespace {

using Json = nlohmann::json;

template <class Bits>
Result<> readBits(const Json& filter, std::string_view key, Bits& out) {
  if (!json::has(filter, key)) return {};
  const auto value = json::getInt(filter, key, std::numeric_limits<std::int64_t>::max());
  if (value < std::numeric_limits<Bits>::min() || value > std::numeric_limits<Bits>::max()) {
    return Error{fmt::format("filter '{}' is not a whole number from {} to {}", key,
                             std::numeric_limits<Bits>::min(), std::numeric_limits<Bits>::max())};
  }
  out = static_cast<Bits>(value);
  return {};
}

Result<> readFilter(const Json& element, CollisionFilter& out) {
  const Json* filter = json::find(element, "filter");
  if (!filter) return {};
  if (!filter->is_object()) return Error{"'filter' is not a table"};
  if (auto r = readBits(*filter, "categoryBits", out.categoryBits); !r) return r;
  if (auto r = readBits(*filter, "maskBits", out.maskBits); !r) return r;
  return readBits(*filter, "groupIndex", out.groupIndex);
}

Result<> readShape(const Json& element, std::vector<Point>& out) {
  const Json* shape = json::find(element, "shape");
  if (!shape) return {};
  if (!shape->is_array() || shape->size() % 2 != 0) {
    return Error{"'shape' is not a list of x, y pairs"};
  }
  for (std::size_t i = 0; i < shape->size(); i += 2) {
    const Json& x = (*shape)[i];
    const Json& y = (*shape)[i + 1];
    if (!x.is_number() || !y.is_number()) return Error{"'shape' holds something not a number"};
    out.push_back({x.get<float>(), y.get<float>()});
  }
  return {};
}

Result<BodyElement> parseElement(const Json& element) {
  if (!element.is_object()) return Error{"a body element is not a table"};
  BodyElement parsed;
  if (auto r = readShape(element, parsed.shape); !r) return Error{r.error()};
  if (auto r = readFilter(element, parsed.filter); !r) return Error{r.error()};
  const auto number = [&](std::string_view key, float fallback) {
    return static_cast<float>(json::getNumber(element, key, fallback));
  };
  parsed.radius = number("radius", parsed.radius);
  parsed.bounce = number("bounce", parsed.bounce);
  parsed.friction = number("friction", parsed.friction);
  parsed.density = number("density", parsed.density);
  parsed.isSensor = json::getBool(element, "isSensor", parsed.isSensor);
  return parsed;
}

}  // namespace

Result<std::vector<BodyElement>> parseBodyElements(const Json& physicsOptions) {
  std::vector<BodyElement> elements;
  const bool isList = physicsOptions.is_array();
  for (const Json& element : isList ? physicsOptions : Json::array({physicsOptions})) {
    auto parsed = parseElement(element);
    if (!parsed) return Error{fmt::format("element {}: {}", elements.size() + 1, parsed.error())};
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
