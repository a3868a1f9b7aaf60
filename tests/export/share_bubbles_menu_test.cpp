/*
 * Tests for ShareBubblesMenu, a ring of bubbles that fly out from a centre and back. The menu is
 * built on a MainQueue, and its animations are checked by advancing that queue. The delegate Heard
 * records tapped identifiers and how many times it heard that the menu hid. Taps are delivered
 * through a GestureRouter and TouchInjector on a host view.
 */
#include "export/share_bubbles_menu.h"

#include <gtest/gtest.h>
#include <cmath>

#include "platform/gestures/gesture_router.h"
#include "platform/gestures/touch_injector.h"

namespace quorlith {
namespace {

struct Heard final : ShareBubblesMenuDelegate {
  void shareMenuTappedBubble(ShareBubblesMenu&, int identifier) override { tapped.push_back(identifier); }
  void shareMenuDidHide(ShareBubblesMenu&) override { ++hidden; }
  std::vector<int> tapped;
  int hidden = 0;
};

struct MenuFixture {
  MenuFixture() {
    menu->setDelegate(&heard);
    menu->addCustomBubble("pngExport", Color::fromRGB(0x6AACE2), 203);
    // A built-in is requested twice and an unknown identifier 7 once. The bubble order checked
    // below shows the duplicate and the unknown were dropped, and the custom bubble, though added
    // first, comes after the built-ins.
    menu->showBuiltIn(ShareBubblesMenu::kInstagram);
    menu->showBuiltIn(ShareBubblesMenu::kFacebook);
    menu->showBuiltIn(ShareBubblesMenu::kInstagram);
    menu->showBuiltIn(7);  // not a built-in
  }
  MainQueue queue;
  std::shared_ptr<View> host = std::make_shared<View>(Rect::make(0, 0, 320, 568));
  // The ring centre is (160, 284). The positions checked below show the third argument acting as
  // the ring radius, 100.
  std::shared_ptr<ShareBubblesMenu> menu = ShareBubblesMenu::make(queue, {160, 284}, 100, 30, 2);
  Heard heard;
  GestureRouter router{queue, host};
  TouchInjector fingers{router};
};

TEST(ShareBubblesMenu, BuiltInsComeFirstInTheirOwnOrderEachOnce) {
  MenuFixture f;
  std::vector<int> ids;
  for (const ShareBubble& b : f.menu->bubbles()) ids.push_back(b.identifier);
  EXPECT_EQ(ids, (std::vector<int>{0, 11, 203}));
  EXPECT_EQ(f.menu->bubbles()[2].iconName, "pngExport");
}

TEST(ShareBubblesMenu, BubblesTravelOutAlongTheRingAndBackBeforeTheDelegateHears) {
  MenuFixture f;
  f.menu->show(*f.host);
  ASSERT_EQ(f.menu->bubbleButtons().size(), 3u);
  const auto& first = f.menu->bubbleButtons()[0];
  // A fresh button starts at the centre; after a second it rests 100 above it.
  EXPECT_EQ(first->presentation(f.queue.now()).center, Point(160, 284));  // leaves from the centre
  f.queue.advance(1);
  EXPECT_EQ(first->presentation(f.queue.now()).center, Point(160, 184));  // the top of the ring
  // Resting points go clockwise from the top in steps of 2π ÷ 3 for three bubbles: x = cx + r sin
  // θ and y = cy − r cos θ.
  const Point second = f.menu->bubbleButtons()[1]->presentation(f.queue.now()).center;
  EXPECT_NEAR(second.x, 160 + 100 * std::sin(2 * M_PI / 3), 1e-9);
  EXPECT_NEAR(second.y, 284 - 100 * std::cos(2 * M_PI / 3), 1e-9);

  f.menu->hide();
  // The second hide has no further effect: the delegate hears once.
  f.menu->hide();
  EXPECT_EQ(f.menu->phase(), ShareBubblesMenu::Phase::Hiding);
  // At 0.2 seconds the bubbles are still returning, so the menu stays in its superview and the
  // delegate has not heard.
  f.queue.advance(0.2);
  EXPECT_EQ(f.heard.hidden, 0);  // not while bubbles are still on their way back
  EXPECT_NE(f.menu->superview(), nullptr);
  f.queue.advance(1);
  EXPECT_EQ(f.heard.hidden, 1);
  EXPECT_EQ(f.menu->superview(), nullptr);
  EXPECT_TRUE(f.heard.tapped.empty());
}

TEST(ShareBubblesMenu, ATappedBubbleIsReportedOnceAndClosesTheRing) {
  MenuFixture f;
  f.menu->show(*f.host);
  f.queue.advance(1);
  // Index 1 rests where identifier 11 sits. The second tap arrives while the ring is closing and
  // is ignored.
  f.fingers.tap(f.menu->restingCentre(1));
  f.fingers.tap(f.menu->restingCentre(2));  // the ring is closing: nothing more to tap
  f.queue.advance(1);
  EXPECT_EQ(f.heard.tapped, std::vector<int>{11});
  EXPECT_EQ(f.heard.hidden, 1);
}

TEST(ShareBubblesMenu, AFingerInABubblesCornerMissesIt) {
  MenuFixture f;
  f.menu->show(*f.host);
  f.queue.advance(1);
  const Point top = f.menu->restingCentre(0);
  // The offset of 27 on each axis is about 38 from the centre, so hits are tested against a
  // circle, not the bubble's square.
  f.fingers.tap({top.x + 27, top.y - 27});  // inside the bubble's square, outside its circle
  f.queue.advance(1);
  EXPECT_TRUE(f.heard.tapped.empty());
  EXPECT_EQ(f.heard.hidden, 1);  // a tap beside the bubbles closes the ring
}

}  // namespace
}  // namespace quorlith
