// What the game costs over the physics it runs, in one run. quorzel-levelcheck's work on levels
// 1-1 to 1-8 with their designer's solutions, per frame with the load (save file, level scene,
// reveal) included and per play frame alone, over a raw Box2D step of a copy of the same level's
// bodies made by the benchmark once the ball moves; and the time from a run's start to its launch.
// The last frame drawn of a level in play is in drawnFrameBench.cpp.
#include "benchLevels.hpp"

#include "core/context.hpp"
#include "core/gameConfiguration.hpp"
#include "play/gamecontroller.hpp"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <map>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

double microsecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::micro>(to - from).count();
}

void copyJoint(const b2Joint& joint, b2World& into, const std::map<const b2Body*, b2Body*>& bodies) {
  // Box2D's joint getters of bodies are not const; nothing is changed through them.
  b2Joint& readable = const_cast<b2Joint&>(joint);
  b2Body* a = bodies.at(readable.GetBodyA());
  b2Body* b = bodies.at(readable.GetBodyB());
  if (joint.GetType() == e_revoluteJoint) {
    const auto& pivot = static_cast<const b2RevoluteJoint&>(joint);
    b2RevoluteJointDef def;
    def.Initialize(a, b, pivot.GetAnchorA());
    def.referenceAngle = pivot.GetReferenceAngle();
    def.enableLimit = pivot.IsLimitEnabled();
    def.lowerAngle = pivot.GetLowerLimit();
    def.upperAngle = pivot.GetUpperLimit();
    def.collideConnected = joint.GetCollideConnected();
    into.CreateJoint(&def);
  } else if (joint.GetType() == e_weldJoint) {
    b2WeldJointDef def;
    def.Initialize(a, b, joint.GetAnchorA());
    def.referenceAngle = static_cast<const b2WeldJoint&>(joint).GetReferenceAngle();
    def.collideConnected = joint.GetCollideConnected();
    into.CreateJoint(&def);
  }
}

// Every body, fixture and joint of the game's world in its current state, in a world of its own
// with no listener: what Box2D alone would step.
std::unique_ptr<b2World> copyWorld(const b2World& source) {
  auto copy = std::make_unique<b2World>(source.GetGravity());
  std::map<const b2Body*, b2Body*> bodies;
  for (const b2Body* body = source.GetBodyList(); body; body = body->GetNext()) {
    b2BodyDef def;
    def.type = body->GetType();
    def.position = body->GetPosition();
    def.angle = body->GetAngle();
    def.linearVelocity = body->GetLinearVelocity();
    def.angularVelocity = body->GetAngularVelocity();
    def.linearDamping = body->GetLinearDamping();
    def.angularDamping = body->GetAngularDamping();
    def.allowSleep = body->IsSleepingAllowed();
    def.awake = body->IsAwake();
    def.fixedRotation = body->IsFixedRotation();
    def.bullet = body->IsBullet();
    def.enabled = body->IsEnabled();
    def.gravityScale = body->GetGravityScale();
    b2Body* made = copy->CreateBody(&def);
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
      b2FixtureDef element;
      element.shape = fixture->GetShape();
      element.friction = fixture->GetFriction();
      element.restitution = fixture->GetRestitution();
      element.restitutionThreshold = fixture->GetRestitutionThreshold();
      element.density = fixture->GetDensity();
      element.isSensor = fixture->IsSensor();
      element.filter = fixture->GetFilterData();
      made->CreateFixture(&element);
    }
    b2MassData mass;
    body->GetMassData(&mass);
    made->SetMassData(&mass);
    bodies.emplace(body, made);
  }
  for (const b2Joint* joint = source.GetJointList(); joint; joint = joint->GetNext()) {
    copyJoint(*joint, *copy, bodies);
  }
  return copy;
}

bool somethingMoves(const b2World& world) {
  for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
    if (body->GetType() == b2_dynamicBody && body->IsAwake() && body->GetLinearVelocity().LengthSquared() > 0)
      return true;
  }
  return false;
}

struct LevelCost {
  double runUs = 0;     // the whole run
  double launchUs = 0;  // from the start to the launch
  double playUs = 0;    // the play frames
  int frames = 0;       // play frames
  double rawUs = 0;     // raw steps of the copy
  int rawSteps = 0;
};

LevelCost measureLevel(const std::string& levelId, const std::filesystem::path& scratch) {
  LevelCost cost;
  std::unique_ptr<b2World> copy;
  int copiedAt = 0;
  Clock::time_point launch, last;
  Clock::duration copying{};  // left out of the play's time
  auto options = bench::checkerOptions(scratch);
  options.onPlayFrame = [&](game::Context& context, int played) {
    last = Clock::now();
    if (played == 0) launch = last;
    const b2World* world = context.physics.box2dWorld();
    if (!copy && world && somethingMoves(*world)) {
      copy = copyWorld(*world);
      copiedAt = played;
      copying = Clock::now() - last;
    }
  };
  const auto start = Clock::now();
  const auto result = levelcheck::runLevel(levelId, options);
  cost.runUs = microsecondsBetween(start, Clock::now() - copying);
  cost.launchUs = microsecondsBetween(start, launch);
  cost.playUs = microsecondsBetween(launch, last - copying);
  cost.frames = result.frames;
  if (!copy) return cost;
  for (int step = copiedAt; step < result.frames; ++step) {
    const auto before = Clock::now();
    copy->Step(engine::PHYSICS_TIME_STEP_SEC, game::GameConfiguration::PHYSICS_VELOCITY_ITERATION,
               game::GameConfiguration::PHYSICS_POSITION_ITERATION);
    cost.rawUs += microsecondsBetween(before, Clock::now());
    ++cost.rawSteps;
  }
  return cost;
}

void checkerOverRawBox2d(benchmark::State& state) {
  const bench::ScratchFolder scratch("quorzel-bench-checker");
  LevelCost total;
  int loads = 0;
  for (auto _ : state) {
    for (const std::string& levelId : bench::WORLD_ONE) {
      const LevelCost cost = measureLevel(levelId, scratch.fresh());
      if (cost.frames == 0) state.SkipWithError("a level did not load");
      total.runUs += cost.runUs;
      total.launchUs += cost.launchUs;
      total.playUs += cost.playUs;
      total.frames += cost.frames;
      total.rawUs += cost.rawUs;
      total.rawSteps += cost.rawSteps;
      ++loads;
    }
  }
  if (total.rawSteps == 0 || total.frames == 0) return;
  const double simulatedFrames = total.frames + loads * (game::GameController::REVEAL_FRAMES + 1);
  const double rawStepUs = total.rawUs / total.rawSteps;
  state.counters["raw_step_us"] = rawStepUs;
  state.counters["frame_us_load_included"] = total.runUs / simulatedFrames;
  state.counters["play_frame_us"] = total.playUs / total.frames;
  state.counters["ratio_load_included"] = total.runUs / simulatedFrames / rawStepUs;
  state.counters["ratio_play_frames"] = total.playUs / total.frames / rawStepUs;
  state.counters["load_ms"] = total.launchUs / loads / 1000;
  state.SetLabel("levels 1-1..1-8; ratios over one raw Box2D step; load_ms: start to launch");
}
BENCHMARK(checkerOverRawBox2d)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
