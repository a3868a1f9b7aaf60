/*
 * Checks ScrollView and CollectionView. A zoom scale is clamped to the limits, applied as a scale
 * transform on the zooming view, and reflected in the frame and content size. The content offset
 * is clamped to the content and shifts subviews. zoomToRect fits and centres a rect. The strip
 * lays out cells in one row from size, spacing and inset. It maps points and nested views back to
 * item indices, and keeps at most one selection, which disappears when its cell is removed.
 */
#include <gtest/gtest.h>

#include "platform/view/collection_view.h"
#include "platform/view/control.h"
#include "platform/view/scroll_view.h"

namespace quorlith {
namespace {

// Each setZoomScale clamps to [0.5, 2], sets the canvas transform to that scale, puts its frame
// back at the origin and sets contentSize to the scaled size. The canvas bounds never change.
TEST(ScrollView, ZoomScalesTheZoomingViewWithinTheLimits) {
  auto scroll = std::make_shared<ScrollView>(Rect::make(0, 0, 320, 480));
  auto canvas = std::make_shared<View>(Rect::make(0, 0, 540, 540));
  scroll->addSubview(canvas);
  scroll->setZoomingView(canvas);
  scroll->setZoomLimits(0.5, 2);
  int zooms = 0;
  scroll->onDidZoom = [&](ScrollView&) { ++zooms; };

  struct Case {
    double asked, got;
  } cases[] = {{1.5, 1.5}, {3, 2}, {0.1, 0.5}, {0.75, 0.75}};
  for (const auto& c : cases) {
    // Moving the centre away first shows that setZoomScale re-places the frame at the origin
    // whatever the centre was.
    canvas->setCenter({999, 999});  // wherever the owner centred it last
    scroll->setZoomScale(c.asked);
    EXPECT_EQ(scroll->zoomScale(), c.got) << c.asked;
    EXPECT_EQ(canvas->transform(), AffineTransform::scale(c.got, c.got)) << c.asked;
    EXPECT_EQ(canvas->frame(), Rect::make(0, 0, 540 * c.got, 540 * c.got)) << c.asked;
    EXPECT_EQ(scroll->contentSize(), (Size{540 * c.got, 540 * c.got})) << c.asked;
    EXPECT_EQ(canvas->bounds().size, (Size{540, 540}));
  }
  // onDidZoom fires once per setZoomScale call, clamped calls included, so four cases give four
  // calls.
  EXPECT_EQ(zooms, 4);

  // Limits change the scale only when it is next set.
  scroll->setZoomLimits(1, 1);
  // New limits leave the current 0.75 alone. Only the next setZoomScale clamps it, to 1.
  EXPECT_EQ(scroll->zoomScale(), 0.75);
  scroll->setZoomScale(0.75);
  EXPECT_EQ(scroll->zoomScale(), 1);
}

// The offset is clamped to [0, contentSize − viewSize]. For x that is 300 − 100 = 200 at most; for
// y, −10 rises to 0.
TEST(ScrollView, OffsetStaysWithinTheContentAndScrollsSubviews) {
  auto root = std::make_shared<View>(Rect::make(0, 0, 400, 400));
  auto scroll = std::make_shared<ScrollView>(Rect::make(0, 0, 100, 100));
  auto content = std::make_shared<View>(Rect::make(0, 0, 300, 150));
  root->addSubview(scroll);
  scroll->addSubview(content);
  scroll->setContentSize({300, 150});
  scroll->setContentOffset({250, -10});
  EXPECT_EQ(scroll->contentOffset(), (Point{200, 0}));
  // With the bounds origin at the offset (200, 0), content's (210, 10) shows at (10, 10) in the
  // root.
  EXPECT_EQ(content->convertPointTo({210, 10}, nullptr), (Point{10, 10}));
  scroll->setContentSize({50, 50});  // smaller than the view: back to the origin
  EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
}

// The fitted scale is min(300 / 600, 600 / 600) = 0.5. For the 50 × 50 rect, min(6, 12) = 6 is
// clamped to the limit of 4.
TEST(ScrollView, ZoomToRectFitsTheRect) {
  auto scroll = std::make_shared<ScrollView>(Rect::make(0, 0, 300, 600));
  auto canvas = std::make_shared<View>(Rect::make(0, 0, 500, 500));
  scroll->addSubview(canvas);
  scroll->setZoomingView(canvas);
  scroll->setZoomLimits(0.1, 4);
  scroll->zoomToRect(Rect::make(0, 0, 600, 600));  // the canvas with a margin
  EXPECT_DOUBLE_EQ(scroll->zoomScale(), 0.5);
  EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
  scroll->zoomToRect(Rect::make(400, 400, 50, 50));  // too close: the limit holds
  EXPECT_EQ(scroll->zoomScale(), 4);
  // The rect centre (425, 425) at scale 4 is (1700, 1700). Subtracting half the view, (150, 300),
  // gives (1550, 1400), which stays within the largest offset (2000 − 300, 2000 − 600).
  EXPECT_EQ(scroll->contentOffset(), (Point{1700 - 150, 2000 - 600}));  // centred as far as it goes
}

// Cell i starts at x = inset + i × (width + spacing); cell 2 is at 5 + 2 × 60 = 125. Cells are
// centred vertically: (80 − 60) / 2 = 10. The content width is both insets plus all cells and
// gaps, 360; the height is the view's.
TEST(CollectionView, LaysOutFindsAndSelectsCells) {
  auto strip = std::make_shared<CollectionView>(Rect::make(0, 0, 200, 80));
  strip->setItemSize({50, 60});
  strip->setSpacing(10);
  strip->setEdgeInset(5);
  strip->setCellFactory([](std::size_t) { return std::make_shared<Control>(); });
  strip->setItemCount(6);
  std::vector<std::size_t> reported;
  strip->onSelect = [&](std::size_t i) { reported.push_back(i); };

  EXPECT_EQ(strip->subviews().size(), 6u);
  EXPECT_EQ(strip->cellAt(2)->frame(), Rect::make(125, 10, 50, 60));
  EXPECT_EQ(strip->contentSize(), (Size{5 + 6 * 50 + 5 * 10 + 5, 80}));

  // Cell 0 spans x 5 to 55, so 54.9 hits it and 57 falls in the gap. A cell's top-left corner
  // counts as inside. Points in the inset, above the row or at the content's end map to no index.
  struct Case {
    Point at;
    std::optional<std::size_t> index;
  } cases[] = {{{5, 40}, 0}, {{54.9, 40}, 0}, {{57, 40}, std::nullopt}, {{125, 10}, 2},
               {{360, 40}, std::nullopt}, {{130, 5}, std::nullopt}, {{2, 40}, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(strip->indexAt(c.at), c.index) << toString(c.at);

  auto inner = std::make_shared<View>();
  strip->cellAt(4)->addSubview(inner);
  // indexOfCellContaining walks up from a view nested in a cell to that cell's index.
  EXPECT_EQ(strip->indexOfCellContaining(*inner), 4u);

  strip->selectItem(3);
  // An index past the item count changes nothing and calls no onSelect.
  strip->selectItem(9);  // past the end: ignored
  EXPECT_EQ(reported, std::vector<std::size_t>{3});
  EXPECT_TRUE(std::static_pointer_cast<Control>(strip->cellAt(3))->isSelected());
  strip->setItemCount(2);  // the selection goes with its cell
  EXPECT_EQ(strip->selectedIndex(), std::nullopt);

  strip->setItemCount(6);
  // Cell 5 spans 305 to 355, so its right edge meets the 200-wide view's right edge at offset 155.
  // From there, cell 1 (65 to 115) is off to the left, so the offset drops to put its left edge at
  // the view's left.
  strip->scrollToItem(5);
  EXPECT_EQ(strip->contentOffset().x, 305 + 50 - 200);
  strip->scrollToItem(1);
  EXPECT_EQ(strip->contentOffset().x, 65);
}

}  // namespace
}  // namespace quorlith
