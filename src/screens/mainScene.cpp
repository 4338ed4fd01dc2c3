/*
 * Builds the title screen and keeps its loops going: shapes that fade in and out in turn, a
 * blinking prompt and a mascot that slides in. createScene makes the objects and their touch
 * listeners, enterScene starts the loops, and exitScene cancels them through the handles that each
 * loop step stores afresh. Buttons and mascots claim their touches, so a touch that none of them
 * takes starts the move to world selection. Opening the options swaps the mascot for its mirrored
 * twin, and closing them swaps it back.
 */
#include "screens/mainScene.hpp"

#include "engine/core/log.hpp"
#include "engine/display/stage.hpp"
#include "screens/optionDialog.hpp"
#include "screens/selectionParts.hpp"
#include "screens/worldSelectionScene.hpp"

namespace game {
namespace {

constexpr const char* SHARE_SCENE = "shareScene";

nlohmann::json buttonConfiguration(const char* image, const char* pressed, float x) {
  return {{"img", image}, {"clickedImage", pressed}, {"width", 79}, {"height", 82},
          {"x", x}, {"y", 440}, {"sound", "UIbuttonPushed"}};
}

nlohmann::json pictureConfiguration(const char* image, float w, float h, float x, float y) {
  return {{"img", image}, {"width", w}, {"height", h}, {"x", x}, {"y", y}};
}

}  // namespace

MainScene::MainScene(Context& context, ScreenServices services) : context(context), services(std::move(services)) {}

// Stores a copy and gives the tools that copy: the callers pass temporaries, which are gone once
// the call returns.
engine::Image& MainScene::button(const nlohmann::json& configuration) {
  configurations.push_back(configuration);
  return context.tools.loadObjectWithConfiguration(configurations.back(), &view());
}

// Returns true for every phase, although it acts on "ended" alone. Otherwise the "began" of a
// press on a button would reach the view's listener and leave the screen. The listener belongs to
// the object and ends with it.
void MainScene::claimTouches(engine::DisplayObject& object, std::function<void(const engine::Event&)> onEnded) {
  object.events().addListener("touch", object.ownerId(), [onEnded = std::move(onEnded)](const engine::Event& touch) {
    if (touch.getText("phase") == "ended") onEnded(touch);
    return true;
  });
}

void MainScene::createScene(const engine::Event&) {
  button(pictureConfiguration("gfx/mainScreen/background_main.png", 320, 480, 160, 240));
  options = button(buttonConfiguration("gfx/mainScreen/bt_options_off.png", "gfx/mainScreen/bt_options_on.png", 45));
  // When the service is disabled both references stay empty, which is why later code tests them
  // before use.
  if (context.gameConfiguration.enableScoreflex) {
    scoreflex = button(buttonConfiguration("gfx/mainScreen/bt_scoreflex.png", "gfx/mainScreen/bt_scoreflex.png", 120));
    more = button(buttonConfiguration("gfx/mainScreen/bt_more.png", "gfx/mainScreen/bt_more.png", 195));
  }
  // Takes the same place as the options button (x 45) and is hidden until the dialog opens.
  closeOptions = button(buttonConfiguration("gfx/mainScreen/bt_options_close.png", "gfx/mainScreen/bt_options_close.png", 45));
  closeOptions->setVisible(false);
  // The desktop is no Android platform: it gets the other platforms' share picture.
  const char* sharePicture = "gfx/mainScreen/bt_share_ios.png";
  share = button(buttonConfiguration(sharePicture, sharePicture, 270));

  const struct {
    const char* image;
    float w, h, x, y, rotation;
  } SHAPES[] = {{"gfx/mainScreen/square.png", 63, 63, 48, 314, 0},
                {"gfx/mainScreen/triangle.png", 55, 63, 275, 194, 180},
                {"gfx/mainScreen/square.png", 63, 63, 275, 314, 0},
                {"gfx/mainScreen/triangle.png", 55, 63, 56, 194, 0}};
  // The loop runs over shapes, so SHAPES needs a row for each of its entries. They start at alpha
  // 0 because shapeStep fades them in one at a time.
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    const auto& s = SHAPES[i];
    auto& picture = button(pictureConfiguration(s.image, s.w, s.h, s.x, s.y));
    picture.setAlpha(0);
    picture.setRotation(s.rotation);
    shapes[i] = picture;
  }
  touchText = button(pictureConfiguration("gfx/mainScreen/touch_screen.png", 202, 24, 160, 330));
  mascot = button(pictureConfiguration("gfx/mainScreen/plumo.png", 116, 116, MASCOT_HIDDEN.x, MASCOT_HIDDEN.y));
  auto mirrored = pictureConfiguration("gfx/mainScreen/plumo.png", 116, 116, MIRROR_HIDDEN.x, MIRROR_HIDDEN.y);
  mirrored["flip"] = true;
  mirror = button(mirrored);

