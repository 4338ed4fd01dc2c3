// blocks.coloredOrbs: an orb that is not collected. The ball that passes through it bursts it
// (once per try), takes its colour and changes the world's gravity: green lighter, blue heavier
// until the next launch, red upwards for 60 frames that do not run while a canon or a teleport
// holds the ball.
#pragma once

#include "blocks/pickable.hpp"
#include "core/postponnedEvent.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace game {

enum class OrbColor { GREEN, BLUE, RED };

std::optional<OrbColor> orbColorNamed(std::string_view name);
// The gravity, in m/s² downwards, while the ball wears the colour.
double gravityOf(OrbColor color);

class ColoredOrbs : public Pickable {
 public:
  static constexpr double RED_FRAMES = 60;

  ColoredOrbs(Context& context, const nlohmann::json& configuration, engine::Group* parent);

  void handleEffect(BlockObject& ball, OrbColor color);
  void onStart() override;
  void endPlay() override;
  void destroy() override;
  bool isRedReturnPending() const;

 protected:
  void onCollision(BlockObject& receiver, BlockObject& ball) override;
  bool onOtherEvent(const engine::Event& event) override;

 private:
  void endRedEffect(const engine::Ref<engine::Owner>& ball);

  std::optional<OrbColor> color;
  std::string colorName;
  bool burst = false;
  PostponedId eventId;
};

}  // namespace game
