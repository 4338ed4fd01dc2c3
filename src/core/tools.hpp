// The game's shared services on one display: objects built from configuration tables (with
// their tap handling and collision relay), the touch mirror, letterbox bars, the white blink,
// texts and JSON files. The level-id, geometry, scrambler and block-arrangement helpers of the
// same family are free functions in the headers included below.
#pragma once

#include "core/levelIds.hpp"
#include "core/planeGeometry.hpp"
#include "core/postponnedEvent.hpp"
#include "core/scrambler.hpp"
#include "core/simpleTable.hpp"
#include "core/spriteLoader.hpp"
#include "engine/app/app.hpp"
#include "engine/core/result.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/display/text.hpp"
#include "engine/sprite/spriteGroup.hpp"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class Physics;
}

namespace game {

// What construction records on a built object. `initialConfiguration` (and `configuration`, for
// sprites or when a kind sets it) point into the configuration tree, which outlives the object.
struct ConfiguredObject {
  const nlohmann::json* initialConfiguration = nullptr;
  const nlohmann::json* configuration = nullptr;
  std::optional<float> initialX;
  std::optional<float> initialY;
  bool canOverlap = true;
  engine::Ref<engine::Image> clickedImage;  // the pressed picture, on the stage's top level
  bool started = false;                     // a press began on the object
  int finger = 0;                           // the touch that holds the focus while pressed
  engine::ListenerId tapListener;
  engine::ListenerId relayListener;
};

struct ConstructionFlags {
  bool noBody = false;
  bool noPosition = false;
};

class Tools : public engine::Owner {
 public:
  Tools(engine::App& app, engine::Physics& physics, SpriteLoader& sprites,
        PostponnedEvent& postponed);

  // Objects from configuration tables; the table must outlive the object.
  engine::DisplayObject& loadConfiguration(const nlohmann::json& configuration, engine::Group* group,
                                           ConstructionFlags flags = {});
  engine::Image& loadObjectWithConfiguration(const nlohmann::json& configuration, engine::Group* group,
                                             ConstructionFlags flags = {});
  engine::SpriteGroup& loadSpriteWithConfiguration(const nlohmann::json& configuration,
                                                   engine::Group* group, ConstructionFlags flags = {});
  engine::Text& loadText(const nlohmann::json& textConfiguration, engine::Group* group);
  // Ends the relay and tap handling, releases the sprite sheet, removes the object. The
  // pressed picture stays for its owner to remove.
  void destroySpriteWithConfiguration(engine::DisplayObject& object);
  void destroyObject(engine::DisplayObject& object);
  // Pressed picture hidden, object shown, press forgotten, touch focus released.
  void resetState(engine::DisplayObject& object);

  // The record of an object built here; null for any other object.
  ConfiguredObject* configured(const engine::DisplayObject& object);
  // Lets an object kind give an image the configuration its relay reads.
  void setConfiguration(engine::DisplayObject& object, const nlohmann::json& configuration);

  // The touch mirror: unhandled touches repeated as "clicked" on the bus while active.
  engine::ListenerId registerRuntimeTouchEvent(engine::OwnerId owner, engine::ListenerFn listener);
  void unregisterRuntimeTouchEvent(engine::ListenerId listener);
  void setRuntimeTouchActive(bool active) { runtimeTouchActive = active; }
  bool isRuntimeTouchActive() const { return runtimeTouchActive; }
  // The touch listener of tappable objects; answers whether the touch is handled.
  bool onTouchHandler(const engine::Event& touch);

  // Opaque black bars over the letterbox margins, on the stage's top level.
  std::vector<engine::Ref<engine::Rect>> addBlackLines();
  std::vector<engine::Ref<engine::Rect>> addTopBlackLines();
  void removeBlackLines(const std::vector<engine::Ref<engine::Rect>>& lines);

  // A white flash over the content (100 ms by default), then `done`.
  void blink(engine::Group* group, std::function<void()> done = nullptr, double timeMs = 100,
             bool fadeIn = false);

  // Nothing when the file cannot be read or is no valid JSON.
  static std::optional<nlohmann::json> parseJsonFile(const std::filesystem::path& path);
  // A data module by dotted name, read afresh on every call: "worlds.1.1-12" is the resource
  // "worlds/1/1-12.json". A name no module has fails with "no code body '<name>' was found.".
  static engine::Result<nlohmann::json> loadFile(std::string_view moduleName);

 private:
  struct OwnerKey {
    std::size_t operator()(engine::OwnerId id) const {
      return std::hash<std::uint64_t>{}((std::uint64_t{id.generation} << 32) | id.index);
    }
  };

  ConfiguredObject& record(engine::DisplayObject& object, const nlohmann::json& configuration,
                           ConstructionFlags flags);
  void addBody(engine::DisplayObject& object, const nlohmann::json& configuration);
  void addPressedPicture(engine::DisplayObject& object, ConfiguredObject& record);
  void listenForTaps(engine::DisplayObject& object, ConfiguredObject& record);
  void listenForCollisions(engine::DisplayObject& object, ConfiguredObject& record);
  void relayCollision(engine::DisplayObject& object, const engine::Event& collision);
  void endListening(engine::DisplayObject& object);
  std::vector<engine::Ref<engine::Rect>> addBars(const std::vector<engine::Bounds>& areas);

  engine::App& app;
  engine::Physics& physics;
  SpriteLoader& sprites;
  PostponnedEvent& postponed;
  std::unordered_map<engine::OwnerId, ConfiguredObject, OwnerKey> records;
  bool runtimeTouchActive = true;
};

}  // namespace game
