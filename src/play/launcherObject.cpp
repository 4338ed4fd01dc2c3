/*
 * Runs the launch animation and lets the ball go partway through it. go() starts the set, the
 * sprite's own events then arrive in onFrame, and that calls release() once the release frame is
 * reached. Two flags steer this: playing marks a launch still pending, and released stops a second
 * push from the later frames. The runtime's pause and resume events halt and continue the sprite
 * in between. The ball has to be set before the release frame, or the blast plays with nothing
 * pushed.
 */
#include "play/launcherObject.hpp"

#include "blocks/playerController.hpp"
#include "core/context.hpp"
#include "engine/physics/body.hpp"
#include "engine/sprite/spriteGroup.hpp"

namespace game {

namespace {
constexpr const char* LAUNCHER_SHEET = "sprites.launcher";
constexpr const char* BLAST_SHEET = "sprites.blast";
}  // namespace

LauncherObject::LauncherObject(Context& context, float x, float y, engine::Group* group)
    : context(context) {
  engine::Group& parent = group ? *group : context.app.stage().scenes();
  auto& shown = parent.add(context.spriteLoader.getSpriteFact(LAUNCHER_SHEET).newSpriteGroup());
  shown.setPosition(x, y);
  shown.setVisible(false);
  auto& blasting = parent.add(context.spriteLoader.getSpriteFact(BLAST_SHEET).newSpriteGroup());
  blasting.setPosition(x, y + BLAST_OFFSET);
  blasting.setRotation(180);
  blasting.setVisible(false);
  launcher = shown;
  blastSprite = blasting;
  shown.events().addListener("sprite", ownerId(), [this](const engine::Event& e) {
    onFrame(e);
    return false;
  });
  context.app.runtime().addListener("onPause", *this);
  context.app.runtime().addListener("onResume", *this);
}

LauncherObject::~LauncherObject() { destroy(); }

void LauncherObject::show() {
  if (auto* shown = launcher.get()) {
    shown->setVisible(true);
    shown->toFront();
  }
}

void LauncherObject::setPlayer(Ball& ball) { player = ball; }

// Clearing released arms the next release; without it a second launch would play its frames and
// never push the ball.
void LauncherObject::go() {
  released = false;
  play("launcher");
  engine::Event sound("playSound");
  sound.set("sound", "launcher");
  context.app.runtime().dispatch(sound);
  if (auto* shown = launcher.get()) shown->toFront();
}

void LauncherObject::play(std::string_view setName) {
  auto* shown = launcher.get();
  if (!shown) return;
  playing = true;
  if (setName.empty()) {
    shown->play();
  } else {
    shown->play(setName);
  }
}

void LauncherObject::cancel() {
  // With playing cleared first, onFrame ignores a frame step reported while the sprite is put
  // back.
  playing = false;
  if (auto* shown = launcher.get()) {
    shown->pause();
    shown->showFrame(1);
  }
}

void LauncherObject::destroy() {
  player.reset();
  // Read before the references are reset, so that a second call, such as the destructor's after an
  // explicit destroy(), stops below and does not dispose of the sheets twice.
  const bool hadSprites = launcher || blastSprite;
  if (auto* shown = blastSprite.get()) shown->removeFromParent();
  if (auto* shown = launcher.get()) shown->removeFromParent();
  launcher.reset();
  blastSprite.reset();
  if (!hadSprites) return;
  context.app.runtime().removeListener("onPause", *this);
  context.app.runtime().removeListener("onResume", *this);
  context.spriteLoader.disposeSpriteFact(LAUNCHER_SHEET);
  context.spriteLoader.disposeSpriteFact(BLAST_SHEET);
}

bool LauncherObject::onEvent(const engine::Event& event) {
  auto* shown = launcher.get();
  if (!shown) return false;
  if (event.name == "onPause") {
    // The flag playing is left as it is, which is how "onResume" knows that a launch was
    // interrupted.
    shown->pause();
  } else if (event.name == "onResume" && playing) {
    if (auto* ball = player.get(); ball && ball->body()) ball->body()->setActive(false);
    play();
  }
  return false;
}

void LauncherObject::onFrame(const engine::Event& event) {
  const std::string phase = event.getText("phase");
  if (phase == "end") {
    if (auto* shown = launcher.get()) shown->pause();
    playing = false;
  } else if (phase == "next" && playing && !released) {
    // At or past the release frame, should the animation ever skip one.
    if (auto* shown = launcher.get(); shown && shown->currentFrame() >= RELEASE_FRAME) release();
  }
}

void LauncherObject::release() {
  released = true;
  if (auto* ball = player.get(); ball && ball->body()) {
    // The body is switched on before the impulse, so that the push meets a body that takes part in
    // the simulation.
    ball->body()->setActive(true);
    ball->body()->applyLinearImpulse({0, static_cast<float>(GameConfiguration::LAUNCHER_FORCE)});
  }
  if (auto* blasting = blastSprite.get()) {
    blasting->setVisible(true);
    // Raising the launcher again keeps the blast drawn behind it.
    if (auto* shown = launcher.get()) shown->toFront();
    blasting->play("blast_x2");
  }
  playing = false;
}

}  // namespace game
