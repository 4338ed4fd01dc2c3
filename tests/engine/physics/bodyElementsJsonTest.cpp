#include "engine/physics/bodyElementsJson.hpp"

#include "physicsFixture.hpp"

#include <nlohmann/json.hpp>

namespace physicsTest {
namespace {

struct JsonCase {
  const char* json;
  int elements;         // -1: refused
  const char* message;  // the refusal, or the one warning of an accepted body; "" for none
};

const JsonCase CASES[] = {
    {R"({"radius": 12, "bounce": 0.33, "friction": 0, "density": 0})", 1, ""},
    {R"([{"shape": [-20, -20, 20, 0, -20, 20]}, {"radius": 30, "isSensor": true}])", 2, ""},
    {R"({"shape": [-20, -20, 20, 0, -20, 20], "filter": {"categoryBits": 3, "maskBits": 4}})", 1,
     ""},
    {R"({"bounce": null, "filter": null})", 1, ""},
    {R"({"radius": "12"})", 1, "'radius' is a string"},
    {R"({"shape": [-20, -20, 20]})", -1, "element 1: 'shape' is not a list of x, y pairs"},
    {R"({"shape": [-20, "a", 20, 0]})", -1, "element 1: 'shape' holds something not a number"},
    {R"([{"radius": 12}, {"filter": {"categoryBits": 70000}}])", -1,
     "element 2: filter 'categoryBits' is not a whole number from 0 to 65535"},
    {R"({"filter": 5})", -1, "element 1: 'filter' is not a table"},
    {R"([12])", -1, "element 1: a body element is not a table"},
};

TEST(bodyElementsJson, readsTheGameFormatAndRefusesMalformedShapesAndFilters) {
  for (const auto& c : CASES) {
    const LogCapture log;
    const auto parsed = engine::parseBodyElements(nlohmann::json::parse(c.json));
    EXPECT_EQ(parsed ? static_cast<int>(parsed->size()) : -1, c.elements) << c.json;
    const std::string message = c.message;
    if (!parsed) {
      EXPECT_EQ(parsed.error(), message) << c.json;
    } else {
      EXPECT_EQ(log.captured().size(), message.empty() ? 0u : 1u) << c.json;
      if (!message.empty()) {
        EXPECT_EQ(log.countContaining(message), 1u) << c.json;
      }
    }
  }
}

TEST(bodyElementsJson, fieldsArriveInDisplayUnits) {
  const auto parsed = engine::parseBodyElements(nlohmann::json::parse(R"({
      "shape": [-20, -20, 20, 0, -20, 20], "bounce": 0.6, "friction": 0.1, "density": 0.01,
      "isSensor": true, "filter": {"categoryBits": 5, "maskBits": 5, "groupIndex": -1}})"));
  ASSERT_TRUE(parsed);
  const auto& e = parsed->front();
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
  EXPECT_FALSE(engine::parseBodyType("Dynamic"));
}

}  // namespace
}  // namespace physicsTest
