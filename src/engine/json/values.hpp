// Reading a configuration object: a missing key and a null value are the same, absent. Typed
// getters answer the fallback for an absent key, and for a value of the wrong type with one
// warning line naming the key; they never throw.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::json {

// nullptr when `object` is not an object or the key is absent.
const nlohmann::json* find(const nlohmann::json& object, std::string_view key);
bool has(const nlohmann::json& object, std::string_view key);

bool getBool(const nlohmann::json& object, std::string_view key, bool fallback);
double getNumber(const nlohmann::json& object, std::string_view key, double fallback);
// Whole numbers only: 2.5 is the wrong type, 2.0 reads as 2.
std::int64_t getInt(const nlohmann::json& object, std::string_view key, std::int64_t fallback);
std::string getString(const nlohmann::json& object, std::string_view key,
                      std::string_view fallback);

}  // namespace engine::json
