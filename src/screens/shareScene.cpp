/*
 * Builds a white page with a share cell and two follow cells, and pays for the first use of each
 * kind with unlocked levels. createScene lays out the lasting pictures and their touch listeners
 * once, while enterScene adds what belongs to one visit: the opener's callback, the back key and
 * the reward texts still to be earned. The database decides whether a reward is still open, so the
 * texts and the taps ask it the same question. exitScene undoes the visit, and destroyScene takes
 * out the pictures whose references are kept.
 */
#include "screens/shareScene.hpp"

#include "engine/core/log.hpp"
#include "engine/display/shapes.hpp"
#include "engine/display/stage.hpp"
#include "engine/display/text.hpp"
#include "online/nativeHelper.hpp"

#include <string>

namespace game {
namespace {

// label and goesOnAfter must share this font and size, because the second measures the width that
// the first will draw.
constexpr const char* TEXT_FONT = "DIN-Black";
constexpr float TEXT_SIZE = 16;
// Only the header's right end goes back: a touch ending at x 250, y 20 does, one at x 150 or at
// exactly x 200 does not.
constexpr float HEADER_BACK_LEFT = 200;
constexpr float HEADER_BACK_BOTTOM = 48;

engine::Image& picture(engine::Group& parent, const char* image, float w, float h, float x, float y) {
  auto& shown = parent.emplace<engine::Image>(image, w, h);
  shown.setPosition(x, y);
  return shown;
}

// Placed by its left end, as the layout gives it.
engine::Text& label(engine::Group& parent, const char* text, float left, float y) {
  auto& shown = parent.emplace<engine::Text>(text, TEXT_FONT, TEXT_SIZE);
  shown.setColor(engine::Color::rgb255(32, 32, 32));
  shown.setAnchor(0, 0.5f);
  shown.setPosition(left, y);
  return shown;
}

// Where a sentence goes on after its bold start: one space after the start's right end, in
// whatever width the font gives the start.
float goesOnAfter(const char* start, float left) {
  // The text is built only to be measured and is never put in a group. The added space is part of
  // the width, so the sentence's next words need no gap of their own.
  return left + engine::Text(std::string(start) + " ", TEXT_FONT, TEXT_SIZE).width();
}

// Each title is both drawn and measured from the same constant, so a new wording moves the reward
// text along with it.
constexpr const char* SHARE_TITLE = "Share this game";
constexpr const char* FOLLOW_TITLE = "Follow us";
constexpr float TITLE_LEFT = 24;

}  // namespace

// The lambda says this->context because the plain name would mean the constructor's parameter,
// which it does not capture. The delay belongs to the visit's owner, and without a visit the key
// does nothing.
ShareScene::ShareScene(Context& context) : context(context), backKey(context.app.runtime(), [this] {
  if (visit) this->context.app.timers().performWithDelay(visit->ownerId(), BACK_KEY_DELAY_MS, [this] { back(); });
}) {}

// Every phase of the touch is answered with true, but only "ended" runs the action. The listener
// is registered under the object's own owner id.
void ShareScene::onTouchEnded(engine::DisplayObject& object, std::function<void(const engine::Event&)> onEnded) {
  object.events().addListener("touch", object.ownerId(), [onEnded = std::move(onEnded)](const engine::Event& touch) {
    if (touch.getText("phase") == "ended") onEnded(touch);
    return true;
  });
}

void ShareScene::createScene(const engine::Event&) {
  // Read when the view is built, not on each entry; back() uses it as the way home.
  previous = context.app.scenes().currentSceneName();
  engine::Group& group = view();
  auto& white = group.emplace<engine::Rect>(engine::CONTENT_WIDTH, engine::CONTENT_HEIGHT);
  white.setPosition(engine::CONTENT_WIDTH / 2, engine::CONTENT_HEIGHT / 2);
  white.fill = engine::Color::rgb255(255, 255, 255);

  headerImage = picture(group, "gfx/shareScreen/share_header.png", 320, 45, 160, 22);
  const struct {
    const char* image;
    float y;
  } CELLS[] = {{"gfx/shareScreen/cell_title.png", 92},  {"gfx/shareScreen/cell_arrow.png", 164},
               {"gfx/shareScreen/cell_title.png", 268}, {"gfx/shareScreen/cell_arrow.png", 340},
               {"gfx/shareScreen/cell_arrow.png", 412}};
  // The cells go in before the titles and buttons, which are drawn over them.
  for (const auto& cell : CELLS) picture(group, cell.image, 300, 72, 160, cell.y);
  label(group, SHARE_TITLE, TITLE_LEFT, 80);
  label(group, FOLLOW_TITLE, TITLE_LEFT, 265);
  // The desktop is no Android platform: it gets the other platforms' share picture.
  share = picture(group, "gfx/shareScreen/bt_share_ios.png", 294, 77, 160, 166);
  btFollowFacebook = picture(group, "gfx/shareScreen/bt_facebook_page.png", 294, 72, 160, 342);
  btFollowTwitter = picture(group, "gfx/shareScreen/bt_twitter_page.png", 294, 72, 160, 412);

  onTouchEnded(*headerImage.get(), [this](const engine::Event& touch) {
    if (touch.getNumber("x") > HEADER_BACK_LEFT && touch.getNumber("y") < HEADER_BACK_BOTTOM) back();
  });
  onTouchEnded(*share.get(), [this](const engine::Event&) { onShare(); });
  // A reference to the configuration's own settings, so the listeners read the address at the
  // moment of the tap.
  const auto& settings = context.gameConfiguration.settings;
  onTouchEnded(*btFollowFacebook.get(), [this, &settings](const engine::Event&) {
    onFollow(settings.facebookStudioUrl, "facebookStudioUrl");
  });
  onTouchEnded(*btFollowTwitter.get(), [this, &settings](const engine::Event&) {
    onFollow(settings.twitterStudioUrl, "twitterStudioUrl");
  });
}

void ShareScene::enterScene(const engine::Event& params) {
  callback = params.getCallback("callback");
  // A new owner for each visit; exitScene destroys it, so a delayed back key cannot outlive the
  // visit it was pressed in.
  visit = std::make_unique<engine::Owner>();
  backKey.listen();
  if (!context.databaseHelper.hasUnlockedLevels(SHARE_REWARD)) {
    // The share reward takes two slots, the rest of the title's line at y 80 and a second line at
    // y 100. The follow reward has the third slot alone.
    toRemoveText[0] = label(view(), "with your friends and", goesOnAfter(SHARE_TITLE, TITLE_LEFT), 80);
    toRemoveText[1] = label(view(), "unlock 10 next levels!", TITLE_LEFT, 100);
  }
  if (!context.databaseHelper.hasUnlockedLevels(FOLLOW_REWARD)) {
    toRemoveText[2] = label(view(), "and unlock 5 next levels!", goesOnAfter(FOLLOW_TITLE, TITLE_LEFT), 265);
  }
}

engine::DisplayObject* ShareScene::rewardText(int slot) const {
  // Slots count from 1 while the array counts from 0, so slots 0 and 4 answer null and slot 3
  // reads index 2.
  if (slot < 1 || slot > static_cast<int>(toRemoveText.size())) return nullptr;
  return toRemoveText[static_cast<std::size_t>(slot - 1)].get();
}

void ShareScene::removeRewardText(int slot) {
  // The slot is not checked here: callers pass 1 to 3. The emptied reference lets a text already
  // removed by a reward be passed again in exitScene.
  auto& text = toRemoveText[static_cast<std::size_t>(slot - 1)];
  if (auto* shown = text.get()) shown->removeFromParent();
  text.reset();
}

void ShareScene::onShare() {
  if (!context.databaseHelper.hasUnlockedLevels(SHARE_REWARD)) {
    context.databaseHelper.unlockLevels(SHARE_REWARD);
    removeRewardText(1);
    removeRewardText(2);
  }
  context.nativeHelper.share();
}

void ShareScene::onFollow(const std::string& address, const char* what) {
  // One reward serves both follow buttons: whichever is tapped first unlocks it, and the other
  // then only opens its page. This comes before the address check, so a missing address does not
  // hold the reward back.
  if (!context.databaseHelper.hasUnlockedLevels(FOLLOW_REWARD)) {
    context.databaseHelper.unlockLevels(FOLLOW_REWARD);
    removeRewardText(3);
  }
  if (address.empty()) {
    engine::log::info("share screen: no {} is configured", what);
    return;
  }
  context.nativeHelper.openPage(address);
}

void ShareScene::back() {
  // Stopped before the change is asked for, so the key cannot ask for a second one during the
  // fade.
  backKey.stop();
  engine::SceneChange change{engine::SceneEffect::FADE, BACK_FADE_MS, {}};
  change.params.set("fromShare", true);
  engine::SceneManager& scenes = context.app.scenes();
  // Opened first (a developer's start): the title screen is the way back.
  scenes.gotoScene(scenes.hasScene(previous) ? previous : "mainScene", std::move(change));
}

void ShareScene::exitScene() {
  backKey.stop();
  visit.reset();
  // The callback is emptied before it runs, so it cannot run twice, even if it leads back here.
  if (auto run = std::exchange(callback, nullptr)) run();
  for (int slot = 1; slot <= static_cast<int>(toRemoveText.size()); ++slot) removeRewardText(slot);
}

void ShareScene::destroyScene() {
  for (auto* ref : {&headerImage, &share, &btFollowFacebook, &btFollowTwitter}) {
    if (auto* object = ref->get()) object->removeFromParent();
    ref->reset();
  }
}

}  // namespace game