  claimTouches(*options.get(), [this](const engine::Event&) { onOptionButtonTouched(); });
  claimTouches(*closeOptions.get(), [this](const engine::Event&) { onOptionButtonTouched(); });
  if (auto* leaderboard = scoreflex.get()) {
    claimTouches(*leaderboard, [this](const engine::Event& touch) {
      // Acts only at full alpha, which applyNetworkState gives while the network is there. At any
      // other alpha the touch is still claimed but does nothing.
      if (touch.getObjectAs<engine::DisplayObject>("target")->alpha() == 1) services.showLeaderboard("global");
    });
  }
  if (auto* moreGames = more.get()) {
    claimTouches(*moreGames, [this](const engine::Event& touch) {
      if (touch.getObjectAs<engine::DisplayObject>("target")->alpha() == 1) services.showMoreInfo();
    });
  }
  claimTouches(*share.get(), [this](const engine::Event&) { onShareButtonTouched(); });
  view().events().addListener("touch", ownerId(), [this](const engine::Event& touch) {
    if (touch.getText("phase") == "began") onScreenTouched();
    return false;
  });
  mascot->events().addListener("touch", ownerId(), [this](const engine::Event& touch) {
    mascotTouched(mascot, MASCOT_REST, MASCOT_HIDDEN, touch);
    return true;
  });
  mirror->events().addListener("touch", ownerId(), [this](const engine::Event& touch) {
    mascotTouched(mirror, MIRROR_REST, MIRROR_HIDDEN, touch);
    return true;
  });

  plumoTimer = context.app.timers().performWithDelay(ownerId(), POP_IN_DELAY_MS, [this] { slideHome(mascot, MASCOT_REST); });
  lines = context.tools.addBlackLines();
  mascot->toFront();
}

// Clearing leaving lets the screen react to a touch again after a return. The network state is
// also applied directly, since a change that came while no listener was registered went unseen.
void MainScene::enterScene(const engine::Event&) {
  leaving = false;
  playSound("mainTheme", true);
  shapeStep(0);
  if (!networkListener.isValid()) {
    networkListener = context.app.runtime().addListener("networkStateChanged", ownerId(), [this](const engine::Event&) {
      applyNetworkState();
      return false;
    });
  }
  blinkStep(true);
  applyNetworkState();
}

// The blink and the shape fades restart themselves from their own callbacks, so they go on until
// their current handles are cancelled here. Mascot moves are left to onScreenTouched and
// destroyScene.
void MainScene::exitScene() {
  context.app.transitions().cancel(shapeTransition);
  context.app.timers().cancel(touchTimer);
  context.app.transitions().cancel(touchTransition);
  context.app.runtime().removeListener(networkListener);
  networkListener = {};
}

void MainScene::destroyScene() {
  // Run again here so that no loop step outlives the objects, whether or not the scene was exited
  // before.
  exitScene();
  cancelMascots();
  // A dialog left open must not leave the touch mirror off behind the next screen.
  if (auto* open = optionDialog.get(); open && open->isOpen()) open->close();
  optionDialog.reset();
  for (auto* ref : {&options, &closeOptions, &scoreflex, &more, &share}) {
    if (engine::Image* object = ref->get()) destroyButton(context.tools, *object);
  }
  for (auto* ref : {&mascot, &mirror, &touchText}) {
    if (auto* object = ref->get()) object->removeFromParent();
  }
  context.tools.removeBlackLines(lines);
  lines.clear();
}

