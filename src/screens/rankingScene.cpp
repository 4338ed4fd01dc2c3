/*
 * Shows one leaderboard in a list and fetches it piece by piece. enterScene reads the parameters,
 * builds the list, the notice and the listeners, and calls toMode, which empties the list and
 * fills it with the first page of a focus. Pulling past an end calls page, which extends the list
 * from the cursor kept for that end. Requests and listeners belong to the visit's owner, which
 * exitScene drops before it takes the list down.
 */
#include "screens/rankingScene.hpp"

#include "engine/core/log.hpp"
#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/display/stage.hpp"
#include "engine/display/text.hpp"
#include "engine/json/values.hpp"
#include "online/onlineServices.hpp"
#include "online/player.hpp"
#include "play/levelScene.hpp"
#include "plugins/nativeLibraries.hpp"
#include "screens/onlineSettingsScene.hpp"
#include "screens/platformScene.hpp"
#include "ui/leaderBoard.hpp"

namespace game {
namespace {

constexpr double FADE_MS = 200;
constexpr const char* FETCH_FAILED = "The ranking could not be fetched.";
constexpr const char* NO_SCORES = "No scores on this board yet.";

// The service takes every parameter as text; a cursor that is no text is sent as its JSON.
std::string cursorText(const nlohmann::json& cursor) {
  // Text goes as it is, because dump() would put it in quotes: "abc" stays abc, while the number
  // 12 becomes "12" and an array its compact JSON.
  return cursor.is_string() ? cursor.get<std::string>() : cursor.dump();
}

const engine::Color AVATAR_PLACEHOLDER = engine::Color::rgb255(96, 96, 96);

// Every row shows a grey square where its avatar goes; the player's picture replaces it once
// fetched, and stays away when there is none.
AvatarPainter avatarsOf(Player* player) {
  // The painter keeps a plain pointer to the player, who must outlive the painting of rows; with a
  // null player the square stays.
  return [player](engine::Group& group, float width, float height, float x, float y, const std::string& url) {
    auto& placeholder = group.emplace<engine::Rect>(width, height, 3);
    placeholder.fill = AVATAR_PLACEHOLDER;
    placeholder.setPosition(x, y);
    if (player) player->getAvatarImage(width, height, {.defaultDisplay = placeholder}, url);
  };
}

}  // namespace

RankingScene::RankingScene(Context& context, ScreenServices services)
    : context(context), services(std::move(services)), backKey(context.app.runtime(), [this] { goBack(); }) {
  zones.addBottomButtons([this] { goBack(); }, [this] { goMain(); }, [this] { goSettings(); });
}

void RankingScene::enterScene(const engine::Event& params) {
  visit = std::make_unique<engine::Owner>();
  leaderboardId = params.getText("leaderboardId");
  if (leaderboardId.empty()) leaderboardId = "global";
  // Presence counts, not content: an empty "meta" still makes goBack return to the level.
  meta = params.has("meta") ? std::optional(params.getText("meta")) : std::nullopt;
  isFriendsOnly = params.getBool("isFriends");
  parentBack = params.getText("back");
  // page does nothing without a cursor, so no pull can fetch with the last visit's cursors before
  // the first answer.
  next.reset();
  prev.reset();
  meNickname.reset();

  auto& group = view().emplace<engine::Group>();
  shownGroup = group;
  auto& background = group.emplace<engine::Image>("gfx/online/interface.png", 320, 480);
  background.setPosition(engine::CONTENT_WIDTH / 2, engine::CONTENT_HEIGHT / 2);
  Player* player = context.online ? &context.online->player() : nullptr;
  auto& shown = LeaderBoard::newLeaderBoard(context.app, group, LeaderBoard::settings(avatarsOf(player)));
  leaderBoard = shown;
  shown.events().addListener("scrollTop", visit->ownerId(), [this](const engine::Event&) { page(true); return true; });
  shown.events().addListener("scrollDown", visit->ownerId(), [this](const engine::Event&) { page(false); return true; });
  shown.events().addListener("dataRequired", visit->ownerId(), [this](const engine::Event&) {
    toMode(currentFocus == "top" ? "me" : "top");
    return true;
  });
  auto& message = group.emplace<engine::Text>("", "DIN-Black", 14, 260);
  message.setPosition(engine::CONTENT_WIDTH / 2, LeaderBoard::TOP + LeaderBoard::HEIGHT / 2);
  notice = message;
  // toMode clears the list and the notice through their references, so both are stored before this
  // call.
  toMode("top");
  zones.forgetPress();
  view().events().addListener("touch", visit->ownerId(), [this](const engine::Event& touch) { return zones.touched(touch); });
  backKey.listen();
  context.app.scenes().purgeScene(LevelScene::NAME);
}

nlohmann::json RankingScene::options(const std::string& focus) const {
  return {{"friendsOnly", isFriendsOnly ? "true" : "false"}, {"bestScoreOnly", "true"}, {"sameRankScoreEq", "true"},
          {"focus", focus}, {"addMe", "true"}, {"addFirst", "true"}};
}

void RankingScene::toMode(const std::string& focus) {
  if (auto* shown = leaderBoard.get()) shown->clearAll();
  showNotice("");
  currentFocus = focus;
  // If "top" is request 1 and "me" is asked for before it is answered, the count is 2 and the late
  // answer carrying 1 is dropped. The request goes out under the visit's owner, so toMode needs a
  // visit in progress.
  const int request = ++modeRequests;  // only the latest focus fills the list
  context.nativeLibraries.scoreflex->api(
      "get", "/leaderboards/" + leaderboardId, options(focus), visit->ownerId(),
      [this, focus, request](const nlohmann::json& result) {
        if (request != modeRequests) return;
        // An answer that does not say "isError" counts as failed.
        if (engine::json::getBool(result, "isError", true)) {
          engine::log::warn("ranking: the leaderboard '{}' could not be fetched", leaderboardId);
          showNotice(FETCH_FAILED);
          return;
        }
        auto shown = firstRankingPage(result, focus);
        if (shown.dropped > 0) engine::log::warn("ranking: {} rows without a rank were left out", shown.dropped);
        // Sticky rows alone still count as scores, so both lists must be empty for the notice.
        if (shown.rows.empty() && shown.sticky.empty()) {
          engine::log::info("ranking: the leaderboard '{}' has no scores yet", leaderboardId);
          showNotice(NO_SCORES);
        }
        // An answer without a nickname keeps the known one, which page needs to mark the player's
        // rows.
        if (shown.meNickname) meNickname = shown.meNickname;
        if (auto* list = leaderBoard.get()) list->addData(shown.rows, shown.sticky);
        next = shown.next;
        prev = shown.prev;
      });
}

void RankingScene::showNotice(const std::string& text) {
  if (auto* shown = notice.get()) shown->setText(text);
}

std::string RankingScene::noticeText() const { return notice ? notice.get()->text() : std::string(); }

void RankingScene::page(bool atTop) {
  // No cursor means that nothing is known to lie past that end: either no answer has come yet or
  // the service gave none.
  const auto& cursor = atTop ? prev : next;
  auto* shown = leaderBoard.get();
  if (!cursor || !shown) return;
  shown->showLoadingRow(atTop);
  auto params = options(currentFocus);
  params["locationMode"] = "worldwide";
  params[atTop ? "prev" : "next"] = cursorText(*cursor);
  context.nativeLibraries.scoreflex->api(
      "get", "/leaderboards/" + leaderboardId, params, visit->ownerId(), [this, atTop](const nlohmann::json& result) {
        auto* list = leaderBoard.get();
        if (!list) return;
        // The loading row goes before the result is looked at, so it does not stay after a
        // failure. A failed page leaves the cursor as it was, and another pull asks for the same
        // page.
        list->hideLoadingRow();
        if (engine::json::getBool(result, "isError", true)) {
          engine::log::warn("ranking: a page of the leaderboard '{}' could not be fetched", leaderboardId);
          return;
        }
        auto more = nextRankingPage(result, atTop, meNickname);
        if (more.dropped > 0) engine::log::warn("ranking: {} rows without a rank were left out", more.dropped);
        // Only the cursor of the pulled end moves on; the other still belongs to the opposite end
        // of the list. An answer without a cursor ends the paging on this side.
        if (atTop) {
          list->insertData(more.rows);
          prev = more.prev;
        } else {
          list->addData(more.rows);
          next = more.next;
        }
        list->invalidate();
      });
}

void RankingScene::goBack() {
  // A board entered with "meta" returns to the level, even when an opener is known too.
  if (meta) {
    engine::SceneChange change{engine::SceneEffect::FADE, FADE_MS, {}};
    change.params.set("meta", *meta);
    context.app.scenes().gotoScene(LevelScene::NAME, std::move(change));
    return;
  }
  // Back to the hub of this board.
  engine::SceneChange change{engine::SceneEffect::FADE, FADE_MS, {}};
  change.params.set("world", std::to_string(context.gameConfiguration.runtimeConfiguration.selectedWorld.value_or(1)));
  change.params.set("leaderboardId", leaderboardId);
  // The hub gets its opener back, so that its own back and main zones still lead there.
  if (!parentBack.empty()) change.params.set("back", parentBack);
  context.app.scenes().gotoScene(PlatformScene::NAME, std::move(change));
}

void RankingScene::goMain() {
  if (parentBack.empty()) {
    openLevelList(context);
    return;
  }
  engine::SceneChange change{engine::SceneEffect::FADE, FADE_MS, {}};
  change.params.set("leaderboardId", leaderboardId);
  context.app.scenes().gotoScene(parentBack, std::move(change));
}

void RankingScene::goSettings() { openPlayerSettings(context, leaderboardId, parentBack); }

void RankingScene::exitScene() {
  // The owner goes first, so that no listener or answer of this visit reaches a list already
  // disposed of; the list is disposed of while it is still in its group.
  visit.reset();
  if (auto* shown = leaderBoard.get()) shown->dispose();
  leaderBoard = {};
  notice = {};
  if (auto* shown = shownGroup.get()) shown->removeFromParent();
  shownGroup = {};
  backKey.stop();
  zones.forgetPress();
}

}  // namespace game
