/*
 * Shows tutorial pictures and a looping finger, and changes them when something touches invisible
 * sensor zones or when a try starts or ends. The base class builds the group, the sensor body and
 * the subscriptions to "launch" and "endPlay"; its collision listener hands each contact to the
 * subclass's onContact. Subclasses add their pictures after that, keep Refs to them and only
 * switch visibility. The finger lives outside the group, so it has to be hidden and removed
 * separately.
 */
#include "triggerables/inLevelHelps.hpp"

#include "blocks/kindSupport.hpp"
#include "core/context.hpp"
#include "engine/physics/physics.hpp"

namespace game {

namespace {

// Corners go round the outline, so the edges do not cross: square(20, 20, 50, 50) gives (20, 20),
// (50, 20), (50, 50), (20, 50).
std::vector<engine::Point> square(float x1, float y1, float x2, float y2) {
  return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
}

constexpr const char* FINGER = "worlds/1/tutorial/finger.png";

// Order of values: start, delay, axis, end value, duration. Here the finger waits 1200 ms at (300,
// 155), then moves up to y = 60 in 1200 ms while fading in, a cycle of 2400 ms.
const InLevelHelp::FingerLoop PRESS_LOOP{{300, 155}, 1200, engine::Property::Y, 60, 1200};
const InLevelHelp::FingerLoop MOVE_LOOP{{300, 230}, 1200, engine::Property::X, 190, 1000};
const InLevelHelp::FingerLoop SHOOT_LOOP{{300, 155}, 900, engine::Property::Y, 60, 1200};

void dispatch(Context& context, const char* name) { context.app.runtime().dispatch(engine::Event(name)); }

}  // namespace

InLevelHelp::InLevelHelp(Context& context, engine::Group* parent, engine::Point at,
                         const std::vector<std::vector<engine::Point>>& zones)
    : BlockObject(context) {
  auto& shown = (parent ? *parent : context.app.stage().scenes()).emplace<engine::Group>();
  shown.setPosition(at.x, at.y);
  attach(shown);
  engine::BodyDef def;
  def.type = engine::BodyType::STATIC;
  def.name = "in-level help";
  // The order of the zones matters: HelpCollect tells them apart by element number. As sensors
  // they report contacts without blocking what crosses them.
  for (const auto& zone : zones) def.elements.push_back({.shape = zone, .isSensor = true});
  context.physics.addBody(shown, def);
  shown.events().addListener("collision", ownerId(), [this](const engine::Event& e) {
    onContact(e);
    return false;
  });
  auto& bus = context.app.runtime();
  bus.addListener("launch", *this);
  bus.addListener("endPlay", *this);
}

engine::Group* InLevelHelp::group() const { return dynamic_cast<engine::Group*>(view()); }

// Needs the group that the base constructor attached, since group() is used here without a null
// test.
engine::Image& InLevelHelp::picture(const char* path, float w, float h, float x, float y, bool shown) {
  auto& image = group()->emplace<engine::Image>(path, w, h);
  image.setPosition(x, y);
  image.setVisible(shown);
  return image;
}

void InLevelHelp::addFinger() {
  auto& image = context.app.stage().scenes().emplace<engine::Image>(FINGER, 66.f, 68.f);
  image.setAlpha(0);
  fingerImage = image;
}

// Runs one cycle and calls itself on completion, which puts the finger back at its start,
// transparent. Stopping first keeps a single transition alive when a help switches from one loop
// to another. Without a finger image no loop starts.
void InLevelHelp::startFinger(const FingerLoop& loop) {
  stopFinger();
  auto* image = fingerImage.get();
  if (!image) return;
  image->setPosition(loop.start.x, loop.start.y);
  image->setAlpha(0);
  transition = context.app.transitions().to(
      *image, {.to = {{loop.axis, loop.to}, {engine::Property::ALPHA, 1}},
               .timeMs = loop.timeMs,
               .delayMs = loop.delayMs,
               .onComplete = [this, loop] { startFinger(loop); }});
}

void InLevelHelp::stopFinger() {
  context.app.transitions().cancel(transition);
  transition = {};
}

void InLevelHelp::destroy() {
  if (isDestroyed()) return;
  // The transition's completion callback captures this, so it is cancelled before the block goes
  // away.
  stopFinger();
  // The finger is a child of the scenes group, so removing the help's own group would leave it on
  // screen.
  if (auto* image = fingerImage.get()) image->removeFromParent();
  BlockObject::destroy();
}

HelpPressLaunch::HelpPressLaunch(Context& context, const nlohmann::json&, engine::Group* parent)
    : InLevelHelp(context, parent, {186, 127}, {square(20, 20, 50, 50)}) {
  pressHelp = picture("worlds/1/tutorial/tuto_01.png", 166, 36, 0, 0);
  circlePicture = picture("worlds/1/tutorial/tuto_02_circle.png", 62, 202, 87, 119, false);
  addFinger();
  startFinger(PRESS_LOOP);
}

void HelpPressLaunch::onContact(const engine::Event& collision) {
  if (collision.getText("phase") != "began" || paused) return;
  // Set before anything is queued and cleared only by endPlay, so further contacts in the same try
  // do not freeze the game again.
  paused = true;
  // Queued so that the pause is not dispatched from inside the collision callback. The release is
  // queued only once the pause has begun, so FREEZE_FRAMES counts from there.
  context.postponnedEvent.addEvent(ownerId(), [this] {
    dispatch(context, "onPhysicsPause");
    if (auto* image = circlePicture.get()) image->setVisible(true);
    context.postponnedEvent.addEvent(ownerId(), [this] {
      if (!paused) return;
      if (auto* image = circlePicture.get()) image->setVisible(false);
      dispatch(context, "onPhysicsResume");
    }, FREEZE_FRAMES);
  }, 1);
}

bool HelpPressLaunch::onOtherEvent(const engine::Event& event) {
  if (event.name != "launch") return false;
  if (auto* image = pressHelp.get()) image->setVisible(false);
  if (auto* image = finger()) image->setAlpha(0);
  // A cancelled loop does not start again until the reset.
  stopFinger();
  return false;
}

void HelpPressLaunch::endPlay() {
  if (auto* image = pressHelp.get()) image->setVisible(true);
  if (auto* image = circlePicture.get()) image->setVisible(false);
  // The freeze's pending release now finds the help unpaused and stays quiet.
  paused = false;
  startFinger(PRESS_LOOP);
}

HelpMoveBlock::HelpMoveBlock(Context& context, const nlohmann::json&, engine::Group* parent)
    : InLevelHelp(context, parent, {195, 208}, {square(-40, -2, -30, 2)}) {
  moveHelp = picture("worlds/1/tutorial/tuto_04.png", 158, 48, 21, 0);
  sentence = picture("worlds/1/tutorial/tuto_03.png", 206, 18, -35, -65);
  shoot = picture("worlds/1/tutorial/tuto_05.png", 154, 36, -15, -90, false);
  addFinger();
  startFinger(MOVE_LOOP);
}

void HelpMoveBlock::showMove(bool move) {
  if (auto* image = moveHelp.get()) image->setVisible(move);
  if (auto* image = sentence.get()) image->setVisible(move);
  if (auto* image = shoot.get()) image->setVisible(!move);
}

// Contact with the zone means a block lies on the spot and switches to the "shoot" picture; losing
// it switches back to "move". Balls are ignored, but a contact without a known block still counts.
void HelpMoveBlock::onContact(const engine::Event& collision) {
  const BlockObject* other = otherOf(context, collision);
  if (other && other->isBall()) return;
  if (collision.getText("phase") == "began") {
    showMove(false);
    shootMode = true;
    startFinger(SHOOT_LOOP);
    return;
  }
  // A drop removes the drag's hit box, which ends its contact too: the block has not left.
  if (!collision.getObjectAs<engine::DisplayObject>("other")) return;
  // Already in "move" mode: going on would only restart the finger's loop from its beginning.
  if (auto* image = sentence.get(); image && image->isVisible()) return;
  showMove(true);
  shootMode = false;
  startFinger(MOVE_LOOP);
}

// Leaves shootMode alone, so that endPlay can bring back the sentence that fitted the board before
// the launch.
bool HelpMoveBlock::onOtherEvent(const engine::Event& event) {
  if (event.name != "launch") return false;
  for (auto* image : {moveHelp.get(), sentence.get(), shoot.get()}) {
    if (image) image->setVisible(false);
  }
  stopFinger();
  if (auto* image = finger()) image->setAlpha(0);
  return false;
}

void HelpMoveBlock::endPlay() { showMove(!shootMode); }

HelpCollect::HelpCollect(Context& context, const nlohmann::json&, engine::Group* parent)
    : InLevelHelp(context, parent, {187, 200},
                  {square(-80, -10, 40, 10), square(-105, 130, -95, 140), square(47, 130, 57, 140)}) {
  collectHelp = picture("worlds/1/tutorial/tuto_06.png", 184, 20, -20, 0);
  circle2 = picture("worlds/1/tutorial/tuto_circle.png", 58, 58, 59, 136);
  context.app.runtime().addListener("loadingSolution", *this);
}

// Elements count from 1 in the order the constructor lists the zones. The first lies over the
// sentence, which hides while covered and returns when the contact ends. The third lies by the
// circle, which goes at the first contact of either phase; nothing in this class shows it again.
// The second has no effect here.
void HelpCollect::onContact(const engine::Event& collision) {
  const BlockObject* other = otherOf(context, collision);
  if (other && other->isBall()) return;
  const int element = static_cast<int>(collision.getNumber("selfElement", 0));
  if (element == 1) {
    if (auto* image = collectHelp.get()) image->setVisible(collision.getText("phase") != "began");
  } else if (element == 3) {
    if (auto* image = circle2.get()) image->setVisible(false);
  }
}

// A launch hides the whole group, which endPlay undoes. Loading a solution hides the pictures one
// by one instead, so showing the group again does not bring them back.
bool HelpCollect::onOtherEvent(const engine::Event& event) {
  if (event.name == "launch") {
    if (auto* shown = view()) shown->setVisible(false);
  } else if (event.name == "loadingSolution") {
    if (auto* image = circle2.get()) image->setVisible(false);
    if (auto* image = collectHelp.get()) image->setVisible(false);
  }
  return false;
}

void HelpCollect::endPlay() {
  if (auto* shown = view()) shown->setVisible(true);
}

}  // namespace game
