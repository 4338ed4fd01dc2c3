// A piece of a level's furniture built from its configuration (footer, drawable, back
// drawable): an image or sprite that goes back to its initial place at every "endPlay".
#pragma once

#include "blocks/blockObject.hpp"

namespace game {

class LevelPiece : public BlockObject {
 public:
  LevelPiece(Context& context, const nlohmann::json& configuration, engine::Group* parent);
  void showBlock() override {}
  void hideBlock() override {}
  // Takes its pressed picture away with it.
  void destroy() override;
};

}  // namespace game
