// A yes/no box: one picture over a modal dialog, answering "confirmed" or "cancelled" {dialog}
// on itself when a touch ends. It never closes itself; the listener of those answers does.
// While a finger is down on the yes or the no zone, that zone looks pressed.
#pragma once

#include "core/planeGeometry.hpp"
#include "screens/modalDialog.hpp"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string_view>

namespace engine {
class Image;
class Rect;
}

namespace game {

class Tools;

struct ConfirmLayout {
  std::optional<Box> yesRect;
  std::optional<Box> noRect;  // kept for its owner; only the yes zone decides
};

class ConfirmDialog : public ModalDialog {
 public:
  // The game's boxes share one geometry: the picture centred at (160, 220), yes and no zones.
  static constexpr Box STANDARD_YES{110, 245, 60, 50};
  static constexpr Box STANDARD_NO{210, 245, 60, 50};
  static constexpr float TOUCH_SIZE = 25;
  static constexpr float PRESSED_ALPHA = 0.35f;

  // The picture (an object configuration) goes into `parent` above the box's group.
  static ConfirmDialog& open(engine::Group& parent, ModalDialogs& dialogs, Tools& tools,
                             const nlohmann::json& picture, ConfirmLayout layout);
  // A box of the standard geometry showing the picture file, e.g. "gfx/confirm_load.png".
  static ConfirmDialog& openStandard(engine::Group& parent, ModalDialogs& dialogs, Tools& tools,
                                     std::string_view pictureFile);

  ConfirmDialog(ModalDialogs& dialogs, Tools& tools, ConfirmLayout layout);
  ~ConfirmDialog() override;

  void close() override;
  // Answers as a touch ending on the yes zone, or elsewhere, would.
  void answer(bool yes);
  engine::Image* picture() const { return img.get(); }
  const ConfirmLayout& layout() const { return zones; }
  // The darkening over the zone under the finger; hidden while none is pressed.
  engine::Rect* pressedShade() const { return shade.get(); }

 private:
  bool onTouch(const engine::Event& touch);
  void showPressed(const std::optional<Box>& zone);

  Tools& tools;
  ConfirmLayout zones;
  std::unique_ptr<nlohmann::json> pictureConfiguration;  // the picture reads it while it lives
  engine::Ref<engine::Image> img;
  engine::Ref<engine::Rect> shade;
  engine::ListenerId touchListener;
};

}  // namespace game
