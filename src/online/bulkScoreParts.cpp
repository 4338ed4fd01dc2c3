/*
 * Fills one array at a time and starts the next when another record would pass the limit,
 * measuring each record in its encoded form.
 */
#include "online/bulkScoreParts.hpp"

#include "online/networkUtils.hpp"

#include <nlohmann/json.hpp>

namespace game {

std::vector<std::string> splitBulkScores(std::string_view body) {
  // Malformed text gives a discarded value instead of an exception, and that is no array either.
  const auto records = nlohmann::json::parse(body, nullptr, false);
  if (!records.is_array()) return {};
  // "[", "]" and "," each take three bytes once encoded.
  constexpr std::size_t ENCODED_MARK = 3;
  std::vector<std::string> parts;
  nlohmann::json part = nlohmann::json::array();
  std::size_t size = 2 * ENCODED_MARK;
  for (const auto& record : records) {
    const std::size_t recordSize = net::urlEncode(record.dump()).size();
    // With records of 3000 encoded bytes, two make 6 + 3000 + 3 + 3000 = 6009, within 6144; a
    // third starts a new part.
    const std::size_t grown = size + recordSize + (part.empty() ? 0 : ENCODED_MARK);
    if (!part.empty() && grown > MAX_BULK_FORM_BYTES) {
      parts.push_back(part.dump());
      part = nlohmann::json::array();
      size = 2 * ENCODED_MARK;
    }
    size += recordSize + (part.empty() ? 0 : ENCODED_MARK);
    part.push_back(record);
  }
  if (!part.empty()) parts.push_back(part.dump());
  return parts;
}

}  // namespace game
