/*
 * Reads typed values out of one JSON object and checks that the caller's fallback comes back for a
 * key that is absent, null or of the wrong type. Wrong types are logged as well, so the capture
 * starts before the first read and the count at the end covers every call in between.
 */
#include "engine/json/values.hpp"

#include "support/logCapture.hpp"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

TEST(jsonValues, absentNullAndWrongTypesGiveTheFallback) {
  const testing_support::LogCapture log;
  const json object = json::parse(
      R"({"flag": true, "zero": false, "n": 2.5, "whole": 2.0, "count": 7, "name": "orb",
          "nothing": null, "list": [1]})");

  EXPECT_TRUE(engine::json::has(object, "zero"));
  EXPECT_FALSE(engine::json::has(object, "nothing"));
  EXPECT_FALSE(engine::json::has(object, "missing"));
  // Keys are looked up in objects only; "0" is not taken as an index into the array.
  EXPECT_FALSE(engine::json::has(json::array({1}), "0"));

  EXPECT_TRUE(engine::json::getBool(object, "flag", false));
  EXPECT_FALSE(engine::json::getBool(object, "zero", true));
  EXPECT_TRUE(engine::json::getBool(object, "nothing", true));
  EXPECT_TRUE(engine::json::getBool(object, "count", true));

  EXPECT_EQ(engine::json::getNumber(object, "n", 0), 2.5);
  EXPECT_EQ(engine::json::getNumber(object, "count", 0), 7);
  EXPECT_EQ(engine::json::getNumber(object, "name", -1), -1);

  EXPECT_EQ(engine::json::getInt(object, "count", 0), 7);
  // 2.0 is stored as a floating-point number but has a whole value, so it is accepted. 2.5 is not
  // cut down to 2 but gives the fallback.
  EXPECT_EQ(engine::json::getInt(object, "whole", 0), 2);
  EXPECT_EQ(engine::json::getInt(object, "n", -1), -1);
  EXPECT_EQ(engine::json::getInt(object, "list", -1), -1);

  EXPECT_EQ(engine::json::getString(object, "name", ""), "orb");
  EXPECT_EQ(engine::json::getString(object, "nothing", "none"), "none");
  EXPECT_EQ(engine::json::getString(object, "count", "none"), "none");
  // A value that is no object at all counts as one without the key, and adds no line to the log.
  EXPECT_EQ(engine::json::getString(json(), "name", "none"), "none");

  // One line per value of the wrong type; absent values are not worth a word.
  ASSERT_EQ(log.captured().size(), 5u);
  // The five lines come from getBool on "count", getNumber on "name", getInt on "n" and "list",
  // and getString on "count", so the first is the one about a boolean.
  EXPECT_EQ(log.captured()[0], "json: 'count' is a number, expected a boolean");
}

}  // namespace
