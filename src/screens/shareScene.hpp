// "shareScene": share the game (the next 10 levels open, once) and follow the game's page or the
// studio's account (the next 5, once, for either). A reward is given before the page opens,
// whether or not the player goes on. The header's right end and the back key return to the
// opener with `fromShare`; the opener's callback runs once when the screen is left.
#pragma once

#include "core/context.hpp"
#include "ui/backKey.hpp"

#include <array>
#include <functional>
#include <memory>

namespace game {

class ShareScene : public engine::Scene {
 public:
  static constexpr const char* NAME = "shareScene";
  static constexpr int SHARE_REWARD = 10;
  static constexpr int FOLLOW_REWARD = 5;
  static constexpr double BACK_FADE_MS = 300;
  static constexpr double BACK_KEY_DELAY_MS = 10;

  explicit ShareScene(Context& context);

  void createScene(const engine::Event& params) override;
  void enterScene(const engine::Event& params) override;
  void exitScene() override;
  void destroyScene() override;

  engine::DisplayObject* header() const { return headerImage.get(); }
  engine::DisplayObject* shareButton() const { return share.get(); }
  engine::DisplayObject* facebookButton() const { return btFollowFacebook.get(); }
  engine::DisplayObject* twitterButton() const { return btFollowTwitter.get(); }
  // The reward texts shown now, slots 1 to 3 (null when not shown).
  engine::DisplayObject* rewardText(int slot) const;
  const std::string& previousScene() const { return previous; }

 private:
  void onTouchEnded(engine::DisplayObject& object, std::function<void(const engine::Event&)> onEnded);
  void onShare();
  void onFollow(const std::string& address, const char* what);
  void removeRewardText(int slot);
  void back();

  Context& context;
  BackKey backKey;
  std::string previous;
  std::function<void()> callback;
  std::unique_ptr<engine::Owner> visit;  // owns this visit's back-key delay
  engine::Ref<engine::Image> headerImage;
  engine::Ref<engine::Image> share;
  engine::Ref<engine::Image> btFollowFacebook;
  engine::Ref<engine::Image> btFollowTwitter;
  std::array<engine::Ref<engine::DisplayObject>, 3> toRemoveText;
};

}  // namespace game