void MainScene::playSound(const char* sound, bool isBackground) {
  engine::Event request("playSound");
  request.set("sound", sound);
  if (isBackground) request.set("isBackground", true);
  context.app.runtime().dispatch(request);
}

void MainScene::applyNetworkState() {
  const float alpha = services.networkState() ? 1.f : OFFLINE_ALPHA;
  if (auto* leaderboard = scoreflex.get()) leaderboard->setAlpha(alpha);
  // This button needs both the network and something to show; lacking either, it stays dimmed and
  // its touch does nothing.
  if (auto* moreGames = more.get()) moreGames->setAlpha(services.hasMoreInfo() ? alpha : OFFLINE_ALPHA);
}

void MainScene::cancelMascots() {
  context.app.timers().cancel(plumoTimer);
  context.app.transitions().cancel(plumoTransition);
  context.app.transitions().cancel(secondPlumoTransition);
}

// The handle is chosen by the address of the reference, so pass the member mascot or mirror
// itself: a copy of mascot would be filed under the mirror's handle.
void MainScene::slide(engine::Ref<engine::Image>& which, engine::Point to, double timeMs, std::function<void()> then) {
  engine::Image* object = which.get();
  if (!object) return;
  engine::TransitionId& handle = &which == &mascot ? plumoTransition : secondPlumoTransition;
  handle = context.app.transitions().to(*object, {{{engine::Property::X, to.x}, {engine::Property::Y, to.y}},
                                                  timeMs, 0, engine::easing::linear, std::move(then)});
}

void MainScene::slideHome(engine::Ref<engine::Image>& which, engine::Point home) {
  constexpr double HOME_MS = 340;
  slide(which, home, HOME_MS);
  playSound("quibBoo");
}

// The picture hides while a finger holds it and comes back on release. "moved" needs no handling.
void MainScene::mascotTouched(engine::Ref<engine::Image>& which, engine::Point rest, engine::Point hidden,
                              const engine::Event& touch) {
  constexpr double HIDE_MS = 400;
  engine::Image* object = which.get();
  if (!object) return;
  const std::string phase = touch.getText("phase");
  const int finger = static_cast<int>(touch.getNumber("id"));
  if (phase == "began") {
    slide(which, hidden, HIDE_MS);
    // The picture slides away from under the finger. Focus keeps that finger's touches coming to
    // it, so the release still arrives and brings it back.
    context.app.input().setFocus(object, finger);
  } else if (phase == "ended" || phase == "cancelled") {
    context.app.input().setFocus(nullptr, finger);
    // A short tap ends before the 400 ms hiding slide does. Without the cancel, two transitions
    // would move the same picture at once.
    context.app.transitions().cancel(&which == &mascot ? plumoTransition : secondPlumoTransition);
    slideHome(which, rest);
  }
}

// A second touch during the 120 ms cross-fade must not ask for the scene again; leaving blocks it
// until enterScene clears it.
void MainScene::onScreenTouched() {
  if (leaving) return;
  leaving = true;
  cancelMascots();
  context.app.scenes().gotoScene(WorldSelectionScene::NAME, {engine::SceneEffect::CROSS_FADE, 120, {}});
}

