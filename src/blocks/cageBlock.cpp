/*
 * Runs the final cage: a hanging physics body that loses its locks hit by hit until it opens and
 * the game ends. Contacts enter through onContact, which sends spike touches to the ball's death
 * and other touches to countHit; touch selects the damage, and the last hit starts the opening
 * animation, whose frames lead to "gameEnded". The flags applied, opening and ended decide which
 * contacts and resets still count. endPlay undoes the damage as long as the end has not been
 * announced, using the home positions stored at construction.
 */
#include "blocks/cageBlock.hpp"

#include "blocks/kindSupport.hpp"
#include "core/context.hpp"
#include "engine/physics/body.hpp"
#include "play/draggableHandler.hpp"

#include <nlohmann/json.hpp>

namespace game {
namespace {

constexpr std::string_view SMALL_SMOKE_SHEET = "worlds.4.final.smoke";
constexpr std::string_view BIG_SMOKE_SHEET = "worlds.4.final.big_smoke";
constexpr double FALL_MS = 300;
constexpr int FIRST_GLINT_MS = 1000;
constexpr float HALF_SIDE = 40;
// With y pointing down, -47 lies 7 points above the cage's top edge at -40.
constexpr float SPIKES_TOP = -47;
// Each of the two rows of spikes is 40 wide: side by side they make one even row over the top.
constexpr float SPIKES_ROW_MIDDLE = 20;
// The chains hold the cage 14 points in from its sides and 20 below its top.
constexpr engine::Point LEFT_CORNER{-HALF_SIDE + 14, -HALF_SIDE + 20};
// Measured from the cage's centre, the two corners come to (-26, -20) and (26, -20).
constexpr engine::Point RIGHT_CORNER{HALF_SIDE - 14, -HALF_SIDE + 20};
// The glint places: 1 and 4 on the big padlock, 2 by the right padlock, 3 by the left one.
constexpr std::array<engine::Point, 4> GLINT_PLACES{{{10, 33}, {53, 17}, {-53, 17}, {-10, 33}}};
// The cage is light (density 0.01, about 0.08 kg): the ball's own push and the hit impulse swing
// it; the damping lets the swing die down between hits.
constexpr float CAGE_LINEAR_DAMPING = 0.3f;
constexpr float CAGE_ANGULAR_DAMPING = 1;

const nlohmann::json& parts() {
  // Static, so the entries outlive the objects built from them. Indexing a const table does not
  // add missing keys, so a name used below must be present here.
  static const nlohmann::json table = {
      {"cage", {{"spriteSheetName", "worlds.4.final.cage"}}},
      {"eye", {{"spriteSheetName", "worlds.4.final.quib_eye"}}},
      {"smallLeftPadlock", {{"img", "worlds/4/final/small_padlock.png"}, {"width", 36}, {"height", 36}}},
      {"smallRightPadlock",
       {{"img", "worlds/4/final/small_padlock.png"}, {"width", 36}, {"height", 36}, {"flip", true}}},
      {"bigPadlock", {{"img", "worlds/4/final/big_padlock.png"}, {"width", 72}, {"height", 42}}},
      {"leftStaticChain", {{"img", "worlds/4/final/chain.png"}, {"width", 44}, {"height", 21}}},
      {"rightStaticChain", {{"img", "worlds/4/final/chain.png"}, {"width", 44}, {"height", 21}, {"flip", true}}},
      {"spikes", {{"spriteSheetName", "sprites.spikes"}, {"idleAnimationName", "spikes"}, {"angle", -90}}},
      {"lockBright", {{"spriteSheetName", "worlds.4.final.lock_bright"}}},
  };
  return table;
}

// The square and the spikes share this material and filter. The ball bounces off both alike; a
// contact tells them apart by element number.
engine::BodyElement cageElement(std::vector<engine::Point> shape) {
  engine::BodyElement element;
  element.shape = std::move(shape);
  element.density = 0.01f;
  element.bounce = 0.6f;
  element.filter.categoryBits = 3;
  element.filter.maskBits = 4;  // the ball's category 5 has this bit; the chains' 2 has not
  return element;
}

}  // namespace

CageBlock::CageBlock(Context& context, const nlohmann::json& conf, engine::Group* parent) : BlockObject(context) {
  // Without a parent the cage goes into the stage's scene group. The chains are later hung in this
  // same group, beside the cage and not inside it.
  engine::Group& level = parent ? *parent : context.app.stage().scenes();
  auto& shown = level.emplace<engine::Group>();
  // Must come before buildBody() and hang(), which reach the group through view().
  attach(shown);
  configuration = &conf;
  objectType = "Cage";
  shown.setPosition(PLACE.x, PLACE.y);

  auto& tools = context.tools;
  const auto& table = parts();
  cage = tools.loadSpriteWithConfiguration(table["cage"], &shown);
  eye = tools.loadSpriteWithConfiguration(table["eye"], &shown);
  const auto place = [&](Part& part, const char* name, engine::Point at) {
    auto& picture = tools.loadObjectWithConfiguration(table[name], &shown);
    picture.setPosition(at.x, at.y);
    // The place is kept as the part's home: fall() measures its target from it and endPlay() puts
    // the part back there.
    part = {picture, at};
  };
  place(smallLeftPadlock, "smallLeftPadlock", {-43, 22});
  place(smallRightPadlock, "smallRightPadlock", {43, 22});
  place(bigPadlock, "bigPadlock", {0, 38});
  place(leftStaticChain, "leftStaticChain", {-24, 17});
  place(rightStaticChain, "rightStaticChain", {24, 17});
  spikesLeft = tools.loadSpriteWithConfiguration(table["spikes"], &shown);
  spikesLeft->setPosition(-SPIKES_ROW_MIDDLE, SPIKES_TOP);
  spikesRight = tools.loadSpriteWithConfiguration(table["spikes"], &shown);
  spikesRight->setPosition(SPIKES_ROW_MIDDLE, SPIKES_TOP);
  lockBright = tools.loadSpriteWithConfiguration(table["lockBright"], &shown);
  lockBright->setVisible(false);
  cage->showFrame(1);
  // The cage sprite is held still, as hits choose its frame by hand until the opening plays it.
  cage->pause();
  cage->events().addListener("sprite", ownerId(), [this](const engine::Event&) {
    onCageFrame();
    return false;
  });

  // The body has to exist before hang() joins the chains to it.
  buildBody();
  hang(level);
  shown.events().addListener("collision", ownerId(), [this](const engine::Event& e) {
    onContact(e);
    return false;
  });
  auto& bus = context.app.runtime();
  subscribe();
  // subscribe() covers showing, hiding and the reset, so the start of play needs its own line.
  bus.addListener("onStart", *this);
  // The horizontal limit stays as configured; just the vertical one is replaced.
  context.draggableHandler.setMaxLimit(context.gameConfiguration.draggableMaxLimit.x, DRAG_MAX_Y);
  // The first glint comes after 1000 ms plus 1 to 2000, so between 1001 and 3000 ms. Later ones
  // follow at 2000 to 4000 ms.
  scheduleGlint(1, 2000);
}

void CageBlock::buildBody() {
  engine::BodyDef def;
  def.type = engine::BodyType::DYNAMIC;
  // onContact tells the two shapes apart by their number, so their order matters: first the 80 by
  // 80 square, then the strip of spikes, 80 wide and 7 high, resting on its top edge.
  def.elements = {cageElement({{-HALF_SIDE, -HALF_SIDE}, {HALF_SIDE, -HALF_SIDE}, {HALF_SIDE, HALF_SIDE}, {-HALF_SIDE, HALF_SIDE}}),
                  cageElement({{-HALF_SIDE, SPIKES_TOP}, {HALF_SIDE, SPIKES_TOP}, {HALF_SIDE, -HALF_SIDE}, {-HALF_SIDE, -HALF_SIDE}})};
  def.linearDamping = CAGE_LINEAR_DAMPING;
  def.angularDamping = CAGE_ANGULAR_DAMPING;
  def.name = "cage";
  if (auto* shown = view()) context.physics.addBody(*shown, def);
}

// The chains are laid out to end where the resting cage's corners are, so the joints start
// closed: a cage jumped into place would make the solver yank the links after it.
void CageBlock::hang(engine::Group& parent) {
  auto* shown = view();
  if (!shown) return;
  // The corners are relative to the cage, while chains and joints need points in the level, hence
  // the sum with PLACE. The same point ends the chain and carries the joint.
  const engine::Point left{PLACE.x + LEFT_CORNER.x, PLACE.y + LEFT_CORNER.y};
  const engine::Point right{PLACE.x + RIGHT_CORNER.x, PLACE.y + RIGHT_CORNER.y};
  hanging = std::make_unique<CageChains>(context, parent, left, right);
  if (auto* link = hanging->lastLeft()) context.physics.addPivotJoint(*link, *shown, left);
  if (auto* link = hanging->lastRight()) context.physics.addPivotJoint(*link, *shown, right);
}

void CageBlock::onContact(const engine::Event& collision) {
  // These tests come before the choice of element, so during a hit window or the opening the
  // spikes do not react either.
  if (applied || opening || collision.getText("phase") != "began") return;
  BlockObject* ball = ballOf(context, collision);
  if (!ball) return;
  const int element = static_cast<int>(collision.getNumber("selfElement", CAGE_ELEMENT));
  if (element == SPIKES_ELEMENT) {
    // The death is announced after the contact, not from within it, so listeners do not run in the
    // middle of the collision. The ball may be gone by then, which the weak reference detects.
    context.postponnedEvent.addEvent(ownerId(), [this, player = engine::Ref<engine::Owner>(ball)] {
      if (auto* dying = dynamic_cast<BlockObject*>(player.get())) {
        engine::Event event("onBallDie");
        event.set("player", *dying);
        context.app.runtime().dispatch(event);
      }
    }, 1);
    return;
  }
  countHit(*ball);
}

void CageBlock::countHit(BlockObject& ball) {
  ++touch;
  if (touch == 1) {
    fall(smallLeftPadlock, -50, 30, -45);
    playSmoke(smallSmoke, SMALL_SMOKE_SHEET, smallLeftPadlock.home);
  } else if (touch == 2) {
    fall(smallRightPadlock, 50, 30, 45);
    playSmoke(smallSmoke, SMALL_SMOKE_SHEET, smallRightPadlock.home);
  } else if (touch == 3) {
    fall(bigPadlock, 0, 30, 0);
    fall(leftStaticChain, -30, 30, 0);
    fall(rightStaticChain, 30, 30, 0);
    playSmoke(bigSmoke, BIG_SMOKE_SHEET, {0, 0});
  } else if (touch < OPENING_HIT) {
    playSmoke(bigSmoke, BIG_SMOKE_SHEET, {0, 0});
    // Frame 1 is the whole cage, so damage starts at frame 2: a touch of 4 shows frame 4 - 2 = 2,
    // and each further hit below the opening one moves on by one.
    if (auto* sprite = cage.get()) sprite->showFrame(touch - 2);
  } else {
    open(ball);
  }
  // Closes the hit window until the timer below opens it again, so that a bounce with several
  // quick contacts counts as one hit.
  applied = true;
  if (auto* ballView = ball.view(); ballView && view()) {
    const auto* ballBody = engine::Body::of(*ballView);
    auto* cageBody = engine::Body::of(*view());
    if (ballBody && cageBody) {
      const engine::Point v = ballBody->linearVelocity();
      // The push follows the ball's velocity at the time of the contact, so a faster ball swings
      // the cage further. The opening hit pushes it too.
      cageBody->applyLinearImpulse({v.x * IMPULSE_PER_SPEED, v.y * IMPULSE_PER_SPEED});
    }
  }
  appliedTimer = context.app.timers().performWithDelay(ownerId(), HIT_WINDOW_MS, [this] { applied = false; });
}

void CageBlock::fall(Part& part, float dx, float dy, float degrees) {
  auto* picture = part.view.get();
  if (!picture) return;
  // Targets are offsets from home, not from the current place. The left padlock at (-43, 22) moves
  // to (-93, 52) while it turns by -45 degrees and fades out; the picture stays in the group,
  // invisible, for endPlay() to restore.
  context.app.transitions().to(*picture, {{{engine::Property::X, part.home.x + dx},
                                           {engine::Property::Y, part.home.y + dy},
                                           {engine::Property::ALPHA, 0},
                                           {engine::Property::ROTATION, degrees}},
                                          FALL_MS, 0, engine::easing::outExpo, nullptr});
}

void CageBlock::playSmoke(engine::Ref<engine::SpriteGroup>& slot, std::string_view sheet, engine::Point at) {
  auto* shown = group();
  if (!shown) return;
  // A slot holds one puff at a time. The big one is reused from the third hit on, so the old
  // sprite is removed before its reference is overwritten.
  if (auto* previous = slot.get()) previous->removeFromParent();
  auto& smoke = shown->add(context.spriteLoader.getSpriteFact(sheet).newSpriteGroup());
  smoke.setPosition(at.x, at.y);
  smoke.play();
  slot = smoke;
}

void CageBlock::open(BlockObject& ball) {
  opening = true;
  const engine::Ref<engine::Owner> player(&ball);
  // The bodies are switched off after a delay, so the ball still bounces from this last hit. The
  // timer id is kept because a reset in the meantime must cancel it.
  switchOff = context.app.timers().performWithDelay(ownerId(), SWITCH_OFF_MS, [this, player] {
    if (auto* stopped = dynamic_cast<BlockObject*>(player.get()); stopped && stopped->view()) {
      if (auto* body = engine::Body::of(*stopped->view())) body->setActive(false);
    }
    setBodyActive(false);
  });
  if (auto* sprite = cage.get()) sprite->play("cage");
  for (auto* hidden : {spikesLeft.get(), spikesRight.get(), eye.get()}) {
    if (hidden) hidden->setVisible(false);
  }
}

void CageBlock::onCageFrame() {
  auto* sprite = cage.get();
  // Comparing with "less than" also catches the end when the animation skips the exact frame.
  // ended is never cleared here, so the event goes out once.
  if (!opening || ended || !sprite || sprite->currentFrame() < GAME_ENDED_FRAME) return;
  ended = true;
  context.app.runtime().dispatch(engine::Event("gameEnded"));
}

void CageBlock::scheduleGlint(int fromMs, int toMs) {
  const int extra = std::uniform_int_distribution<int>(fromMs, toMs)(random);
  timer = context.app.timers().performWithDelay(ownerId(), FIRST_GLINT_MS + extra, [this] {
    glint();
    // Each glint arms the next, so one timer is pending at a time, and cancelling it ends the
    // chain.
    scheduleGlint(1000, 3000);
  });
}

void CageBlock::glint() {
  auto* sprite = lockBright.get();
  if (!sprite) return;
  // Steps through 1, 2, 3, 4 and back: 3 gives 3 % 4 + 1 = 4, and 4 gives 4 % 4 + 1 = 1. The array
  // counts from 0, hence the 1 taken off below.
  currentBright = currentBright % static_cast<int>(GLINT_PLACES.size()) + 1;
  const engine::Point at = GLINT_PLACES[static_cast<std::size_t>(currentBright - 1)];
  sprite->setPosition(at.x, at.y);
  sprite->setVisible(true);
  // Smoke is added to the group after this sprite and could otherwise cover it.
  sprite->toFront();
  sprite->play("lock_bright");
}

void CageBlock::setBodyActive(bool on) {
  if (auto* shown = view()) {
    if (auto* body = engine::Body::of(*shown)) body->setActive(on);
  }
}

void CageBlock::showBlock() {
  if (auto* shown = view()) shown->setVisible(true);
  if (auto* sprite = eye.get()) sprite->play();
  // An opening in progress keeps its animation; resetting the frame here would stop it before the
  // end is announced.
  if (auto* sprite = cage.get(); sprite && !opening) {
    sprite->showFrame(1);
    sprite->pause();
  }
  if (hanging) {
    // The chains are not children of the cage's group, so its visibility does not reach them.
    hanging->setVisible(true);
    hanging->raise();
  }
}

void CageBlock::hideBlock() {
  if (auto* shown = view()) shown->setVisible(false);
  if (hanging) hanging->setVisible(false);
}

void CageBlock::onStart() {
  if (hanging) hanging->raise();
}

// The cage stays where its chains hold it. A reset during the opening, before "gameEnded" went
// out, closes the cage again with its body on, so the next try can hit it.
void CageBlock::endPlay() {
  if (ended) return;
  auto& transitions = context.app.transitions();
  for (Part* part : {&smallLeftPadlock, &smallRightPadlock, &bigPadlock, &leftStaticChain, &rightStaticChain}) {
    if (auto* picture = part->view.get()) {
      // A fall still running would go on moving and fading the part after the values below are
      // set, so it is cancelled first.
      transitions.cancelAllOf(*picture);
      picture->setPosition(part->home.x, part->home.y);
      picture->setAlpha(1);
      picture->setRotation(0);
    }
  }
  touch = 0;
  if (opening) {
    opening = false;
    // If the switch-off is still pending it would disable the cage in the next try; if it has
    // already fired, the line below turns the body back on.
    context.app.timers().cancel(switchOff);
    setBodyActive(true);
    for (auto* shown : {spikesLeft.get(), spikesRight.get(), eye.get()}) {
      if (shown) shown->setVisible(true);
    }
  }
  if (auto* sprite = cage.get()) {
    sprite->showFrame(1);
    sprite->pause();
  }
}

engine::Point CageBlock::getSelectorPosition() const {
  // Replaces the base version so that no configured offset is added.
  const auto* shown = view();
  return shown ? engine::Point{shown->x(), shown->y()} : engine::Point{};
}

void CageBlock::destroy() {
  // The base class guards just its own part, so a second call must stop here before the pieces are
  // released again.
  if (isDestroyed()) return;
  context.app.timers().cancel(timer);
  // The chains go while the cage's group and body still exist, because they are joined to it.
  if (hanging) hanging->destroy();
  hanging.reset();
  auto& tools = context.tools;
  for (auto* sprite : {cage.get(), spikesLeft.get(), spikesRight.get(), eye.get(), lockBright.get()}) {
    if (sprite) tools.destroySpriteWithConfiguration(*sprite);
  }
  for (auto* smoke : {smallSmoke.get(), bigSmoke.get()}) {
    if (smoke) smoke->removeFromParent();
  }
  // The smoke sheets are released after the sprites that used them have left the group.
  context.spriteLoader.disposeSpriteFact(SMALL_SMOKE_SHEET);
  context.spriteLoader.disposeSpriteFact(BIG_SMOKE_SHEET);
  for (Part* part : {&smallLeftPadlock, &smallRightPadlock, &bigPadlock, &leftStaticChain, &rightStaticChain}) {
    if (auto* picture = part->view.get()) tools.destroyObject(*picture);
  }
  // Comes last: it removes the group and clears view(), after the parts inside have been handed
  // back one by one.
  BlockObject::destroy();
}

}  // namespace game
