/*
 * Answers a setting from the environment or else from a JSON file. setting() derives the
 * variable's name and, when that is not set, asks fromFile(), which reads through the copy kept by
 * loadedSettings(). That copy is a static without a lock, so calls must not overlap on several
 * threads.
 */
#include "engine/files/settings.hpp"

#include "engine/core/log.hpp"
#include "engine/files/folders.hpp"
#include "engine/json/jsonFile.hpp"

#include <cctype>
#include <cstdlib>
#include <optional>

namespace engine::files {
namespace {

constexpr std::string_view SETTINGS_FILE = "settings.json";
constexpr std::size_t MAX_SETTINGS_BYTES = 1024 * 1024;

// The settings object of one file, read once: start-up asks for a dozen settings, and a bad file
// is then reported once. An unusable file counts as empty.
struct LoadedSettings {
  std::filesystem::path file;
  nlohmann::json object = nlohmann::json::object();
};

nlohmann::json readSettings(const std::filesystem::path& file) {
  std::error_code missing;
  // Having no settings file is normal and gives no warning.
  if (!std::filesystem::exists(file, missing)) return nlohmann::json::object();
  auto settings = json::loadFile(file, MAX_SETTINGS_BYTES);
  if (!settings) {
    log::warn("settings: {}", settings.error());
    return nlohmann::json::object();
  }
  if (!settings->is_object()) {
    log::warn("settings: {} is not a JSON object", file.string());
    return nlohmann::json::object();
  }
  return std::move(*settings);
}

// Null when there is no config folder. A later call that finds another folder overwrites the
// object behind the pointer, so do not keep it.
const LoadedSettings* loadedSettings() {
  static std::optional<LoadedSettings> loaded;
  const auto folder = configFolder();
  if (!folder) return nullptr;
  const auto file = *folder / SETTINGS_FILE;
  if (!loaded || loaded->file != file) loaded = LoadedSettings{file, readSettings(file)};
  return &*loaded;
}

std::string fromFile(std::string_view name) {
  const LoadedSettings* settings = loadedSettings();
  if (!settings) return {};
  const auto value = settings->object.find(name);
  if (value == settings->object.end() || value->is_null()) return {};
  if (value->is_string()) return value->get<std::string>();
  // dump() gives the JSON spelling, so 8080 becomes "8080" and true becomes "true".
  if (value->is_number() || value->is_boolean()) return value->dump();
  log::warn("settings: '{}' in {} is not a text, a number or a boolean", name, settings->file.string());
  return {};
}

}  // namespace

std::string settingVariable(std::string_view name) {
  std::string variable = "QUORZEL_";
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    const auto before = i > 0 ? static_cast<unsigned char>(name[i - 1]) : '\0';
    // An underscore goes in only where a capital follows a small letter or a digit, so "adID2"
    // becomes QUORZEL_AD_ID2 with its run of capitals unbroken. The unsigned char casts matter
    // because these functions are undefined for negative values.
    if (std::isupper(c) && (std::islower(before) || std::isdigit(before))) variable += '_';
    variable += std::isalnum(c) ? static_cast<char>(std::toupper(c)) : '_';
  }
  return variable;
}

std::string setting(std::string_view name) {
  // A variable that is set but empty still wins over the file.
  if (const char* value = std::getenv(settingVariable(name).c_str())) return value;
  return fromFile(name);
}

}  // namespace engine::files
