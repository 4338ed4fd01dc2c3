// "mainScene", the title screen: a touch on the empty screen goes to the world selection; the
// options, score-service (only when the service is enabled; dimmed and inert off the network)
// and share buttons along the bottom; a blinking prompt, four shapes fading in turn, and the
// mascot, which pops in, hides while pressed and trades places with its mirror while the
// options are open. A dialog still open when the screen is destroyed is closed with it.
#pragma once

#include "core/context.hpp"
#include "screens/modalDialog.hpp"
#include "screens/screenServices.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <deque>
#include <functional>
#include <vector>

namespace game {

class MainScene : public engine::Scene {
 public:
  static constexpr const char* NAME = "mainScene";
  static constexpr double POP_IN_DELAY_MS = 1000;
  static constexpr float OFFLINE_ALPHA = 0.3f;
  static constexpr engine::Point MASCOT_REST{262, 250};
  static constexpr engine::Point MASCOT_HIDDEN{374, 300};
  static constexpr engine::Point MIRROR_REST{50, 130};
  static constexpr engine::Point MIRROR_HIDDEN{-70, 170};

  MainScene(Context& context, ScreenServices services);

  void createScene(const engine::Event& params) override;
  void enterScene(const engine::Event& params) override;
  void exitScene() override;
  void destroyScene() override;

  engine::DisplayObject* optionButton() const { return options.get(); }
  engine::DisplayObject* closeOptionButton() const { return closeOptions.get(); }
  engine::DisplayObject* scoreflexButton() const { return scoreflex.get(); }
  engine::DisplayObject* moreButton() const { return more.get(); }
  engine::DisplayObject* shareButton() const { return share.get(); }
  engine::DisplayObject* touchScreen() const { return touchText.get(); }
  engine::DisplayObject* shape(int index) const { return shapes[static_cast<std::size_t>(index)].get(); }
  engine::DisplayObject* bigPlumo() const { return mascot.get(); }
  engine::DisplayObject* bigPlumoLeft() const { return mirror.get(); }
  bool isOptionOpened() const { return optionOpened; }
  ModalDialog* dialog() const { return optionDialog.get(); }

 private:
  engine::Image& button(const nlohmann::json& configuration);
  void claimTouches(engine::DisplayObject& object, std::function<void(const engine::Event&)> onEnded);
  void onOptionButtonTouched();
  void onOptionClosed();
  void onScreenTouched();
  void onShareButtonTouched();
  void applyNetworkState();
  void cancelMascots();
  // Slides one of the mascots; `then` runs when it arrives.
  void slide(engine::Ref<engine::Image>& which, engine::Point to, double timeMs, std::function<void()> then = nullptr);
  void slideHome(engine::Ref<engine::Image>& which, engine::Point home);
  void mascotTouched(engine::Ref<engine::Image>& which, engine::Point rest, engine::Point hidden,
                     const engine::Event& touch);
  void blinkStep(bool show);
  void shapeStep(std::size_t index);
  void playSound(const char* sound, bool isBackground = false);

  Context& context;
  ScreenServices services;
  std::deque<nlohmann::json> configurations;  // the buttons' tables, alive as long as they are
  engine::Ref<engine::Image> options;
  engine::Ref<engine::Image> closeOptions;
  engine::Ref<engine::Image> scoreflex;
  engine::Ref<engine::Image> more;
  engine::Ref<engine::Image> share;
  std::array<engine::Ref<engine::Image>, 4> shapes;
  engine::Ref<engine::Image> touchText;
  engine::Ref<engine::Image> mascot;
  engine::Ref<engine::Image> mirror;
  std::vector<engine::Ref<engine::Rect>> lines;
  engine::Ref<ModalDialog> optionDialog;
  bool optionOpened = false;
  bool leaving = false;

  engine::TimerId plumoTimer;
  engine::TransitionId plumoTransition;
  engine::TransitionId secondPlumoTransition;
  engine::TimerId touchTimer;
  engine::TransitionId touchTransition;
  engine::TransitionId shapeTransition;
  engine::ListenerId networkListener;
};

}  // namespace game
