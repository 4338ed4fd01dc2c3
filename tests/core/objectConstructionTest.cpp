/*
 * Builds display objects from JSON through the context's tools and checks what they become: sprite
 * or image, with or without a body, placed, flipped, relaying events, and destroyed again. Each
 * configuration is stored in the fixture before it is used, and the record kept for an object is
 * read back through configured. Relayed events, physics and destruction need frames, so those
 * tests advance the app by hand.
 */
#include "core/context.hpp"

#include "engine/physics/body.hpp"
#include "engine/sprite/sheetFixture.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

class objectConstruction : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::writeSheet(resources, "sprites.laser", 500, {{"red", 3}, {"green", 2}});
    context.physics.start();
  }

  // Each configuration gets its own heap object, so the reference returned stays valid when the
  // vector grows, until the fixture goes.
  const json& keep(json config) {
    configs.push_back(std::make_unique<json>(std::move(config)));
    return *configs.back();
  }
  engine::DisplayObject& build(json config, game::ConstructionFlags flags = {}) {
    return context.tools.loadConfiguration(keep(std::move(config)), &layer, flags);
  }

  testing_support::TempResources resources;
  // The order of these members matters: context is built on app and layer lives on its stage, so
  // app has to come before both and is destroyed after context.
  engine::App app;
  game::Context context{app};
  engine::Group& layer = app.stage().scenes().emplace<engine::Group>();
  std::vector<std::unique_ptr<json>> configs;
};

// The shape is a flat list of x and y pairs, here the four corners of a 40 by 40 square around the
// object's centre.
const json SQUARE = {{"shape", {-20, -20, 20, -20, 20, 20, -20, 20}}, {"bounce", 0.6}, {"friction", 0.1}};

TEST_F(objectConstruction, aSheetNameMakesASpriteAndImgIsIgnored) {
  auto& object = build({{"spriteSheetName", "sprites.laser"}, {"img", "gfx/x.png"}, {"idleAnimationName", "green"}});
  auto* sprite = dynamic_cast<engine::SpriteGroup*>(&object);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->sequence(), "green");
  EXPECT_TRUE(sprite->isPlaying());
  const auto* record = context.tools.configured(object);
  EXPECT_EQ(record->configuration, record->initialConfiguration);
}

TEST_F(objectConstruction, bodiesFromOneElementOrAList) {
  struct Case {
    json config;
    bool hasBody;
    engine::BodyType type;
  };
  // Without a bodyType the body is kinematic. A single element and a list of one are equivalent,
  // and without physicsOptions there is no body, so the type in the last case is not compared.
  const Case cases[] = {
      {{{"img", "a.png"}, {"width", 40}, {"height", 40}, {"physicsOptions", SQUARE}}, true, engine::BodyType::KINEMATIC},
      {{{"img", "a.png"}, {"width", 40}, {"height", 40}, {"physicsOptions", json::array({SQUARE})}, {"bodyType", "static"}},
       true, engine::BodyType::STATIC},
      {{{"spriteSheetName", "sprites.laser"}, {"physicsOptions", json::array({SQUARE, {{"radius", 5}}})}, {"bodyType", "dynamic"}},
       true, engine::BodyType::DYNAMIC},
      {{{"img", "a.png"}, {"width", 40}, {"height", 40}}, false, engine::BodyType::KINEMATIC},
  };
  for (const auto& c : cases) {
    const auto* body = engine::Body::of(build(c.config));
    ASSERT_EQ(body != nullptr, c.hasBody) << c.config.dump();
    if (body) {
      EXPECT_EQ(body->type(), c.type) << c.config.dump();
    }
  }
  // The flag wins over the physicsOptions in the configuration.
  EXPECT_EQ(engine::Body::of(build({{"img", "a.png"}, {"width", 40}, {"height", 40}, {"physicsOptions", SQUARE}},
                                   {.noBody = true})),
            nullptr);
}

