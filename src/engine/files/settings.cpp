#include "engine/files/settings.hpp"

#include "engine/core/log.hpp"
#include "engine/files/folders.hpp"
#include "engine/json/jsonFile.hpp"

#include <cctype>
#include <cstdlib>

namespace engine::files {
namespace {

constexpr std::string_view SETTINGS_FILE = "settings.json";

// Read afresh on each call: settings are looked up a few times at start-up, and a changed file
// is then seen without a restart.
std::string fromFile(std::string_view name) {
  const auto folder = configFolder();
  if (!folder) return {};
  const auto file = *folder / SETTINGS_FILE;
  std::error_code missing;
  if (!std::filesystem::exists(file, missing)) return {};
  const auto settings = json::loadFile(file);
  if (!settings) {
    log::warn("settings: {}", settings.error());
    return {};
  }
  if (!settings->is_object()) {
    log::warn("settings: {} is not a JSON object", file.string());
    return {};
  }
  const auto value = settings->find(name);
  if (value == settings->end() || value->is_null()) return {};
  if (value->is_string()) return value->get<std::string>();
  if (value->is_number() || value->is_boolean()) return value->dump();
  log::warn("settings: '{}' in {} is not a text, a number or a boolean", name, file.string());
  return {};
}

}  // namespace

std::string settingVariable(std::string_view name) {
  std::string variable = "QUORZEL_";
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    const auto before = i > 0 ? static_cast<unsigned char>(name[i - 1]) : '\0';
    if (std::isupper(c) && (std::islower(before) || std::isdigit(before))) variable += '_';
    variable += std::isalnum(c) ? static_cast<char>(std::toupper(c)) : '_';
  }
  return variable;
}

std::string setting(std::string_view name) {
  if (const char* value = std::getenv(settingVariable(name).c_str())) return value;
  return fromFile(name);
}

}  // namespace engine::files
