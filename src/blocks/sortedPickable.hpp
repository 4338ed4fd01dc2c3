// blocks.sortedPickable: an orb with its order number written above it; a ball picks it only
// when at least number - 1 orbs were already picked in this try (0: at any time, no number).
#pragma once

#include "blocks/orbWrapper.hpp"
#include "blocks/playPorts.hpp"
#include "core/font.hpp"

namespace game {

class SortedPickable : public OrbWrapper {
 public:
  static constexpr float NUMBER_ABOVE = 25;

  SortedPickable(Context& context, const nlohmann::json& configuration, engine::Group* parent);

  int number() const { return nb; }
  engine::Group* numberText() const { return written.get(); }
  bool setConfig(const nlohmann::json& value) override;
  void respawn() override;
  void destroy() override;

 protected:
  bool acceptsContact() const override;
  void picked() override;

 private:
  int nb = 0;
  std::shared_ptr<BitmapFont> font;
  engine::Ref<engine::Group> written;
};

}  // namespace game
