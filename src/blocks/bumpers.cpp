/*
 * Pushes the ball with an impulse as it leaves a bumper. A face bumper looks its impulse up once,
 * in the constructor, by shape, angle and flip; a "began" contact on its strip arms applyForce and
 * the next "ended" one spends it. The round bumper keeps no state between contacts and takes its
 * direction from the two centres when the ball leaves.
 */
#include "blocks/bumpers.hpp"

#include "blocks/kindSupport.hpp"
#include "core/context.hpp"
#include "core/planeGeometry.hpp"
#include "engine/core/log.hpp"
#include "engine/json/values.hpp"
#include "engine/physics/body.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>

namespace game {

namespace json = engine::json;

namespace {

constexpr float FORCE = static_cast<float>(GameConfiguration::BUMP_FORCE);

// Rows by angle 0, 90, 180, 270.
constexpr std::array<engine::Point, 4> SQUARE_IMPULSES{{{0, -FORCE}, {FORCE, 0}, {0, FORCE}, {-FORCE, 0}}};
constexpr std::array<engine::Point, 4> TRIANGLE_IMPULSES{
    {{FORCE, -FORCE}, {FORCE, FORCE}, {-FORCE, FORCE}, {-FORCE, -FORCE}}};

void push(BlockObject& ball, engine::Point impulse) {
  if (auto* shown = ball.view()) {
    if (auto* body = engine::Body::of(*shown)) body->applyLinearImpulse(impulse);
  }
}

}  // namespace

std::optional<engine::Point> faceBumperImpulse(BumperShape shape, double angleDeg, bool flip) {
  const double row = angleDeg / 90;
  // Only exact quarter turns from 0 to 270 have a row: 180 gives row 2, while 45 gives 0.5 and -90
  // gives -1, both without an impulse.
  if (row != std::floor(row) || row < 0 || row > 3) return std::nullopt;
  const auto index = static_cast<std::size_t>(row);
  if (shape == BumperShape::SQUARE) return SQUARE_IMPULSES[index];
  engine::Point impulse = TRIANGLE_IMPULSES[index];
  // Only the triangle is mirrored: at 90 degrees {FORCE, FORCE} becomes {-FORCE, FORCE}.
  if (flip) impulse.x = -impulse.x;
  return impulse;
}

FaceBumper::FaceBumper(Context& context, const nlohmann::json& conf, BumperShape shape)
    : Block(context, conf, nullptr), shape(shape) {
  objectType = "Bump";
  const double angle = json::getNumber(conf, "angle", 0);
  impulse = faceBumperImpulse(shape, angle, json::getBool(conf, "flip", false));
  if (!impulse) engine::log::warn("bumper: angle {} has no push", angle);
  listenToContacts(*this, [this](const engine::Event& e) { onContact(e); });
}

void FaceBumper::onContact(const engine::Event& collision) {
  BlockObject* ball = ballOf(context, collision);
  if (!ball) return;
  if (collision.getText("phase") == "began") {
    // Element 1, also assumed when the event names none, is the plain body and only sounds.
    if (collision.getNumber("selfElement", 1) >= 2) {
      applyForce = true;
      playSet(view(), "blast");
      requestSound(context, shape == BumperShape::SQUARE ? "bump" : "triangleBump");
    } else {
      requestSound(context, "collisionBlock");
    }
    return;
  }
  if (collision.getText("phase") == "ended" && applyForce) {
    // Disarmed before the push, so one arming gives one push at most.
    applyForce = false;
    if (impulse) push(*ball, *impulse);
  }
}

RoundBump::RoundBump(Context& context, const nlohmann::json& conf, engine::Group*)
    : Block(context, conf, nullptr) {
  objectType = "RoundBlock";
  listenToContacts(*this, [this](const engine::Event& e) { onContact(e); });
}

void RoundBump::onContact(const engine::Event& collision) {
  BlockObject* ball = ballOf(context, collision);
  auto* shown = view();
  if (!ball || !shown || !ball->view()) return;
  if (collision.getText("phase") == "began") {
    requestSound(context, "roundBump");
    playSet(shown, "round_bump");
    return;
  }
  if (collision.getText("phase") != "ended") return;
  // Both centres are taken in content coordinates, since the ball and the bumper may sit in
  // different groups.
  const engine::Point centre = shown->localToContent({0, 0});
  const engine::Point ballCentre = ball->view()->localToContent({0, 0});
  const engine::Point away = normalizeVector(ballCentre.x - centre.x, ballCentre.y - centre.y);
  const float force = FORCE * PUSH_SCALE;
  // A direction of {0.6, 0.8} gives {0.72, 0.96} times FORCE with PUSH_SCALE at 1.2.
  push(*ball, {away.x * force, away.y * force});
}

}  // namespace game