// Serves both the options button and the closing button, with optionOpened telling which way to
// go. Mascot moves are cancelled first, so a quick second press does not compete with a swap that
// is half done.
void MainScene::onOptionButtonTouched() {
  constexpr double SWAP_MS = 300;
  cancelMascots();
  if (!optionOpened) {
    closeOptions->setVisible(true);
    optionOpened = true;
    // The two moves are chained: the mascot takes 300 ms to leave, and only then does its twin
    // come in.
    slide(mascot, MASCOT_HIDDEN, SWAP_MS, [this] {
      slide(mirror, MIRROR_REST, SWAP_MS);
      playSound("quibBoo");
    });
    optionDialog = OptionDialog::createNew(view(), context);
    // The dialog was just added to the view, so what must stay visible and touchable is raised
    // above it again. The last one raised ends on top, here the mirror. The options button is left
    // out, as the closing button takes its place.
    for (auto* ref : {&more, &scoreflex, &share, &mascot, &closeOptions, &mirror}) {
      if (auto* object = ref->get()) object->toFront();
    }
    return;
  }
  closeOptions->setVisible(false);
  if (auto* open = optionDialog.get()) open->close();
  onOptionClosed();
}

// Plays the swap backwards: the twin leaves in 300 ms, then the mascot slides home with its sound.
// It reads nothing from the dialog, whose reference is simply dropped.
void MainScene::onOptionClosed() {
  constexpr double SWAP_MS = 300;
  optionOpened = false;
  slide(mirror, MIRROR_HIDDEN, SWAP_MS, [this] { slideHome(mascot, MASCOT_REST); });
  optionDialog.reset();
}

void MainScene::onShareButtonTouched() {
  engine::SceneManager& scenes = context.app.scenes();
  if (!scenes.hasScene(SHARE_SCENE)) {
    engine::log::info("title screen: the share screen is not part of this build yet");
    return;
  }
  engine::App& app = context.app;
  engine::Event params;
  // The callback captures the app and not this, and its timer has no owner, so it still works if
  // this scene has been destroyed by then. The 100 ms delay keeps the purge from running inside
  // the callback itself.
  params.set("callback", engine::EventValue(std::function<void()>([&app] {
    app.timers().performWithDelay({}, 100, [&app] { app.scenes().purgeScene(SHARE_SCENE); });
  })));
  scenes.gotoScene(SHARE_SCENE, {engine::SceneEffect::FROM_BOTTOM, 300, std::move(params)});
}

// Waits 700 ms, fades for 30 ms, then calls itself with the opposite value, so a full blink takes
// 1460 ms. Both handles are stored at each turn because exitScene may come during the wait or
// during the fade. The loop ends by itself if the text is gone.
void MainScene::blinkStep(bool show) {
  constexpr double WAIT_MS = 700;
  constexpr double FADE_MS = 30;
  touchTimer = context.app.timers().performWithDelay(ownerId(), WAIT_MS, [this, show] {
    engine::Image* text = touchText.get();
    if (!text) return;
    touchTransition = context.app.transitions().to(
        *text, {{{engine::Property::ALPHA, show ? 1.f : 0.f}}, FADE_MS, 0,
                show ? engine::easing::inQuad : engine::easing::outQuad, [this, show] { blinkStep(!show); }});
  });
}

// One shape takes 3500 ms: 1100 waiting, 1000 fading in, 400 held, 1000 fading out. The next index
// wraps round, so with four shapes index 3 leads back to 0. The fade-out replaces the fade-in in
// shapeTransition, so that one handle is enough for exitScene to stop the chain.
void MainScene::shapeStep(std::size_t index) {
  constexpr double WAIT_MS = 1100;
  constexpr double FADE_MS = 1000;
  constexpr double HOLD_MS = 400;
  engine::Image* picture = shapes[index].get();
  if (!picture) return;
  const engine::Ref<engine::Image> handle(picture);
  shapeTransition = context.app.transitions().to(
      *picture, {{{engine::Property::ALPHA, 1}}, FADE_MS, WAIT_MS, engine::easing::inQuad, [this, handle, index] {
                   // The shape may have been removed during the fade-in; the chain then stops
                   // instead of using a dead picture.
                   if (!handle) return;
                   shapeTransition = context.app.transitions().to(
                       *handle.get(), {{{engine::Property::ALPHA, 0}}, FADE_MS, HOLD_MS, engine::easing::outQuad,
                                       [this, index] { shapeStep((index + 1) % shapes.size()); }});
                 }});
}

}  // namespace game