TEST_F(objectConstruction, positionsFlipAndOverlap) {
  struct Case {
    json config;
    game::ConstructionFlags flags;
    float x;
    std::optional<float> initialX;
    float xScale;
    bool canOverlap;
  };
  const json image = {{"img", "a.png"}, {"width", 10}, {"height", 10}};
  const auto with = [&](json extra) {
    json config = image;
    config.update(extra);
    return config;
  };
  // A configured x of 0 is recorded as 0, while a missing one is recorded as nothing, although
  // both objects stand at 0. With noPosition the configured 30 is neither applied nor recorded.
  // Only a JSON true flips: the number 1 and the text "true" leave the scale at 1.
  const Case cases[] = {
      {with({{"x", 0}, {"y", 7}}), {}, 0, 0.f, 1, true},
      {image, {}, 0, std::nullopt, 1, true},
      {with({{"x", 30}}), {.noPosition = true}, 0, std::nullopt, 1, true},
      {with({{"x", 30}, {"flip", true}, {"canOverlap", false}}), {}, 30, 30.f, -1, false},
      {with({{"flip", 1}}), {}, 0, std::nullopt, 1, true},
      {with({{"flip", "true"}}), {}, 0, std::nullopt, 1, true},
  };
  for (const auto& c : cases) {
    auto& object = build(c.config, c.flags);
    const auto* record = context.tools.configured(object);
    EXPECT_EQ(object.x(), c.x) << c.config.dump();
    EXPECT_EQ(record->initialX, c.initialX) << c.config.dump();
    EXPECT_EQ(object.xScale(), c.xScale) << c.config.dump();
    EXPECT_EQ(record->canOverlap, c.canOverlap) << c.config.dump();
  }
}

TEST_F(objectConstruction, theBodyTakesTheAngleAndTheFlipLeavesItAlone) {
  const json wedge = {{"shape", {-20, -20, 20, 0, -20, 20}}};
  // Without gravity the dynamic body stays put, so a change of place or angle could only come from
  // how it was created.
  context.physics.setGravity({0, 0});
  auto& object = build({{"img", "a.png"}, {"width", 40}, {"height", 40}, {"angle", 90}, {"flip", true},
                        {"x", 100}, {"y", 100}, {"physicsOptions", wedge}, {"bodyType", "dynamic"}});
  ASSERT_NE(engine::Body::of(object), nullptr);
  app.advance(2);  // a dynamic body writes its place back every step
  EXPECT_NEAR(object.rotation(), 90, 1e-3);
  EXPECT_NEAR(object.x(), 100, 1e-3);
  EXPECT_EQ(object.xScale(), -1);
}

TEST_F(objectConstruction, theRelaySendsOneFrameLaterThroughItsFilter) {
  const json relay = {{"on", "collision"}, {"dispatch", "touchedLaser"},
                      {"filter", {{"property", "kind"}, {"value", "ball"}}}};
  auto& laser = build({{"spriteSheetName", "sprites.laser"}, {"event", relay}});
  auto& ball = build({{"spriteSheetName", "sprites.laser"}, {"kind", "ball"}});
  auto& block = build({{"spriteSheetName", "sprites.laser"}, {"kind", "block"}});
  std::vector<std::uint64_t> sent;
  engine::Owner* target = nullptr;
  engine::Owner* player = nullptr;
  engine::Owner* source = nullptr;
  app.runtime().addListener("touchedLaser", {}, [&](const engine::Event& e) {
    sent.push_back(app.frame());
    target = e.getObject("target");
    player = e.getObject("player");
    source = e.getObject("source");
    return false;
  });
  const auto collide = [&](engine::DisplayObject& other, const char* phase) {
    engine::Event contact("collision");
    contact.set("phase", phase).set("target", laser).set("other", other);
    laser.dispatchEvent(contact);
  };
  // The first contact has the wrong kind and the second the wrong phase, so neither may be
  // relayed. The three frames that follow are more than the one frame a relay takes, so silence
  // means it was refused and not merely late.
  collide(block, "began");
  collide(ball, "ended");
  app.advance(3);
  EXPECT_TRUE(sent.empty());

  const auto contactFrame = app.frame();
  collide(ball, "began");
  // Nothing may go out during the contact itself; the frame recorded by the listener is the one
  // after it.
  EXPECT_TRUE(sent.empty());
  app.advance(2);
  EXPECT_EQ(sent, (std::vector<std::uint64_t>{contactFrame + 1}));
  // The roles change on the way: the laser is the target of the contact but the source of the
  // relayed event, whose target and player are both the ball.
  EXPECT_EQ(target, &ball);
  EXPECT_EQ(player, &ball);
  EXPECT_EQ(source, &laser);
}

