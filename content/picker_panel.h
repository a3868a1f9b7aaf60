#pragma once
// MVBrushSettingsViewController: the panel that rises from the bottom toolbar for the wallpaper
// ("brandWallpaper", 336 items) and brand-design ("brandDesign", 202 items) tabs. Its list starts
// with the action items — for wallpapers the background colour panel and the photo import, for
// brand designs the photo import — followed by the catalogue's pictures (content/design_catalogue.h).
// Picking a picture stores its resource name under "DESIGN_PATTERN_IMAGE_NAME" and asks the
// editor to place it. Cells are squares cut from the panel's height; each shows its preview from
// the resources folder, loaded on a later turn of the main queue and only for the cells in view
// (the list holds hundreds of cells), or a plain cell when the preview is missing. The title
// cross-fades between "Ad Templates" and "Tap to edit" every 5.1 s. A downward swipe on the panel
// asks the editor to close it.
//
//   MVBrushSettingsViewController panel("brandWallpaper", 270, editor, screen, {queue, defaults, folder});
//   editor.view()->addSubview(panel.view());   panel.selectItem(2);   // stores "wp_3", editor places it

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/design_catalogue.h"
#include "platform/defaults/user_defaults.h"
#include "platform/device/screen.h"
#include "platform/gestures/swipe_gesture_recognizer.h"
#include "platform/runloop/main_queue.h"
#include "platform/view/collection_view.h"
#include "platform/view/image_view.h"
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
  // A picture was picked (`picked`): its name is under "DESIGN_PATTERN_IMAGE_NAME".
  virtual void viewControllerWasDismissed1(bool picked) = 0;
};

// What the panel works with besides its delegate.
struct PickerPanelServices {
  MainQueue& queue;
  UserDefaults& defaults;
  std::filesystem::path resources;  // where the previews are
};

class MVBrushSettingsViewController {
 public:
  static constexpr int kViewTag = 84;  // the editor finds and removes the panel by it
  static constexpr double kNavigationBarHeight = 44;
  static constexpr double kTitleInterval = 5.1;  // between two cross-fades of the title
  static constexpr double kTitleFade = 2.0;      // one cross-fade, out and in

  MVBrushSettingsViewController(std::string tabName, double heightValue, PickerPanelDelegate& delegate,
                                const Screen& screen, PickerPanelServices services);
  ~MVBrushSettingsViewController();
  MVBrushSettingsViewController(const MVBrushSettingsViewController&) = delete;
  MVBrushSettingsViewController& operator=(const MVBrushSettingsViewController&) = delete;

  const std::string& tabName() const { return tabName_; }
  double heightValue() const { return heightValue_; }
  const std::shared_ptr<View>& view() const { return view_; }
  const std::shared_ptr<CollectionView>& collectionView() const { return collection_; }
  DesignLibrary library() const { return library_; }
  // The title the panel opened with: "Ad Templates" or "Choose Icon".
  std::string title() const;
  // The title shown now (it cross-fades on wallpapers).
  std::string shownTitle() const { return titleLabel_->text(); }
  const std::optional<std::size_t>& selectedPickerItemIndexPath() const { return selected_; }
  // Whether the cell of `index` shows its preview picture (not a plain cell).
  bool showsPreview(std::size_t index) const;

  // The editor's view changed size: the panel takes the new width and height (the editor places
  // it), its cells are cut for the new height, and the list keeps its selection and scroll.
  void layOut(double width, double heightValue);

  // What picking item `index` does (the list's own selection calls it too).
  void selectItem(std::size_t index);
  void swipeDownMenuCloseCall();

 private:
  std::shared_ptr<View> makeCell(std::size_t index);
  Rect listFrame(double width) const;
  void crossFadeTitle();
  void loadVisiblePreviewsLater();
  void loadVisiblePreviews();

  std::string tabName_;
  DesignLibrary library_;
  double heightValue_;
  PickerPanelDelegate& delegate_;
  PickerPanelServices services_;
  double scale_;
  std::shared_ptr<View> view_;
  std::shared_ptr<ImageView> titleBar_;  // tablets only
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<CollectionView> collection_;
  std::optional<std::size_t> selected_;
  // Decoded previews by index, and which indexes were tried (a missing one is not tried again).
  std::vector<std::optional<Image>> previews_;
  std::vector<bool> tried_;
  bool loadPending_ = false;
  Timer titleTimer_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorlith
