// "rankingScene": one leaderboard of the score service on the leaderboard list, paged from the
// service as the player pulls past either end; its back zone returns to the hub of the board.
// Answers that arrive after the screen was left are dropped: each visit has its own owner for
// its requests.
#pragma once

#include "core/context.hpp"
#include "engine/display/text.hpp"
#include "screens/rankingPage.hpp"
#include "screens/screenServices.hpp"
#include "screens/touchZones.hpp"
#include "ui/backKey.hpp"

#include <memory>
#include <optional>
#include <string>

namespace game {

class RankingScene : public engine::Scene {
 public:
  static constexpr const char* NAME = "rankingScene";

  RankingScene(Context& context, ScreenServices services);

  void enterScene(const engine::Event& params) override;
  void exitScene() override;

  void toMode(const std::string& focus);
  ListView* list() const { return leaderBoard.get(); }
  const std::string& focus() const { return currentFocus; }
  // The line over the list when the board is empty or could not be fetched; else empty.
  std::string noticeText() const;

 private:
  void page(bool atTop);
  nlohmann::json options(const std::string& focus) const;
  void goBack();
  void goMain();
  void goSettings();
  void showNotice(const std::string& text);

  Context& context;
  ScreenServices services;
  BackKey backKey;
  TouchZones zones;
  std::unique_ptr<engine::Owner> visit;  // owns this visit's requests
  std::string leaderboardId;
  std::optional<std::string> meta;
  bool isFriendsOnly = false;
  std::string parentBack;
  std::string currentFocus = "top";
  std::optional<nlohmann::json> next;
  std::optional<nlohmann::json> prev;
  std::optional<std::string> meNickname;
  engine::Ref<engine::Group> shownGroup;  // what this visit put on the screen
  engine::Ref<ListView> leaderBoard;
  engine::Ref<engine::Text> notice;
  int modeRequests = 0;
};

}  // namespace game
