// What the numbered and the timed orb share: a group around an inner orb built without a body,
// the group's own sensor body whose contacts go to the inner orb when the wrapper accepts
// them, the text and blow-up placed at the group at launch, and the bolt shot from the group.
#pragma once

#include "blocks/pickable.hpp"
#include "engine/display/group.hpp"

#include <memory>

namespace game {

class OrbWrapper : public BlockObject, public PickedObject {
 public:
  OrbWrapper(Context& context, const nlohmann::json& configuration, engine::Group* parent);

  Pickable& orb() const { return *pickable; }
  engine::Group* group() const { return dynamic_cast<engine::Group*>(view()); }
  void shoot(engine::DisplayObject& emitter) override;
  void respawn() override { pickable->respawn(); }
  void onStart() override;
  void destroy() override;

 protected:
  virtual bool acceptsContact() const { return true; }
  // The inner orb was picked.
  virtual void picked() {}
  void setBodyActive(bool on);

 private:
  std::unique_ptr<Pickable> pickable;
};

}  // namespace game
