// A level's furniture, built by the loader from its footer or a drawables entry: an image or
// sprite with no play logic of its own that goes back to its initial place at every "endPlay".
#pragma once

#include "blocks/blockObject.hpp"

namespace game {

class LevelFurniture : public BlockObject {
 public:
  LevelFurniture(Context& context, const nlohmann::json& configuration, engine::Group* parent);
  void showBlock() override {}
  void hideBlock() override {}
  // Takes its pressed picture away with it.
  void destroy() override;
};

}  // namespace game
