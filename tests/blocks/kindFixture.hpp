// Object kinds under test: a headless App and game Context with physics started as the game
// runs it (gravity off unless a test sets it), the sheets the kinds name, a test ball, bus
// recording and contacts made by hand when real ones would only add noise.
#pragma once

#include "blocks/blockObject.hpp"
#include "core/context.hpp"
#include "engine/display/shapes.hpp"
#include "engine/physics/body.hpp"
#include "engine/sprite/sheetFixture.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace kindTest {

// A dynamic circle of density 0, as light as the game's ball, that the kinds take for the ball.
class TestBall : public game::BlockObject {
 public:
  // The view is attached first, as body() later finds the physics body through it. The block's
  // radius and the element's are both 12, half the shape's side; they have to stay equal, or the
  // ball's stated size and its real contacts would differ.
  TestBall(game::Context& context, float x, float y) : BlockObject(context) {
    auto& shape = context.app.stage().scenes().emplace<engine::Rect>(24.f, 24.f);
    shape.setPosition(x, y);
    attach(shape);
    radius = 12;
    engine::BodyElement element;
    element.radius = 12;
    element.density = 0;
    element.bounce = 0.33f;
    element.friction = 0;
    context.physics.addBody(shape, {.type = engine::BodyType::DYNAMIC, .elements = {element}, .isBullet = true,
                                    .name = "ball"});
  }
  bool isBall() const override { return true; }
  // Valid only while the view and its body exist; neither is checked.
  engine::Body& body() const { return *engine::Body::of(*view()); }
};

// Holds a copy of the event, so its values can be read long after the dispatch is over.
struct Heard {
  std::string name;
  engine::Event event;
};

// Tests build kinds and balls through this class, which owns them together with their
// configurations. Time passes only when a test advances the app.
class KindFixture : public ::testing::Test {
 protected:
  // The sheets are written here, before any kind that names them can be built. A derived fixture's
  // constructor runs after this one and may therefore add sheets or replace the gravity.
  KindFixture() {
    using testing_support::writeSheet;
    writeSheet(resources, "sprites.item", 100, {{"item", 2}});
    writeSheet(resources, "sprites.pick_texts", 100, {{"perfect", 2}, {"good", 2}});
    writeSheet(resources, "sprites.orb_blowup", 100, {{"blowup", 3}});
    writeSheet(resources, "sprites.bump_blast", 100, {{"static", 1}, {"appear", 2}, {"blast", 3}});
    writeSheet(resources, "sprites.bump_round", 100, {{"static", 1}, {"round_bump", 3}});
    writeSheet(resources, "sprites.spikes", 100, {{"spikes", 1}});
    writeSheet(resources, "sprites.button", 100, {{"idle", 1}, {"activated", 1}});
    writeSheet(resources, "sprites.linked_block", 100, {{"idle", 4}, {"activated", 1}});
    writeSheet(resources, "sprites.laser_light", 100, {{"laser_light", 2}});
    writeSheet(resources, "sprites.timer_yellow", 100, {{"timer", 13}});
    writeSheet(resources, "sprites.character", 100, {{"idle", 3, 0}, {"happy", 2}, {"unhappy", 2}});
    context.physics.start();
    context.physics.setGravity({0, 0});
    context.physics.setIterations(24, 24);
  }

  // Each configuration has its own allocation, so its address survives growth of the vector and a
  // kind may go on referring to it.
  const nlohmann::json& keep(nlohmann::json config) {
    configs.push_back(std::make_unique<nlohmann::json>(std::move(config)));
    return *configs.back();
  }
  // The object stays in the fixture's list even after its destroy() is called, so the returned
  // reference remains usable until teardown.
  template <class T>
  T& build(nlohmann::json config) {
    auto object = std::make_unique<T>(context, keep(std::move(config)), &layer);
    T& ref = *object;
    objects.push_back(std::move(object));
    return ref;
  }
  TestBall& ball(float x, float y) {
    auto object = std::make_unique<TestBall>(context, x, y);
    TestBall& ref = *object;
    objects.push_back(std::move(object));
    return ref;
  }
  // Keeps every bus event of these names.
  void listen(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      // The listener captures the fixture and is registered under the recorder's id. Names that
      // were not asked for never reach the list, so an empty list says nothing about them.
      app.runtime().addListener(name, recorder.ownerId(), [this](const engine::Event& e) {
        heard.push_back({e.name, e});
        return false;
      });
    }
  }
  std::vector<std::string> heardNames() const {
    std::vector<std::string> names;
    for (const auto& h : heard) names.push_back(h.name);
    return names;
  }
  // Needs playSound among the names given to listen, otherwise the result is empty whatever was
  // played.
  std::vector<std::string> sounds() const {
    std::vector<std::string> names;
    for (const auto& h : heard) {
      if (h.name == "playSound") names.push_back(h.event.getText("sound"));
    }
    return names;
  }
  // A contact delivered as the physics binding delivers it.
  static void touch(game::BlockObject& object, game::BlockObject& other, const char* phase, int selfElement) {
    // Runs the object's handlers at once, without a physics step. Only the first object is told; a
    // test that needs the other side's reaction has to send that contact too. The touched element
    // of the other object is given as 1.
    engine::Event event("collision");
    event.set("phase", phase).set("target", object.view()).set("other", other.view()).set("selfElement", selfElement)
        .set("otherElement", 1);
    object.view()->dispatchEvent(event);
  }
  void dispatch(const char* name) { app.runtime().dispatch(engine::Event(name)); }

  // Members are destroyed in reverse order, and this order relies on it: the objects go first,
  // while their configurations, the layer, the context and the app are still alive. A new member
  // that objects refer to belongs above them.
  testing_support::TempResources resources;
  engine::App app;
  game::Context context{app};
  engine::Group& layer = app.stage().scenes().emplace<engine::Group>();
  engine::Owner recorder;
  std::vector<Heard> heard;
  std::vector<std::unique_ptr<nlohmann::json>> configs;
  std::vector<std::unique_ptr<game::BlockObject>> objects;
};

// Going through a vector gives a JSON array of numbers. It is inline because several test sources
// include this header.
inline nlohmann::json flatShape(std::initializer_list<float> points) { return nlohmann::json(std::vector<float>(points)); }

}  // namespace kindTest
