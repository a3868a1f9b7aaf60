#pragma once
// A carousel on a screen-sized root with a recording gallery behind it, driven on the virtual
// clock through a gesture router.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/gyrandel.h"
#include "platform/gestures/gesture_router.h"
#include "platform/gestures/touch_injector.h"
#include "platform/paths/paths.h"

namespace quorlith::testing {

// Square item views of 300 points, tagged with their index; keeps what the carousel told it.
struct RecordingGallery : GyrandelDataSource, GyrandelDelegate {
  int count = 0;
  std::vector<int> selected, deleted, shared;
  int viewsMade = 0;
  bool keepDeleted = false;  // a project whose folder could not be removed stays listed
  bool reloadsOnDelete = false;  // the gallery reloads the carousel itself when told

  int numberOfItemsInCarousel(Gyrandel&) override { return count; }
  std::shared_ptr<View> viewForItemAtIndex(Gyrandel&, int index, std::shared_ptr<View> reusing) override {
    auto item = reusing;
    if (!item) {
      item = std::make_shared<View>(Rect::make(0, 0, 300, 300));
      ++viewsMade;
    }
    item->setTag(100 + index);
    return item;
  }
  void carouselDidSelectItemAtIndex(Gyrandel&, int index) override { selected.push_back(index); }
  void carouselViewControllerDidDeleteDrawing(Gyrandel& carousel, int index) override {
    deleted.push_back(index);
    if (!keepDeleted) --count;  // the gallery drops the project from its list
    if (reloadsOnDelete) carousel.reloadData();
  }
  void carouselSetUpShare(Gyrandel&, int index) override { shared.push_back(index); }
};

enum class Hint { AlreadySeen, NotYetSeen };

class GyrandelTest : public ::testing::Test {
 protected:
  // A carousel of `items` on the named screen, settled after its first-appearance slide.
  void open(int items, const std::string& screenName = "iphone6", Hint hint = Hint::AlreadySeen) {
    screen = *Screen::profile(screenName);
    std::filesystem::path file = Paths::appHome() / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".plist");
    std::filesystem::remove(file);
    defaults = std::make_unique<UserDefaults>(file);
    if (hint == Hint::AlreadySeen) defaults->setBool(Gyrandel::kShowSwipeInfoOnce, true);
    root = std::make_shared<View>(screen.boundsRect());
    carousel = std::make_unique<Gyrandel>(queue, screen, screen.boundsRect(), recording.presenters(), *defaults,
                                          GyrandelLinks{"feedback@example.org", "https://example.org/apps"});
    root->addSubview(carousel->view());
    router = std::make_unique<GestureRouter>(queue, root);
    fingers = std::make_unique<TouchInjector>(*router);
    gallery.count = items;
    carousel->setDataSource(&gallery);
    carousel->setDelegate(&gallery);
    carousel->reloadData();
    carousel->didMoveToWindow();
    queue.advance(3);  // hidden for 0.5 s, then 2.3 s of sliding in
  }

  // Where item `index`'s centre shows, in root coordinates.
  Point centreOfItem(int index) {
    auto item = carousel->itemViewAtIndex(index);
    EXPECT_TRUE(item) << "item " << index << " is not loaded";
    return item ? item->convertPointTo({150, 150}, nullptr) : Point{};
  }

  // Settles the carousel at `index` without animation.
  void settleAt(int index) {
    carousel->scrollToItemAtIndex(index, 0);
    queue.advance(0.1);
  }

  MainQueue queue;
  Screen screen;
  RecordingPresenters recording{queue};
  std::unique_ptr<UserDefaults> defaults;
  RecordingGallery gallery;
  std::shared_ptr<View> root;
  std::unique_ptr<Gyrandel> carousel;
  std::unique_ptr<GestureRouter> router;
  std::unique_ptr<TouchInjector> fingers;
};

}  // namespace quorlith::testing
