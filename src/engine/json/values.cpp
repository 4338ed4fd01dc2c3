/*
 * Typed lookups on a parsed JSON object. Each getter goes through find, which folds a missing key,
 * a null value and a container that is not an object into one nullptr, answered silently with the
 * fallback. The type is tested before get because nlohmann's get throws on a mismatch; a value
 * that fails the test goes to wrongType.
 */
#include "engine/json/values.hpp"

#include "engine/core/log.hpp"

#include <cmath>

namespace engine::json {
namespace {

// Hands the fallback back so that a getter can log and answer in one return statement.
template <class T>
T wrongType(std::string_view key, const nlohmann::json& value, std::string_view expected,
            T fallback) {
  log::warn("json: '{}' is {} {}, expected {}", key, value.is_array() || value.is_object() ? "an" : "a",
            value.type_name(), expected);
  return fallback;
}

}  // namespace

const nlohmann::json* find(const nlohmann::json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return nullptr;
  return &*found;
}

bool has(const nlohmann::json& object, std::string_view key) { return find(object, key); }

bool getBool(const nlohmann::json& object, std::string_view key, bool fallback) {
  const auto* value = find(object, key);
  if (!value) return fallback;
  if (!value->is_boolean()) return wrongType(key, *value, "a boolean", fallback);
  return value->get<bool>();
}

double getNumber(const nlohmann::json& object, std::string_view key, double fallback) {
  const auto* value = find(object, key);
  if (!value) return fallback;
  if (!value->is_number()) return wrongType(key, *value, "a number", fallback);
  return value->get<double>();
}

std::int64_t getInt(const nlohmann::json& object, std::string_view key, std::int64_t fallback) {
  const auto* value = find(object, key);
  if (!value) return fallback;
  if (value->is_number_integer()) return value->get<std::int64_t>();
  if (value->is_number_float()) {
    const double number = value->get<double>();
    constexpr double LIMIT = 9.2e18;  // inside int64's range
    // 2.0 passes the trunc test and 2.5 fails it, as does NaN, which is unequal to itself.
    // Infinity equals its own trunc, so the limit refuses it; the limit also keeps the cast below
    // 2^63, from where the conversion is undefined.
    if (std::trunc(number) == number && std::abs(number) < LIMIT) {
      return static_cast<std::int64_t>(number);
    }
  }
  return wrongType(key, *value, "a whole number", fallback);
}

std::string getString(const nlohmann::json& object, std::string_view key,
                      std::string_view fallback) {
  const auto* value = find(object, key);
  if (!value) return std::string(fallback);
  if (!value->is_string()) return wrongType(key, *value, "text", std::string(fallback));
  return value->get<std::string>();
}

}  // namespace engine::json