TEST_F(objectConstruction, destroyingReleasesTheSheetAndLeavesThePressedPicture) {
  std::vector<std::string> asked;
  // The handler notes each sheet it is asked about, and its false holds the sheet in the cache.
  context.spriteLoader.addDisposeHandler([&](std::string_view name) {
    asked.emplace_back(name);
    return false;
  });
  auto& image = build({{"img", "a.png"}, {"width", 10}, {"height", 10}, {"clickedImage", "b.png"}});
  const engine::Ref<engine::Image> pressed = context.tools.configured(image)->clickedImage;
  context.tools.destroyObject(image);
  // An object made from a picture has no sheet to give back, so the handler is not asked.
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(pressed);
  // The pressed picture is a separate object that outlives its button and stays hidden.
  EXPECT_FALSE(pressed->isVisible());

  auto& sprite = build({{"spriteSheetName", "sprites.laser"}});
  const engine::Ref<engine::DisplayObject> handle(sprite);
  context.tools.destroyObject(sprite);
  // The sheet is given back within the call, while the sprite itself is checked only after a
  // frame.
  EXPECT_EQ(asked, (std::vector<std::string>{"sprites.laser"}));
  EXPECT_TRUE(context.spriteLoader.isCached("sprites.laser"));  // the hook kept it
  app.advance(1);
  EXPECT_FALSE(handle);

  // Created directly on the layer, without the tools or a configuration; destroyObject has to
  // accept such objects too.
  auto& plain = layer.emplace<engine::Rect>(5, 5);
  const engine::Ref<engine::Rect> plainHandle(plain);
  context.tools.destroyObject(plain);
  app.advance(1);
  EXPECT_FALSE(plainHandle);
}

TEST_F(objectConstruction, imagesAreAnnounced) {
  std::string announced;
  app.runtime().addListener("resourceLoaded", {}, [&](const engine::Event& e) {
    // Joins the fields into one text, so a single comparison covers type, id and the presence of
    // the object.
    announced = e.getText("type") + ":" + e.getText("id") + (e.getObject("object") ? ":object" : "");
    return false;
  });
  build({{"img", "gfx/bt.png"}, {"width", 10}, {"height", 10}});
  EXPECT_EQ(announced, "image:gfx/bt.png:object");
}

TEST_F(objectConstruction, textDefaults) {
  auto& text = context.tools.loadText(keep({{"text", "Hi"}}), &layer);
  EXPECT_EQ(text.fontSize(), 12);
  EXPECT_EQ(text.x(), 0);
  EXPECT_EQ(text.y(), 0);
  // The configured colour has channels from 0 to 255, alpha included.
  auto& coloured = context.tools.loadText(keep({{"text", "Hi"}, {"size", 20}, {"x", 5}, {"y", 6}, {"color", {48, 48, 48, 255}}}), &layer);
  EXPECT_EQ(coloured.fontSize(), 20);
  EXPECT_EQ(coloured.color(), engine::Color::rgb255(48, 48, 48, 255));
}

}  // namespace
