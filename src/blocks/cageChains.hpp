// The two chains the final cage hangs from: a static anchor at each screen edge and nine links
// joined by pivots, laid straight from the anchor to the cage's upper corner so that no joint
// starts stretched and the cage hangs still from the start. The links meet only each other (filter category 2, mask 2), never the ball
// or the blocks.
#pragma once

#include "engine/core/owner.hpp"
#include "engine/display/displayObject.hpp"
#include "engine/display/geometry.hpp"

#include <vector>

namespace engine {
class Group;
}

namespace game {

class Context;

class CageChains {
 public:
  static constexpr int LINKS_PER_CHAIN = 9;
  static constexpr engine::Point LEFT_ANCHOR{2, 150};
  static constexpr engine::Point RIGHT_ANCHOR{318, 150};
  // Where the first link turns, beside its anchor.
  static constexpr engine::Point LEFT_START{5, 150};
  static constexpr engine::Point RIGHT_START{317, 150};

  // Builds both chains, hidden, into `parent`, their last links on the two corner points.
  CageChains(Context& context, engine::Group& parent, engine::Point leftCorner, engine::Point rightCorner);

  // The last link of each chain, for the cage's joints.
  engine::DisplayObject* lastLeft() const;
  engine::DisplayObject* lastRight() const;
  // Every element: the left anchor, its links, the right anchor, its links.
  const std::vector<engine::Ref<engine::DisplayObject>>& elements() const { return chain; }

  void setVisible(bool visible);
  // To the front in chain order, each ring followed by the element before it, so that the thin
  // links lie over the rings.
  void raise();
  void destroy();

 private:
  void buildChain(engine::Group& parent, engine::Point anchor, engine::Point start, engine::Point corner);

  Context& context;
  std::vector<engine::Ref<engine::DisplayObject>> chain;
  std::vector<bool> ring;  // the 27 by 18 picture, parallel to `chain`
  std::size_t rightFirst = 0;
};

}  // namespace game
