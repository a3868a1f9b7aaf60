#pragma once
// The background colour panel ("ToolSettingsBarView"): the editor's picker for the project
// background, a colour map with a brightness slider plus a transparent and a close button. Each
// change of the picked colour goes to the canvas at once. The panel slides up from below the
// screen the first time it is laid out; the "AnimateView" preference records that it is in place
// (true) or may animate again (false).
//
//   BackgroundColorPanel panel(editor, defaults, queue, screen);
//   panel.viewDidLoad(Color::white(1));   panel.layOut(frame);   // slides up in 0.24 s

#include <memory>

#include "editor/color_map_picker.h"
#include "platform/defaults/user_defaults.h"
#include "platform/device/screen.h"
#include "platform/runloop/main_queue.h"
#include "platform/view/button.h"
#include "platform/view/label.h"

namespace quorlith {

class BackgroundColorPanelDelegate {
 public:
  virtual ~BackgroundColorPanelDelegate() = default;
  virtual void setSelectedProjectColor(const Color& color) = 0;
  virtual void setTransparentBackground() = 0;
  virtual void closeToolSettings() = 0;
};

class BackgroundColorPanel {
 public:
  static constexpr int kViewTag = 85;
  static constexpr double kNavigationBarHeight = 44;
  static constexpr std::string_view kAnimateViewKey = "AnimateView";

  BackgroundColorPanel(BackgroundColorPanelDelegate& delegate, UserDefaults& defaults, MainQueue& queue,
                       const Screen& screen);

  const std::shared_ptr<View>& view() const { return view_; }
  const std::shared_ptr<ColorMapPicker>& picker() const { return picker_; }
  const Color& selectedColor() const { return color_; }

  // Builds the contents and shows the starting colour.
  void viewDidLoad(const Color& startingColor);
  // Places the panel at its frame; the first time (while "AnimateView" is false) it comes up
  // from below the screen.
  void layOut(const Rect& frame);
  // The editor's view changed size: the panel moves to `frame` at once, its bar and picker cut
  // for the new width, the picked colour kept.
  void relayOut(const Rect& frame, const Screen& screen);

  void colorDidChange(const Color& color);
  void setTransparentColor();
  void closeMenu();

 private:
  void setAnimateView(bool on);
  void placeControls(const Rect& frame);

  BackgroundColorPanelDelegate& delegate_;
  UserDefaults& defaults_;
  MainQueue& queue_;
  Screen screen_;
  Color color_ = Color::white(1);
  std::shared_ptr<View> view_;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<ColorMapPicker> picker_;
  std::shared_ptr<Button> transparentButton_;
  std::shared_ptr<Button> closeButton_;
};

}  // namespace quorlith
