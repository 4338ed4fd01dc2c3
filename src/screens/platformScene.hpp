// "platformScene": the hub of one leaderboard: the player's rank on it and among the friends
// (or an invite button when the service gives no friends' rank), the way to the whole board and
// to the friends' board, and the back, main and settings zones along the bottom.
#pragma once

#include "core/context.hpp"
#include "engine/display/text.hpp"
#include "screens/screenServices.hpp"
#include "screens/touchZones.hpp"
#include "ui/backKey.hpp"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

namespace game {

class PlatformScene : public engine::Scene {
 public:
  static constexpr const char* NAME = "platformScene";
  static constexpr double OPEN_FADE_MS = 200;
  static constexpr double CROSS_FADE_MS = 120;
  static constexpr float MY_SCORE_TOP = 61, MY_SCORE_BOTTOM = 154;
  static constexpr float FRIENDS_TOP = 151, FRIENDS_BOTTOM = 231;
  static constexpr engine::Point INVITE_BUTTON{268, 249};

  PlatformScene(Context& context, ScreenServices services);

  void willEnterScene(const engine::Event& params) override;
  void didExitScene() override;

  // What the ranks answer put on the screen: the place, the rank, and the friends' rank (empty
  // while the invite button shows instead).
  std::string placeText() const;
  std::string rankText() const;
  std::string friendsRankText() const;
  engine::DisplayObject* inviteButton() const { return invite.get(); }
  const std::string& leaderboard() const { return leaderboardId; }

  void goBack();
  void goMain();
  void goSettings();
  void goMyScore();
  void goFriendsScore();

 private:
  void makeInterface(engine::Group& group);
  void showRanks(const nlohmann::json& answer);
  void showInviteButton(engine::Group& group);
  void openBoard(bool friends);
  // With an opener, back and main both return to it.
  bool returnToOpener();

  Context& context;
  ScreenServices services;
  BackKey backKey;
  TouchZones zones;
  std::unique_ptr<engine::Owner> visit;  // owns this visit's answers
  std::string leaderboardId;
  std::string back;
  engine::Ref<engine::Group> shownGroup;
  engine::Ref<engine::Text> place;
  engine::Ref<engine::Text> rank;
  engine::Ref<engine::Text> friendsRank;
  engine::Ref<engine::Group> invite;
};

// Where the ranking screens' "main" leads when no screen opened them: the level list.
void openLevelList(Context& context);

}  // namespace game
