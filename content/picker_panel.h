#pragma once
// MVBrushSettingsViewController: the panel that rises from the bottom toolbar for the wallpaper
// ("brandWallpaper") and brand-design ("brandDesign") tabs. Its list starts with the action
// items — for wallpapers the background colour panel and the photo import, for brand designs the
// photo import — followed by the catalogue's pictures. A downward swipe on the panel asks the
// editor to close it.
//
//   MVBrushSettingsViewController panel("brandWallpaper", 270, editor, screen);
//   editor.view()->addSubview(panel.view());   panel.selectItem(1);   // runs the photo import

#include <memory>
#include <string>
#include <vector>

#include "platform/device/screen.h"
#include "platform/gestures/swipe_gesture_recognizer.h"
#include "platform/view/collection_view.h"
#include "platform/view/label.h"
#include "platform/view/view.h"

namespace quorlith {

// The editor's side of the panel.
class PickerPanelDelegate {
 public:
  virtual ~PickerPanelDelegate() = default;
  virtual void importPhotos() = 0;
  virtual void setBackgroundColor() = 0;
  virtual void closePickers() = 0;
};

class MVBrushSettingsViewController {
 public:
  static constexpr int kViewTag = 84;  // the editor finds and removes the panel by it
  static constexpr double kNavigationBarHeight = 44;

  enum class Item { BackgroundColor, PhotoImport };

  MVBrushSettingsViewController(std::string tabName, double heightValue, PickerPanelDelegate& delegate,
                                const Screen& screen);

  const std::string& tabName() const { return tabName_; }
  double heightValue() const { return heightValue_; }
  const std::shared_ptr<View>& view() const { return view_; }
  const std::shared_ptr<CollectionView>& collectionView() const { return collection_; }
  const std::vector<Item>& items() const { return items_; }
  std::string title() const;

  // The editor's view changed size: the panel takes the new width and height (the editor places
  // it), its cells are cut for the new height, and the list keeps its selection and scroll.
  void layOut(double width, double heightValue);

  // What picking item `index` does (the list's own selection calls it too).
  void selectItem(std::size_t index);
  void swipeDownMenuCloseCall();

 private:
  std::shared_ptr<View> makeCell(std::size_t index) const;
  Rect listFrame(double width) const;

  std::string tabName_;
  double heightValue_;
  PickerPanelDelegate& delegate_;
  double scale_;
  std::vector<Item> items_;
  std::shared_ptr<View> view_;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<CollectionView> collection_;
};

}  // namespace quorlith
