/*
 * Checks the text form of simple tables in both directions. Commas separate records, semicolons
 * separate fields, and a colon stands between a field's name and its number. Parsing is tested
 * case by case, then as a round trip through the serializer, whose number format is tested last.
 */
#include "core/simpleTable.hpp"

#include <gtest/gtest.h>

namespace {

using game::SimpleRecord;
using game::unserializeSimpleTable;

TEST(simpleTable, readsRecordsAndSkipsEmptyPieces) {
  struct Case {
    const char* text;
    std::vector<SimpleRecord> records;
  };
  // Empty pieces between commas give no record, but a piece whose fields are all refused still
  // gives one empty record.
  const Case cases[] = {
      {"", {}},
      {"id:3;x:112;y:200,id:5;angle:42116.765625",
       {{{"id", 3}, {"x", 112}, {"y", 200}}, {{"id", 5}, {"angle", 42116.765625}}}},
      {"id:1,,id:2", {{{"id", 1}}, {{"id", 2}}}},
      {",id:1,", {{{"id", 1}}}},
      {"id:1;;x:2", {{{"id", 1}, {"x", 2}}}},
      {"x:1:2", {{{"x", 2}}}},  // the last part counts
      {"x::4", {{{"x", 4}}}},
      {"x:abc;y:1", {{{"y", 1}}}},
      // Stored or received text: nothing that is not a finite number becomes one.
      {"x:nan;y:inf;z:-inf;w:1e999;v:0x10;u:12abc", {SimpleRecord{}}},
      {"x:-3.5", {{{"x", -3.5}}}},
  };
  for (const auto& c : cases) EXPECT_EQ(unserializeSimpleTable(c.text), c.records) << c.text;
}

TEST(simpleTable, roundTrip) {
  const std::vector<SimpleRecord> records = {
      {{"id", 3}, {"x", 112}, {"y", 200}}, {{"id", 5}, {"angle", 42116.765625}}, {{"id", 7}, {"angle", -90}}};
  const std::string text = game::serializeSimpleTable(records);
  EXPECT_EQ(unserializeSimpleTable(text), records) << text;
  EXPECT_EQ(game::serializeSimpleTable({}), "");
}

TEST(simpleTable, numberText) {
  EXPECT_EQ(game::formatNumber(112), "112");
  EXPECT_EQ(game::formatNumber(0.5), "0.5");
  EXPECT_EQ(game::formatNumber(42116.765625), "42116.765625");
  // Numbers keep 14 significant digits, and negative zero loses its sign.
  EXPECT_EQ(game::formatNumber(1.0 / 3), "0.33333333333333");
  EXPECT_EQ(game::formatNumber(-0.0), "0");
}

}  // namespace
