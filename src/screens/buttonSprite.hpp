// Buttons cut from one image sheet holding two frames per button (normal, then pressed or
// disabled). A two-state button presses itself: it holds the touch focus from the press and
// dispatches "clicked" on itself when the press ends, wherever the finger is lifted.
#pragma once

#include "engine/display/group.hpp"
#include "engine/display/image.hpp"

#include <string>
#include <vector>

namespace engine {
class App;
}

namespace game {

struct ButtonSheetConfig {
  std::string spriteFileName;
  int frameWidth = 0;
  int frameHeight = 0;
  int width = 0;  // of the whole picture
  int height = 0;
};

class Button : public engine::Group {
 public:
  // Shows the sheet frames firstFrame .. firstFrame + frameCount - 1 as its frames 1, 2, ...
  Button(engine::App& app, const engine::ImageSheet& sheet, int firstFrame, int frameCount,
         bool isTwoState);

  void disable();
  void enable();
  // Ends its touch handling and takes it off the display.
  void destroy();

  bool isDisabled() const { return disabled; }
  bool isTwoState() const { return twoState; }
  bool isPressed() const { return touchStart; }
  int frame() const { return shown; }  // 1-based

 private:
  void showFrame(int number);
  bool onTouch(const engine::Event& touch);

  engine::App& app;
  std::vector<engine::Ref<engine::Image>> frames;
  bool twoState;
  bool disabled = false;
  bool touchStart = false;
  int shown = 1;
};

class ButtonSheet {
 public:
  ButtonSheet(engine::App& app, const ButtonSheetConfig& config);

  Button& createButton(engine::Group& parent, int firstFrame, int frameCount, bool isTwoState);
  const engine::ImageSheet& sheet() const { return imageSheet; }

 private:
  engine::App& app;
  engine::ImageSheet imageSheet;
};

}  // namespace game
