// One physics step of a level-sized world (1 ball, 150 static tiles, 20 kinematic sensor orbs)
// through the binding and with raw Box2D in the same run, in the game's settings. The ball is
// dropped again every 2 s so that both worlds keep colliding instead of falling asleep.
#include "engine/app/app.hpp"
#include "engine/display/shapes.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/physics.hpp"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <vector>

namespace {

// Pixels to one Box2D metre, applied only in the raw world. The binding world is not given this
// number here, so the two worlds match in size only while the binding's own scale is also 30.
constexpr float SCALE = 30;
constexpr float GRAVITY = 40;
constexpr int ITERATIONS = 24;
constexpr int STEPS_PER_DROP = 120;
constexpr float BALL_RADIUS = 12;
constexpr float TILE_HALF = 10;
constexpr float ORB_RADIUS = 20;

struct Layout {
  std::vector<engine::Point> tiles, orbs;
};

// Puts 4 rows of 5 orbs, centred from (40, 80) to (280, 200), above 10 rows of 15 tiles, from (11,
// 240) to about (309, 456). The lowest orb edge is at 220 and the highest tile edge at 230, so a
// falling ball passes the sensors' rows before it meets a tile.
Layout layout() {
  Layout l;
  for (int row = 0; row < 10; ++row) {
    for (int column = 0; column < 15; ++column) {
      l.tiles.push_back({11 + column * 21.3f, 240 + row * 24.f});
    }
  }
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 5; ++column) {
      l.orbs.push_back({40 + column * 60.f, 80 + row * 40.f});
    }
  }
  return l;
}

// Spreads the drops over x from 40 to 279 without a random source, so both worlds get the same
// series: 40, 93, 146, 199, 252, 65 and so on. 53 and 240 share no factor, so an x comes back only
// after 240 drops.
engine::Point dropPoint(int drop) { return {40 + static_cast<float>((drop * 53) % 240), 20}; }

// The app is declared before physics because members are built in that order and physics takes the
// app. The orb listeners hold this object's address, so it must stay where it was built.
struct BindingWorld {
  engine::App app{{.headless = true}};
  engine::Physics physics{app};
  engine::Rect* ball = nullptr;
  engine::Body* ballBody = nullptr;
  int contacts = 0;

  explicit BindingWorld(const Layout& l) {
    physics.start();
    physics.setGravity({0, GRAVITY});
    physics.setIterations(ITERATIONS, ITERATIONS);
    auto& level = app.stage().scenes();
    const std::vector<engine::Point> square{{-TILE_HALF, -TILE_HALF}, {TILE_HALF, -TILE_HALF},
                                            {TILE_HALF, TILE_HALF}, {-TILE_HALF, TILE_HALF}};
    for (const auto p : l.tiles) {
      auto& tile = level.emplace<engine::Rect>(20.f, 20.f);
      tile.setPosition(p.x, p.y);
      physics.addBody(tile, {.type = engine::BodyType::STATIC,
                             .elements = {{.shape = square, .bounce = 0.6f, .friction = 0.1f}}});
    }
    for (const auto p : l.orbs) {
      auto& orb = level.emplace<engine::Rect>(40.f, 40.f);
      orb.setPosition(p.x, p.y);
      physics.addBody(orb, {.type = engine::BodyType::KINEMATIC,
                            .elements = {{.radius = ORB_RADIUS, .isSensor = true}}});
      orb.events().addListener("collision", orb.ownerId(), [this](const engine::Event&) {
        ++contacts;
        return false;
      });
    }
    ball = &level.emplace<engine::Rect>(24.f, 24.f);
    ballBody = physics.addBody(*ball, {.type = engine::BodyType::DYNAMIC,
                                       .elements = {{.radius = BALL_RADIUS, .bounce = 0.33f,
                                                     .friction = 0, .density = 0}},
                                       .isBullet = true});
  }

  void drop(int n) {
    const auto p = dropPoint(n);
    ball->setPosition(p.x, p.y);
    ballBody->setLinearVelocity({60, 0});
  }
};

// Counts both the start and the end of a contact, tiles included, so its total can't be set beside
// the binding's count, which comes from the orbs alone.
class CountingListener final : public b2ContactListener {
 public:
  void BeginContact(b2Contact*) override { ++contacts; }
  void EndContact(b2Contact*) override { ++contacts; }
  int contacts = 0;
};

struct RawWorld {
  b2World world{b2Vec2(0, GRAVITY)};
  CountingListener listener;
  b2Body* ball = nullptr;

  // The shapes can be locals because CreateFixture clones them. The ball waits at the origin until
  // drop places it, which has to happen before the first step.
  explicit RawWorld(const Layout& l) {
    world.SetContactListener(&listener);
    b2PolygonShape square;
    square.SetAsBox(TILE_HALF / SCALE, TILE_HALF / SCALE);
    for (const auto p : l.tiles) add(b2_staticBody, p, square, false, 1);
    b2CircleShape orb;
    orb.m_radius = ORB_RADIUS / SCALE;
    for (const auto p : l.orbs) add(b2_kinematicBody, p, orb, true, 1);
    b2CircleShape circle;
    circle.m_radius = BALL_RADIUS / SCALE;
    ball = add(b2_dynamicBody, {0, 0}, circle, false, 1);
    ball->SetBullet(true);
  }

  b2Body* add(b2BodyType type, engine::Point p, const b2Shape& shape, bool sensor, float density) {
    b2BodyDef def;
    def.type = type;
    def.position.Set(p.x / SCALE, p.y / SCALE);
    b2Body* body = world.CreateBody(&def);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.isSensor = sensor;
    fixture.density = density;
    body->CreateFixture(&fixture);
    return body;
  }

  void drop(int n) {
    const auto p = dropPoint(n);
    ball->SetTransform(b2Vec2(p.x / SCALE, p.y / SCALE), 0);
    ball->SetLinearVelocity(b2Vec2(60 / SCALE, 0));
    // SetTransform does not wake a body, and a ball left asleep would cost the raw world almost
    // nothing to step.
    ball->SetAwake(true);
  }
};

template <class F>
double microseconds(F&& step) {
  const auto start = std::chrono::steady_clock::now();
  step();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
      .count();
}

void physicsStep(benchmark::State& state) {
  const Layout l = layout();
  BindingWorld binding(l);
  RawWorld raw(l);
  double bindingUs = 0, rawUs = 0;
  std::int64_t steps = 0;
  for (auto _ : state) {
    // True at step 0, so both balls are placed before the first timed step, then at 120, 240 and
    // so on: step 240 gives drop 2 and x 146 in each world. The drops stay outside both
    // microseconds calls, though the benchmark's own iteration time includes them.
    if (steps % STEPS_PER_DROP == 0) {
      binding.drop(static_cast<int>(steps / STEPS_PER_DROP));
      raw.drop(static_cast<int>(steps / STEPS_PER_DROP));
    }
    bindingUs += microseconds([&] { binding.physics.step(); });
    rawUs += microseconds(
        [&] { raw.world.Step(engine::PHYSICS_TIME_STEP_SEC, ITERATIONS, ITERATIONS); });
    ++steps;
  }
  state.counters["binding_us"] = bindingUs / static_cast<double>(steps);
  state.counters["raw_box2d_us"] = rawUs / static_cast<double>(steps);
  // Divides total by total, so costly colliding steps weigh by their cost, which a mean of
  // per-step ratios would lose.
  state.counters["ratio"] = bindingUs / rawUs;
  state.counters["sensor_events"] = binding.contacts;
  state.SetLabel("per iteration: one binding step + one raw Box2D step");
}
BENCHMARK(physicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
