/*
 * Checks how JSON that describes a physics body becomes a list of elements. The text may be one
 * object or a list of them; a single malformed part refuses the whole text and logs one line with
 * the name the caller passed in. A second test follows one element field by field.
 */
#include "engine/physics/bodyElementsJson.hpp"

#include "physicsFixture.hpp"

#include <nlohmann/json.hpp>

namespace physicsTest {
namespace {

struct JsonCase {
  const char* json;
  int elements;  // -1: refused
};

// Null counts as absent, so the fourth text gives one element with defaults. Three numbers do not
// make whole x, y pairs, 70000 is above 65535, the largest 16-bit value, and "12" and 1 are not
// converted to the types expected.
const JsonCase CASES[] = {
    {R"({"radius": 12, "bounce": 0.33, "friction": 0, "density": 0})", 1},
    {R"([{"shape": [-20, -20, 20, 0, -20, 20]}, {"radius": 30, "isSensor": true}])", 2},
    {R"({"shape": [-20, -20, 20, 0, -20, 20], "filter": {"categoryBits": 3, "maskBits": 4}})", 1},
    {R"({"bounce": null, "filter": null})", 1},
    {R"({"shape": [-20, -20, 20]})", -1},
    {R"({"shape": [-20, "a", 20, 0]})", -1},
    {R"({"radius": "12"})", -1},
    {R"({"isSensor": 1})", -1},
    {R"({"filter": {"categoryBits": 70000}})", -1},
    {R"({"filter": 5})", -1},
    {R"([12])", -1},
};

TEST(bodyElementsJson, readsTheGameFormatAndRefusesMalformedElements) {
  LogCapture log;
  for (const auto& c : CASES) {
    // The captured lines are shared by all cases, so they are cleared here for the count below to
    // cover this case alone.
    LogCapture::lines().clear();
    const auto parsed = engine::parseBodyElements(nlohmann::json::parse(c.json), "tiles.json:orb");
    // A refusal is mapped to -1, so a single comparison covers both outcome and count, and a
    // refusal cannot pass for an empty list.
    EXPECT_EQ(parsed ? static_cast<int>(parsed->size()) : -1, c.elements) << c.json;
    if (!parsed) {
      ASSERT_EQ(LogCapture::lines().size(), 1u) << c.json;
      EXPECT_NE(LogCapture::lines()[0].find("tiles.json:orb"), std::string::npos);
    }
  }
}

TEST(bodyElementsJson, fieldsArriveInDisplayUnits) {
  const auto parsed = engine::parseBodyElements(nlohmann::json::parse(R"({
      "shape": [-20, -20, 20, 0, -20, 20], "bounce": 0.6, "friction": 0.1, "density": 0.01,
      "isSensor": true, "filter": {"categoryBits": 5, "maskBits": 5, "groupIndex": -1}})"), "x");
  ASSERT_TRUE(parsed);
  const auto& e = parsed->front();
  // The six numbers are read in pairs and give three points; index 1 is the second pair, (20, 0),
  // unchanged in scale.
  ASSERT_EQ(e.shape.size(), 3u);
  EXPECT_EQ(e.shape[1], (engine::Point{20, 0}));
  EXPECT_FLOAT_EQ(e.bounce, 0.6f);
  EXPECT_FLOAT_EQ(e.friction, 0.1f);
  EXPECT_FLOAT_EQ(e.density, 0.01f);
  EXPECT_TRUE(e.isSensor);
  EXPECT_EQ(e.filter.categoryBits, 5);
  EXPECT_EQ(e.filter.maskBits, 5);
  EXPECT_EQ(e.filter.groupIndex, -1);
  EXPECT_EQ(engine::parseBodyType("kinematic"), engine::BodyType::KINEMATIC);
  // Names are matched as written: the capital letter is enough for a refusal.
  EXPECT_FALSE(engine::parseBodyType("Dynamic"));
}

}  // namespace
}  // namespace physicsTest
