// A main block with child sprites around it (spikes, lasers, a cap) and one body: element 1 the
// main block's, element k + 1 child k's. A ball's contact comes one frame later, in arrival order,
// as "onChildCollision" or "onSelfCollision" on the group and to the kind's handler of that name.
#pragma once

#include "blocks/blockBases.hpp"
#include "engine/display/group.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace game {

class CompositeBlock : public BlockObject {
 public:
  CompositeBlock(Context& context, const nlohmann::json& configuration, engine::Group* parent);

  engine::Group* group() const { return dynamic_cast<engine::Group*>(view()); }
  Block* mainBlock() const { return composite.get(); }
  std::size_t childCount() const { return childs.size(); }
  engine::DisplayObject* child(std::size_t index) const;

  // All elements, or element 1 only.
  void initializePhysics(bool firstOnly);
  void removeChildBodies() { initializePhysics(true); }
  void resetBodies() { initializePhysics(false); }
  // The child whose element a contact touched (element k + 1 is child k), if any.
  std::optional<std::size_t> isChildCollision(int selfElement) const;

  void showBlock() override;
  void hideBlock() override;
  void destroy() override;

 protected:
  virtual void onChildCollision(std::size_t /*child*/, BlockObject& /*ball*/) {}
  virtual void onSelfCollision(BlockObject& /*ball*/) {}

 private:
  void placeChild(engine::DisplayObject& child, const nlohmann::json& childConfiguration, float mainWidth,
                  float mainHeight);
  void onContact(const engine::Event& collision);
  void deliverPending();

  struct PendingContact {
    std::optional<std::size_t> child;
    engine::Ref<engine::Owner> ball;
  };

  std::unique_ptr<Block> composite;
  std::vector<PendingContact> pending;
  std::vector<engine::Ref<engine::DisplayObject>> childs;
};

}  // namespace game
