/*
 * Logs the player in or out and offers the player page, then leads back to the leaderboard hub.
 * Entering reads the target leaderboard and the back value from the parameters, creates the visit
 * that owns the listeners and the pending login, and picks the logged-in view or a login. Each
 * state is drawn by show, which swaps the text and the actions of the same two buttons. Leaving
 * ends the visit, so a late login answer does nothing.
 */
#include "screens/onlineSettingsScene.hpp"

#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/display/stage.hpp"
#include "engine/display/text.hpp"
#include "online/leaderboardIds.hpp"
#include "screens/platformScene.hpp"

namespace game {
namespace {

const std::string LOGIN_MESSAGE = "Log in on the page that opened in your browser.";
const std::string LOGGED_IN_MESSAGE = "You are logged in.";
const std::string LOGGED_OUT_MESSAGE = "You are logged out.";

// The look of the back area, which every button of this screen shares.
engine::Rect& framedArea(engine::Group& parent, float width, float height) {
  // Opaque border over a mostly transparent white fill: the alpha of 40 is on a 0-255 scale, so
  // the background picture shows through.
  auto& area = parent.emplace<engine::Rect>(width, height, 10);
  area.fill = engine::Color::rgb255(255, 255, 255, 40);
  area.stroke = engine::Color::rgb255(254, 203, 0);
  area.strokeWidth = 2;
  return area;
}

}  // namespace

void openPlayerSettings(Context& context, const std::string& leaderboardId, const std::string& back) {
  engine::SceneChange change{engine::SceneEffect::FADE, PlatformScene::OPEN_FADE_MS, {}};
  change.params.set("leaderboardId", leaderboardId);
  // An empty back value is left out of the parameters; willEnterScene reads it as text and openHub
  // leaves it out again in the same way.
  if (!back.empty()) change.params.set("back", back);
  context.app.scenes().gotoScene(OnlineSettingsScene::NAME, std::move(change));
}

OnlineSettingsScene::OnlineSettingsScene(Context& context, ScreenServices services)
    : context(context), services(std::move(services)), backKey(context.app.runtime(), [this] { openHub(); }) {}

void OnlineSettingsScene::createScene(const engine::Event&) {
  view().emplace<engine::Image>("gfx/online/background_ranking.png", engine::CONTENT_WIDTH, engine::CONTENT_HEIGHT)
      .setPosition(engine::CONTENT_WIDTH / 2, engine::CONTENT_HEIGHT / 2);
  auto& area = framedArea(view(), AREA_WIDTH, AREA_HEIGHT);
  // Positions are centres here: left 60 plus half of 200 gives x 160, and top 50 plus half of 50
  // gives y 75.
  area.setPosition(AREA_LEFT + AREA_WIDTH / 2, AREA_TOP + AREA_HEIGHT / 2);
  backArea = area;
  auto& label = view().emplace<engine::Text>("BACK TO THE RANKING", "DIN-Black", 14);
  label.setPosition(area.x(), area.y());
  auto& text = view().emplace<engine::Text>(LOGIN_MESSAGE, "DIN-Black", 13, 260);
  text.setPosition(engine::CONTENT_WIDTH / 2, engine::CONTENT_HEIGHT / 2);
  messageText = text;
  first = makeButton(FIRST_BUTTON);
  second = makeButton(SECOND_BUTTON);
}

// The frame and the label sit at the group's origin, so moving or hiding the group handles both.
// Centres at y 310 and 370 with a height of 40 leave a gap of 20 between the two buttons. The
// group starts hidden, and show reveals it once it has an action.
OnlineSettingsScene::Button OnlineSettingsScene::makeButton(engine::Point centre) {
  auto& group = view().emplace<engine::Group>();
  group.setPosition(centre.x, centre.y);
  framedArea(group, AREA_WIDTH, 40);
  auto& label = group.emplace<engine::Text>("", "DIN-Black", 14);
  group.setVisible(false);
  return Button{group, label, {}};
}

void OnlineSettingsScene::willEnterScene(const engine::Event& params) {
  // Must come first: the listeners below and the login started at the end all take their owner id
  // from this visit.
  visit = std::make_unique<engine::Owner>();
  leaderboardId = params.getText("leaderboardId");
  // Without an id in the parameters, the leaderboard is that of the current level, or "global"
  // when no level is current.
  if (leaderboardId.empty()) {
    const auto& level = context.gameConfiguration.runtimeConfiguration.currentLevel;
    leaderboardId = level ? levelIdToLeaderboardId(*level) : "global";
  }
  back = params.getText("back");
  if (auto* area = backArea.get()) {
    areaListener = area->events().addListener("touch", visit->ownerId(), [this](const engine::Event& touch) {
      if (touch.getText("phase") == "ended") openHub();
      return true;
    });
  }
  for (auto* button : {&first, &second}) {
    if (auto* group = button->group.get()) {
      // The listener looks up the action at the moment of the touch, so show can change what a
      // button does without registering again. It returns true in every phase, even when there is
      // no action to run.
      group->events().addListener("touch", visit->ownerId(), [this, button](const engine::Event& touch) {
        if (touch.getText("phase") == "ended" && button->action) button->action();
        return true;
      });
    }
  }
  backKey.listen();
  context.app.scenes().purgeScene(PlatformScene::NAME);
  if (services.isPlayerLogged()) {
    showLoggedIn();
  } else {
    startLogin();
  }
}

void OnlineSettingsScene::show(const std::string& text,
                               std::vector<std::pair<std::string, std::function<void()>>> actions) {
  if (auto* shown = messageText.get()) shown->setText(text);
  // Padding to two entries gives each button a pair, and an empty action hides its button. After a
  // logout the one entry makes the first button LOG IN and hides the second; during a login the
  // list is empty and both are hidden.
  actions.resize(2);
  for (auto [button, action] : {std::pair{&first, &actions[0]}, std::pair{&second, &actions[1]}}) {
    button->action = std::move(action->second);
    if (auto* label = button->label.get()) label->setText(action->first);
    if (auto* group = button->group.get()) group->setVisible(static_cast<bool>(button->action));
  }
}

void OnlineSettingsScene::startLogin() {
  show(LOGIN_MESSAGE, {});
  // A login that cannot start answers at once, while this screen is still coming in: the hub
  // then opens on the next frame. Logged in, the settings page the player asked for opens too:
  // one tap, not a second one after the login.
  services.loginUserForAccessToken([this, owner = visit->ownerId()](bool success) {
    // The id was copied into the callback because exitScene resets the visit while a login may
    // still be pending. Test it before using anything of this scene.
    if (!engine::Owner::isAlive(owner)) return;
    if (success) services.openSettings();
    // Success and failure both end at the hub. The timer belongs to the visit too, and it moves
    // the scene change out of the login callback.
    context.app.timers().performWithDelay(owner, 1, [this] { openHub(); });
  });
}

void OnlineSettingsScene::showLoggedIn() {
  show(LOGGED_IN_MESSAGE, {{"MY PLAYER PAGE", [this] { services.openSettings(); }}, {"LOG OUT", [this] { logOut(); }}});
}

// The player stays on this screen, under the same visit, and can log in again from the button that
// replaces the other two.
void OnlineSettingsScene::logOut() {
  services.logout();
  show(LOGGED_OUT_MESSAGE, {{"LOG IN", [this] { startLogin(); }}});
}

const std::string& OnlineSettingsScene::message() const {
  // The function returns a reference, so the fallback for a text that is gone has to outlive the
  // call.
  static const std::string none;
  const auto* shown = messageText.get();
  return shown ? shown->text() : none;
}

std::vector<std::string> OnlineSettingsScene::buttons() const {
  std::vector<std::string> labels;
  for (const auto* button : {&first, &second}) {
    const auto* group = button->group.get();
    const auto* label = button->label.get();
    if (group && label && group->isVisible()) labels.push_back(label->text());
  }
  return labels;
}

void OnlineSettingsScene::openHub() {
  engine::SceneChange change{engine::SceneEffect::FADE, PlatformScene::OPEN_FADE_MS, {}};
  change.params.set("leaderboardId", leaderboardId);
  if (!back.empty()) change.params.set("back", back);
  context.app.scenes().gotoScene(PlatformScene::NAME, std::move(change));
}

void OnlineSettingsScene::exitScene() {
  // Ending the visit marks its owner as dead, which is what the login callback tests. The next
  // entry creates a new one.
  visit.reset();
  backKey.stop();
  if (auto* area = backArea.get()) area->events().removeListener(areaListener);
  areaListener = {};
  // Drops the actions of this visit; the next show call sets new ones.
  for (auto* button : {&first, &second}) button->action = {};
}

}  // namespace game
