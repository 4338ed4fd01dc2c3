// The text form of a list of flat records of numbers ("id:3;x:112;y:200,id:5;angle:90"), the
// form of stored block arrangements. Text read back may come from storage or the score service:
// values that are not finite numbers are dropped, never turned into numbers.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

using SimpleRecord = std::map<std::string, double, std::less<>>;

std::string serializeSimpleTable(const std::vector<SimpleRecord>& records);
std::vector<SimpleRecord> unserializeSimpleTable(std::string_view text);

// Numbers in general notation with up to 14 significant digits ("112", "42116.765625").
std::string formatNumber(double value);
// A finite decimal number filling the whole text; nothing otherwise.
std::optional<double> parseFiniteNumber(std::string_view text);

}  // namespace game
