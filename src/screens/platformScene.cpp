/*
 * Draws the ranking hub anew for each visit and fills in the ranks when the service answers.
 * Entering makes a fresh owner, builds the fixed labels and avatars in one group and then asks for
 * the ranks; the answer adds the place, the rank, and either the friends' rank or an invite button
 * to that group. The touch zones are laid out once, for the life of the scene, but they are
 * listened to per visit. Leaving drops the owner before the group, so listeners and a pending
 * answer end with the visit.
 */
#include "screens/platformScene.hpp"

#include "core/context.hpp"
#include "engine/core/log.hpp"
#include "engine/display/image.hpp"
#include "engine/display/stage.hpp"
#include "engine/json/values.hpp"
#include "online/onlineServices.hpp"
#include "plugins/rankBox.hpp"
#include "screens/levelSelectionScene.hpp"
#include "screens/onlineSettingsScene.hpp"
#include "screens/playerAvatar.hpp"
#include "screens/rankingLevelSelectScene.hpp"
#include "screens/rankingScene.hpp"
#include "ui/leaderBoard.hpp"

#include <nlohmann/json.hpp>

namespace game {
namespace {

constexpr float AVATAR_SIZE = 64;
constexpr const char* NO_RANK_TEXT = "--";
constexpr float INVITE_BUTTON_WIDTH = 91;
constexpr float INVITE_MARGIN = 5;  // the button's rounded ends
const engine::Color DARK = engine::Color::rgb255(48, 48, 48);
const engine::Color GREY = engine::Color::rgb255(152, 152, 152);
const engine::Color GOLD = engine::Color::rgb255(254, 203, 0);

// The anchor decides what `x` means: 0 puts the text's left edge there, 0.5 its centre and 1 its
// right edge; `y` is the middle of its height in each case.
engine::Text& write(engine::Group& group, const std::string& content, const char* font, float size, engine::Color color,
                    float x, float y, float anchorU = 0.5f) {
  auto& text = group.emplace<engine::Text>(content, font, size);
  text.setColor(color);
  text.setAnchor(anchorU, 0.5f);
  text.setPosition(x, y);
  return text;
}

void picture(engine::Group& group, const char* path) {
  group.emplace<engine::Image>(path, engine::CONTENT_WIDTH, engine::CONTENT_HEIGHT)
      .setPosition(engine::CONTENT_WIDTH / 2, engine::CONTENT_HEIGHT / 2);
}

// "me versus" at a line of the hub.
void meVersus(engine::Group& group, float y) {
  // The second word starts 3 units after the measured end of the first: a "me" 20 units wide puts
  // it at 80 + 20 + 3 = 103.
  const auto& me = write(group, "me", "DIN-Black", 12, DARK, 80, y, 0);
  write(group, "versus", "DIN-Black", 12, GREY, 80 + me.width() + 3, y, 0);
}

// The rank to show for a ranks answer's places: the best place's, or the last place's own rank
// when none is ranked closely enough to name (never the made-up "no rank" number).
std::string shownRank(const nlohmann::json& geo, const BestRank& best) {
  // back() is undefined on an empty array, hence the check before it. When the best place has no
  // usable rank, the last entry's own "rank" is formatted; without that field the dashes show.
  if (best.rank != NO_RANK) return std::to_string(best.rank);
  const auto* last = geo.empty() ? nullptr : engine::json::find(geo.back(), "rank");
  return last ? formatRankNumber(*last) : std::string(NO_RANK_TEXT);
}

}  // namespace

PlatformScene::PlatformScene(Context& context, ScreenServices services)
    : context(context), services(std::move(services)), backKey(context.app.runtime(), [this] { goBack(); }) {
  zones.addBottomButtons([this] { goBack(); }, [this] { goMain(); }, [this] { goSettings(); });
  // Added first, my score takes the strip where the two rectangles overlap.
  zones.addRect(0, MY_SCORE_TOP, engine::CONTENT_WIDTH, MY_SCORE_BOTTOM, [this] { goMyScore(); });
  // The two strips share y 151 to 154: a touch at 152 lies in both and opens my score.
  zones.addRect(0, FRIENDS_TOP, engine::CONTENT_WIDTH, FRIENDS_BOTTOM, [this] { goFriendsScore(); });
}

void PlatformScene::willEnterScene(const engine::Event& params) {
  visit = std::make_unique<engine::Owner>();
  leaderboardId = params.getText("leaderboardId");
  if (leaderboardId.empty()) leaderboardId = "global";
  back = params.getText("back");
  zones.forgetPress();

  // The group and its reference must stand before the ranks are asked for, since showRanks writes
  // into shownGroup and gives up without it.
  auto& group = view().emplace<engine::Group>();
  shownGroup = group;
  makeInterface(group);
  view().events().addListener("touch", visit->ownerId(), [this](const engine::Event& touch) { return zones.touched(touch); });
  // A failed request stays silent, so the answer may never come; the hub then keeps its fixed
  // labels, with neither a rank nor an invite button.
  services.getRanksForLeaderboard(leaderboardId, visit->ownerId(), [this](const nlohmann::json& answer) { showRanks(answer); });
  backKey.listen();
}

// The friends' block repeats my score's block 110 units lower: titles at 76 and 186, avatars at 96
// and 206, rank captions at 139 and 249. Without online services the player is null and the badges
// stay.
void PlatformScene::makeInterface(engine::Group& group) {
  picture(group, "gfx/online/background_ranking_2.png");
  picture(group, "gfx/online/interface.png");
  picture(group, "gfx/online/ranking_category.png");
  Player* player = context.online ? &context.online->player() : nullptr;
  showPlayerAvatar(group, player, AVATAR_SIZE, 40, 96);
  showPlayerAvatar(group, player, AVATAR_SIZE, 40, 206);
  write(group, "MY SCORE", "Impact", 18, DARK, 80, 76, 0);
  write(group, "FRIENDS SCORE", "Impact", 18, DARK, 80, 186, 0);
  meVersus(group, 96);
  meVersus(group, 206);
  write(group, "friends", "DIN-Black", 12, DARK, 100, 224);
  write(group, "MY RANK", "DIN-Black", 11, GREY, 41, 139);
  write(group, "MY RANK", "DIN-Black", 11, GREY, 41, 249);
}

void PlatformScene::showRanks(const nlohmann::json& answer) {
  auto* group = shownGroup.get();
  if (!group) return;
  const auto* ranks = engine::json::find(answer, "ranks");
  if (!ranks || !ranks->is_object()) {
    engine::log::warn("ranking hub: the ranks of '{}' came without ranks", leaderboardId);
    return;
  }
  const auto* geo = engine::json::find(*ranks, "geo");
  std::string placeName = "worldwide";
  std::string rankShown = NO_RANK_TEXT;
  // A missing or empty "geo", or no best score, keeps "worldwide" and "--". A best score without a
  // place name changes the rank alone.
  if (geo && geo->is_array() && !geo->empty()) {
    if (const auto best = getBestScore(*ranks)) {
      if (!best->placeName.empty()) placeName = best->placeName;
      rankShown = shownRank(*geo, *best);
    }
  }
  place = write(*group, placeName, "DIN-Black", 12, DARK, 80, 116, 0);
  rank = write(*group, rankShown, "DIN-Black", 11, GOLD, 300, 139, 1);

  const auto* friends = engine::json::find(*ranks, "friends");
  const auto* friendsPlace = friends ? engine::json::find(*friends, "rank") : nullptr;
  if (friendsPlace && friendsPlace->is_number()) {
    friendsRank = write(*group, formatRankNumber(*friendsPlace), "DIN-Black", 11, GOLD, 300, 249, 1);
  } else {
    showInviteButton(*group);
  }
}

void PlatformScene::showInviteButton(engine::Group& group) {
  // The children sit around the group's own origin, so the picture, 91 by 22, covers x 222.5 to
  // 313.5 and y 238 to 260, below the friends' strip that ends at 231.
  auto& button = group.emplace<engine::Group>();
  button.setPosition(INVITE_BUTTON.x, INVITE_BUTTON.y);
  button.emplace<engine::Image>("gfx/bt_invite_friends.png", INVITE_BUTTON_WIDTH, 22);
  write(button, "Invite Friends", "DIN-Black", 10, engine::Color::rgb255(255, 255, 255), 0, 0)
      .fitWidth(INVITE_BUTTON_WIDTH - 2 * INVITE_MARGIN);
  // Every phase of the touch is answered with true, but the page opens only at its end.
  button.events().addListener("touch", visit->ownerId(), [this](const engine::Event& touch) {
    if (touch.getText("phase") == "ended") services.openInviteFriend();
    return true;
  });
  invite = button;
}

std::string PlatformScene::placeText() const { return place ? place.get()->text() : std::string(); }
std::string PlatformScene::rankText() const { return rank ? rank.get()->text() : std::string(); }
std::string PlatformScene::friendsRankText() const { return friendsRank ? friendsRank.get()->text() : std::string(); }

// True means that the scene change has been asked for, so the caller must not start another.
bool PlatformScene::returnToOpener() {
  if (back.empty()) return false;
  context.app.scenes().gotoScene(back, {engine::SceneEffect::FADE, OPEN_FADE_MS, {}});
  return true;
}

void PlatformScene::goBack() {
  if (returnToOpener()) return;
  const int world = context.gameConfiguration.runtimeConfiguration.selectedWorld.value_or(1);
  engine::SceneChange change{engine::SceneEffect::FADE, OPEN_FADE_MS, {}};
  change.params.set("world", std::to_string(world));
  context.app.scenes().gotoScene(RankingLevelSelectScene::NAME, std::move(change));
}

void PlatformScene::goMain() {
  if (returnToOpener()) return;
  openLevelList(context);
}

void openLevelList(Context& context) {
  context.app.scenes().gotoScene(LevelSelectionScene::NAME,
                                 {engine::SceneEffect::CROSS_FADE, PlatformScene::CROSS_FADE_MS, {}});
}

void PlatformScene::goSettings() { openPlayerSettings(context, leaderboardId, back); }

// `back` goes along when there is one, and the board passes it on when it returns here, so the
// opener is still known after the detour.
void PlatformScene::openBoard(bool friends) {
  engine::SceneChange change{engine::SceneEffect::CROSS_FADE, CROSS_FADE_MS, {}};
  change.params.set("leaderBoardType", "local");
  change.params.set("leaderboardId", leaderboardId);
  if (friends) change.params.set("isFriends", true);
  if (!back.empty()) change.params.set("back", back);
  context.app.scenes().gotoScene(RankingScene::NAME, std::move(change));
}

void PlatformScene::goMyScore() { openBoard(false); }
void PlatformScene::goFriendsScore() { openBoard(true); }

void PlatformScene::didExitScene() {
  // Undoes willEnterScene: whatever that method starts or stores for a visit has to be ended or
  // cleared here as well.
  backKey.stop();
  visit.reset();
  if (auto* group = shownGroup.get()) group->removeFromParent();
  shownGroup = {};
  place = {};
  rank = {};
  friendsRank = {};
  invite = {};
  leaderboardId.clear();
  back.clear();
}

}  // namespace game
