#pragma once
// Gyrandel: the gallery's cover-flow carousel. It lays out the items its data source gives it
// in a row that turns away from the viewer on both sides, scrolls them with the finger (stiffer
// beyond the ends, decelerating after a flick, always coming to rest on a whole item), brings a
// tapped item to the centre and tells its delegate, and carries the gallery's own additions:
// delete by swiping up (a delete button slides in, a warning dialog confirms), share by swiping
// down, the one-time swipe hint, the feedback/credits sheet, the apps button and the background
// picture.
//
// The position is the scroll offset s in items (item i is centred when s = i); it never wraps.
// Every animated change is driven by one repeating 1/60 s timer on the main queue, which runs
// only while something moves, so tests drive the carousel on the virtual clock.
//
//   Gyrandel carousel(queue, screen, screen.boundsRect(), presenters, defaults, links);
//   carousel.setDataSource(&gallery);  carousel.setDelegate(&gallery);  carousel.reloadData();

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/drawing_view_controller.h"  // Animated
#include "platform/defaults/user_defaults.h"
#include "platform/device/screen.h"
#include "platform/geometry/geometry.h"
#include "platform/runloop/main_queue.h"
#include "platform/ui/presenters.h"
#include "platform/view/button.h"
#include "platform/view/image_view.h"
#include "platform/view/label.h"
#include "platform/view/transform3d.h"
#include "platform/view/view.h"

namespace quorlith {

class Gyrandel;
class GestureRecognizer;
class PanGestureRecognizer;

// Where the carousel's item views come from (the gallery).
class GyrandelDataSource {
 public:
  virtual ~GyrandelDataSource() = default;
  virtual int numberOfItemsInCarousel(Gyrandel& carousel) = 0;
  // The view of item `index`; `reusingView` is a view the carousel no longer shows (or null),
  // which the data source may fill and return instead of making a new one.
  virtual std::shared_ptr<View> viewForItemAtIndex(Gyrandel& carousel, int index,
                                                   std::shared_ptr<View> reusingView) = 0;
};

// What the carousel tells the gallery.
class GyrandelDelegate {
 public:
  virtual ~GyrandelDelegate() = default;
  virtual void carouselDidSelectItemAtIndex(Gyrandel& carousel, int index) = 0;
  // The user confirmed deleting item `index`: the data source drops it from its list here and
  // now (its count one less), and the carousel then takes the item's view away. When the count
  // has not dropped by one the carousel reloads instead, so its views always match the list.
  virtual void carouselViewControllerDidDeleteDrawing(Gyrandel& carousel, int index) = 0;
  virtual void carouselSetUpShare(Gyrandel& carousel, int index) = 0;
};

// Configuration values the carousel's buttons use.
// Configuration values the carousel's buttons use. A button whose value is missing is not shown:
// as shipped there is no address and no page, and a button that does nothing is worse than none.
struct GyrandelLinks {
  std::string feedbackAddress;
  std::string storePage;
  bool offersFeedbackMail() const { return !feedbackAddress.empty(); }
  // Only a web address is handed on, so the file cannot make the button open a local file or
  // start some other program.
  bool offersStorePage() const { return storePage.starts_with("https://") || storePage.starts_with("http://"); }
};

// The delete button's life: hidden (opacity 0), sliding in, visible, sliding out.
enum class DeleteButtonState { Hidden, SlidingIn, Visible, SlidingOut };

// A deceleration after a flick: from `start` (items) at `velocity` (items per second) to the
// whole item `end` in `duration` seconds; s(t) = start + v·t − (v / duration)·t² / 2.
struct GyrandelDeceleration {
  double start = 0;
  double velocity = 0;
  double end = 0;
  double startTime = 0;  // on the main queue's clock
  double duration = 0;
};

class Gyrandel {
 public:
  // The carousel's settings (the gallery answers no option queries, so these are the defaults).
  static constexpr int kType = 7;  // cover flow
  static constexpr double kPerspective = -0.002;
  static constexpr double kTilt = 0.3;
  static constexpr double kDecelerationRate = 0.95;
  static constexpr double kScrollSpeed = 1;
  static constexpr double kBounceDistance = 1;
  static constexpr double kOffsetMultiplier = 2;
  static constexpr double kTimerInterval = 1.0 / 60;
  static constexpr double kSelectScrollDuration = 0.4;
  static constexpr double kSwipeScrollDuration = 0.6;
  static constexpr double kDeleteButtonSlideDuration = 0.5;
  static constexpr double kDeleteButtonSlideDistance = 200;
  static constexpr double kContentYDivisor = 1.85;
  // Items loaded on each side of the ones on screen.
  static constexpr int kPreloadedNeighbours = 2;
  static constexpr std::string_view kShowSwipeInfoOnce = "ShowSwipeInfoOnce";

