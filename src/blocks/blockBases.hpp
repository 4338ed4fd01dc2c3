// The three bases the object kinds build on: blocks.baseBlock (an image, or a sprite when the
// configuration names a sheet; type "Wall"), blocks.animatedBlock (a sprite with a delayed idle
// set; type "Block", or silent with doNotSubscribe) and blocks.block (either, by the sheet, with
// the appear set played 500 ms after the level is shown).
#pragma once

#include "blocks/blockObject.hpp"

#include <nlohmann/json_fwd.hpp>

namespace game {

class BaseBlock : public BlockObject {
 public:
  BaseBlock(Context& context, const nlohmann::json& configuration, engine::Group* parent,
            ConstructionFlags flags = {});
};

class AnimatedBlock : public BlockObject {
 public:
  AnimatedBlock(Context& context, const nlohmann::json& configuration, engine::Group* parent,
                ConstructionFlags flags = {});
  void showBlock() override;
};

class Block : public BlockObject {
 public:
  static constexpr double APPEAR_DELAY_MS = 500;

  Block(Context& context, const nlohmann::json& configuration, engine::Group* parent,
        ConstructionFlags flags = {});
  void showBlock() override;
  bool isAnimated() const { return animated; }

 private:
  bool animated;
};

}  // namespace game
