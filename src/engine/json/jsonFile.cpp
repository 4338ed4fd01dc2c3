#include "engine/json/jsonFile.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine::json {
namespace {

// nlohmann's message is "[json.exception.parse_error.101] parse error at line L, column C: why;
// last read: '…'". Keep the position and the why; the text read may be a secret.
std::string describe(const nlohmann::json::parse_error& error) {
  std::string_view message = error.what();
  if (const auto start = message.find("] "); start != std::string_view::npos) {
    message.remove_prefix(start + 2);
  }
  if (const auto quoted = message.find("; last read"); quoted != std::string_view::npos) {
    message = message.substr(0, quoted);
  }
  return std::string(message);
}

}  // namespace

Result<nlohmann::json> parse(std::string_view text, std::string_view sourceName) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& error) {
    return Error{fmt::format("{}: malformed JSON: {}", sourceName, describe(error))};
  }
}

Result<nlohmann::json> loadFile(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) {
    return Error{fmt::format("{}: cannot read: {}", file.string(), std::strerror(errno))};
  }
  std::ostringstream text;
  text << stream.rdbuf();
  if (stream.bad()) return Error{fmt::format("{}: cannot read", file.string())};
  return parse(text.str(), file.string());
}

}  // namespace engine::json