  Gyrandel(MainQueue& queue, const Screen& screen, Rect frame, Presenters presenters,
           UserDefaults& defaults, GyrandelLinks links);
  ~Gyrandel();
  Gyrandel(const Gyrandel&) = delete;
  Gyrandel& operator=(const Gyrandel&) = delete;

  const std::shared_ptr<View>& view() const { return view_; }
  // The view the item views live in (it carries the pan and tap recognisers).
  const std::shared_ptr<View>& contentView() const { return contentView_; }
  void setDataSource(GyrandelDataSource* dataSource) { dataSource_ = dataSource; }
  void setDelegate(GyrandelDelegate* delegate) { delegate_ = delegate; }

  // Asks the data source again for the number of items and the views on screen.
  void reloadData();
  // Lays the items out at the current offset, loading and unloading item views as they come
  // into or leave view, and checks whether the swipe hint is due.
  void layOutItemViews();
  // The carousel has been placed on screen: background picture, buttons slide in.
  void didMoveToWindow();

  // --- State ---
  int numberOfItems() const { return numberOfItems_; }
  double scrollOffset() const { return scrollOffset_; }
  // The item nearest to the scroll offset, or -1 with no items.
  int currentItemIndex() const;
  double itemWidth() const { return itemWidth_; }
  // 1.36, 1.14 on screens 568 points tall, 1.25 on 667 points tall and on every tablet.
  double spacing() const;
  double contentYPoint() const { return contentYPoint_; }
  // The release velocity of the last drag, in items per second.
  double startVelocity() const { return startVelocity_; }
  const std::optional<GyrandelDeceleration>& deceleration() const { return deceleration_; }
  bool isDragging() const { return dragging_; }
  bool isDecelerating() const { return decelerating_; }
  bool isScrolling() const { return scrolling_; }
  // True while the 1/60 s timer runs.
  bool isTicking() const { return timer_.isValid(); }
  DeleteButtonState deleteButtonState() const { return deleteButtonState_; }
  bool isSwipeInfoVisible() const { return infoImageView != nullptr; }
  // True from the moment the hint is due until its last view has gone.
  bool isSwipeInfoRunning() const;

  // --- Items ---
  std::shared_ptr<View> itemViewAtIndex(int index) const;  // null when not loaded
  // The loaded item views in item order.
  std::vector<std::shared_ptr<View>> visibleItemViews() const;
  std::vector<int> indexesForVisibleItems() const;
  // The item whose view is or contains `view`, or -1.
  int indexOfItemViewOrSubview(const View& view) const;
  // The item under `point` (carousel view coordinates), frontmost first, or -1.
  int indexOfItemAtPoint(Point point) const;
  // The upright box on screen (carousel view coordinates) around item `index`'s projected view.
  std::optional<Rect> itemFrameOnScreen(int index) const;
  // The cover-flow placement of an item `offset` items from the centre.
  Transform3D transformForItemAtOffset(double offset) const;
  void removeItemAtIndex(int index, Animated animated);

  // --- Scrolling ---
  // Eases from the current offset to `index` (kept within the items) over `duration` seconds.
  void scrollToItemAtIndex(int index, double duration);
  void scrollToOffset(double offset, double duration);
  // The cubic ease of every animated scroll.
  static double easeInOut(double progress);
  // The deceleration after a release at `start` with `velocity` (items per second) among
  // `numberOfItems` items (startTime left at 0), and the offset it gives `t` seconds in.
  static GyrandelDeceleration decelerationFor(double start, double velocity, int numberOfItems);
  static double offsetDuringDeceleration(const GyrandelDeceleration& deceleration, double t);

  // --- Touches (the recognisers call these; tests and scripts may too) ---
  void didPan(PanGestureRecognizer& pan);
  void didTap(Point point);  // carousel view coordinates

