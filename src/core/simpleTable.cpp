/*
 * Writes records as text and reads them back by splitting at commas, then semicolons, then colons.
 * Keys are written without escaping, so they must not contain these three separators.
 */
#include "core/simpleTable.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace game {
namespace {

// Non-empty pieces of `text` between separators.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  while (!text.empty()) {
    const auto at = text.find(separator);
    const auto piece = text.substr(0, at);
    // Dropping empty pieces makes doubled or trailing separators harmless: "a,,b," gives a and b.
    if (!piece.empty()) pieces.push_back(piece);
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + 1);
  }
  return pieces;
}

}  // namespace

std::string formatNumber(double value) {
  if (value == 0) return "0";  // no "-0"
  return fmt::format("{:.14g}", value);
}

std::optional<double> parseFiniteNumber(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [rest, error] = std::from_chars(text.data(), end, value);
  // The whole text must be used up, so "12x" fails; "inf" parses but is then refused as not
  // finite.
  if (text.empty() || error != std::errc{} || rest != end || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::string serializeSimpleTable(const std::vector<SimpleRecord>& records) {
  std::string text;
  for (const auto& record : records) {
    if (!text.empty()) text += ',';
    bool first = true;
    // The map runs in key order, so equal records give equal text, whatever order their fields
    // were set in.
    for (const auto& [key, value] : record) {
      if (!first) text += ';';
      first = false;
      text += key + ':' + formatNumber(value);
    }
  }
  return text;
}

std::vector<SimpleRecord> unserializeSimpleTable(std::string_view text) {
  std::vector<SimpleRecord> records;
  for (const auto piece : split(text, ',')) {
    SimpleRecord record;
    for (const auto pair : split(piece, ';')) {
      const auto parts = split(pair, ':');
      if (parts.empty()) continue;
      const std::string key(parts.front());
      std::optional<double> value;
      // The last part decides: "x:1:2" gives 2, while "x:1:b" gives no value.
      for (std::size_t i = 1; i < parts.size(); ++i) value = parseFiniteNumber(parts[i]);
      if (value) {
        record[key] = *value;
      } else {
        // An unreadable value also removes an earlier one for the same key, so "x:1;x:b" leaves no
        // x.
        record.erase(key);
      }
    }
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace game
