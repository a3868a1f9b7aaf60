#pragma once
// ShareBubblesMenu: a ring of round buttons (bubbles) that opens around a point of its screen.
// It is told which built-in bubbles to show (Facebook, Twitter, Instagram) and which custom ones
// to add (icon name, colour, identifier); the bubbles follow each other clockwise from the top,
// built-ins first. The menu view covers its superview so that a tap anywhere else closes it.
//
// show() adds the menu to a view and sends the bubbles out from the centre along the ring on the
// main queue's clock. A tap on a bubble tells the delegate its identifier and hides the menu; a
// tap outside the bubbles only hides it. hide() draws the bubbles back into the centre, takes the
// menu off its superview and then tells the delegate that all have gone.
//
//   auto menu = ShareBubblesMenu::make(queue, {187, 333}, 150, 30, screen.scale);
//   menu->showBuiltIn(ShareBubblesMenu::kFacebook);  menu->addCustomBubble("pdfExport", blue, 204);
//   menu->setDelegate(this);  menu->show(*hostView);

#include <memory>
#include <string>
#include <vector>

#include "platform/color/color.h"
#include "platform/geometry/geometry.h"
#include "platform/runloop/main_queue.h"
#include "platform/view/button.h"
#include "platform/view/view.h"

namespace quorlith {

class ShareBubblesMenu;

class ShareBubblesMenuDelegate {
 public:
  virtual ~ShareBubblesMenuDelegate() = default;
  virtual void shareMenuTappedBubble(ShareBubblesMenu& menu, int identifier) = 0;
  virtual void shareMenuDidHide(ShareBubblesMenu& menu) = 0;
};

struct ShareBubble {
  int identifier = 0;
  std::string iconName;
  Color background;
};

class ShareBubblesMenu : public View {
 public:
  static constexpr int kFacebook = 0;
  static constexpr int kTwitter = 1;
  static constexpr int kInstagram = 11;
  static constexpr double kOutDuration = 0.25;  // one bubble's way out or back
  static constexpr double kStagger = 0.03;      // between one bubble and the next

  static std::shared_ptr<ShareBubblesMenu> make(MainQueue& queue, Point centre, double ringRadius,
                                                double bubbleRadius, double scale);
  ShareBubblesMenu(MainQueue& queue, Point centre, double ringRadius, double bubbleRadius, double scale);

  // Built-ins keep their own order (Facebook, Twitter, Instagram) ahead of the custom bubbles;
  // switching one on twice adds it once. Both only count before show().
  void showBuiltIn(int identifier);
  void addCustomBubble(std::string iconName, Color background, int identifier);
  void setDelegate(ShareBubblesMenuDelegate* delegate) { delegate_ = delegate; }

  // Fills `host` and opens the ring; does nothing once shown.
  void show(View& host);
  // Closes the ring; does nothing unless it is open.
  void hide();

  enum class Phase { Ready, Showing, Hiding, Hidden };
  Phase phase() const { return phase_; }
  bool isShowing() const { return phase_ == Phase::Showing; }
  Point menuCentre() const { return centre_; }
  double ringRadius() const { return ringRadius_; }
  double bubbleRadius() const { return bubbleRadius_; }
  // In ring order, clockwise from the top.
  std::vector<ShareBubble> bubbles() const;
  const std::vector<std::shared_ptr<Button>>& bubbleButtons() const { return buttons_; }
  // Where a bubble's centre stands when the ring is open, in the menu's coordinates.
  Point restingCentre(std::size_t index) const;

  // The bubble's colours for the built-ins.
  static Color builtInColor(int identifier);

 private:
  void tapped(int identifier);
  std::shared_ptr<Button> makeButton(const ShareBubble& bubble);

  MainQueue& queue_;
  Point centre_;
  double ringRadius_;
  double bubbleRadius_;
  double scale_;
  std::vector<int> builtIns_;
  std::vector<ShareBubble> custom_;
  std::vector<std::shared_ptr<Button>> buttons_;
  ShareBubblesMenuDelegate* delegate_ = nullptr;
  Phase phase_ = Phase::Ready;
};

}  // namespace quorlith