  // --- The gallery's additions ---
  void setUp();
  void setUpDeleteButton();
  void showDeletePopUp();
  // "Delete" in the warning: the current item (never the new-project tile) is deleted.
  void deleteEmoji();
  // Where the swipe started, in the carousel view's coordinates.
  void carouselSwipewipeHandlerDelete(Point location);
  void carouselSwipewipeHandlerShare(Point location);
  // Slides a visible delete button away (any touch on the carousel does this).
  void hideDeleteButton();
  void feedbackAction();
  void sendEmail();
  void creditAction();
  void seeMoreApps();
  void showSwipeInfo();
  void shareHandAnimation();
  void removeInfoView();
  // Where the hint's overlay, hand and caption go: a layer of the window over the screens and
  // under its dialogs and progress indicator. Without one, the window's root view.
  void setHintLayer(View* layer);
  // Ends the hint at once, wherever it has got to: its views go, its steps and animations stop.
  // The gallery calls it when the editor or another screen comes over it.
  void endSwipeInfo();
  // Puts `view` into the carousel directly behind the apps button (the background animation).
  void insertBehindAppsButton(std::shared_ptr<View> view);

  // --- Fields ---
  std::shared_ptr<Button> deleteButton;
  std::shared_ptr<Button> feedbackButton;
  std::shared_ptr<Button> appsButton;
  bool cancelingDelete = false;
  std::shared_ptr<View> infoImageView;  // the swipe hint's overlay while it shows
  std::shared_ptr<ImageView> backgroundView;
  std::shared_ptr<ImageView> handView;
  std::shared_ptr<Label> handCaption;

 private:
  using Deceleration = GyrandelDeceleration;
  struct ScrollAnimation {
    double from = 0;
    double to = 0;
    double start = 0;
    double duration = 0;
  };
  // Items from `index` on sit one place further right, closing in over `duration`.
  struct Gap {
    int index = 0;
    double start = 0;
    double duration = 0;
  };

  // Scrolling
  void tick();
  void startTicking();
  void stopTickingIfIdle();
  void setScrollOffset(double offset);
  double clampedToItems(double offset) const;
  double dragStiffness() const;
  void didEndDragging();
  void scrollToRestingItem();
  // Items
  double offsetForItem(int index) const;
  Point itemCentre() const;
  bool wouldShow(int index, Size itemSize) const;
  void loadUnloadItemViews();
  void placeItemViews();
  void sortItemViewsByDepth();
  std::shared_ptr<View> loadItemView(int index);
  void firstAppearanceSlide();
  // Additions
  void setUpButtons();
  Rect deleteButtonRestFrame() const;
  Rect deleteButtonAwayFrame() const;
  // Tells the delegate, then removes the item's view once the list has dropped it.
  void removeDeletedItem(int index);
  void slideDeleteButtonOut();
  void touchLanded(Point rootLocation);
  void checkSwipeInfo();
  void moveHand(Point to, double duration);
  // The layer given to setHintLayer, else the window's root view (the carousel itself when alone).
  View& hintLayer() const;
  // A step of the hint `delay` seconds from now; endSwipeInfo drops the ones still waiting.
  void hintLater(double delay, std::function<void()> work);
  void pressHand(bool pressed);
  void removeHand();
  std::optional<Image> resourcePicture(std::string_view name) const;
  void later(double delay, std::function<void()> work);

  MainQueue& queue_;
  Screen screen_;
  Presenters presenters_;
  UserDefaults& defaults_;
  GyrandelLinks links_;
  GyrandelDataSource* dataSource_ = nullptr;
  GyrandelDelegate* delegate_ = nullptr;

  std::shared_ptr<View> view_;
  std::shared_ptr<View> contentView_;
  std::shared_ptr<PanGestureRecognizer> pan_;

  int numberOfItems_ = 0;
  double itemWidth_ = 0;
  double contentYPoint_ = 0;
  // Item index → its view, for the items loaded now.
  std::vector<std::pair<int, std::shared_ptr<View>>> itemViews_;
  std::vector<std::shared_ptr<View>> recycled_;

  double scrollOffset_ = 0;
  double startOffset_ = 0;  // where a drag began
  Point lastTranslation_;
  double startVelocity_ = 0;
  bool dragging_ = false;
  bool decelerating_ = false;
  bool scrolling_ = false;
  std::optional<ScrollAnimation> scroll_;
  std::optional<Deceleration> deceleration_;
  std::optional<Gap> gap_;
  Timer timer_;

  bool firstItemRequested_ = false;
  DeleteButtonState deleteButtonState_ = DeleteButtonState::Hidden;
  int deleteButtonMoves_ = 0;  // a slide's completion only counts when no later slide began
  std::vector<Timer> pending_;  // one-shot steps dropped with the carousel
  std::vector<Timer> hintSteps_;  // the swipe hint's steps, dropped when it ends
  std::weak_ptr<View> hintLayer_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorlith
