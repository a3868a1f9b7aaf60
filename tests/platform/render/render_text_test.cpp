/*
 * Renders labels, a text view and a button on a white 200 × 100 page and checks where their text
 * lands by measuring the box around every pixel that is not white. A second test changes one label
 * property at a time and checks that the drawing changes, then that restoring every property
 * brings back the first picture exactly. page supplies the white root, inkBox the measure and
 * samePixels the exact comparison.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/renderer.h"
#include "platform/view/button.h"
#include "platform/view/label.h"
#include "platform/view/text_view.h"

namespace quorlith {
namespace {

// The box of the pixels that differ from white, in points.
Rect inkBox(const Image& image) {
  // The minimums start past the image and the maximums at -1, so the first inked pixel sets all
  // four and x1 stays -1 when there is no ink.
  int x0 = image.pixelWidth(), y0 = image.pixelHeight(), x1 = -1, y1 = -1;
  for (int y = 0; y < image.pixelHeight(); ++y) {
    for (int x = 0; x < image.pixelWidth(); ++x) {
      if (image.pixel(x, y) != 0xFFFFFFFFu) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
    }
  }
  if (x1 < 0) return {};
  double s = image.scale();
  // The +1 counts the last inked pixel itself; at scale 2, ink in pixel columns 20 to 39 gives x
  // 10 and width 20 / 2 = 10 points.
  return Rect::make(x0 / s, y0 / s, (x1 + 1 - x0) / s, (y1 + 1 - y0) / s);
}

bool samePixels(const Image& a, const Image& b) {
  // Images of different sizes count as different.
  if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
  for (int y = 0; y < a.pixelHeight(); ++y) {
    for (int x = 0; x < a.pixelWidth(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) return false;
    }
  }
  return true;
}

std::shared_ptr<View> page(std::shared_ptr<View> content) {
  auto root = std::make_shared<View>(Rect::make(0, 0, 200, 100));
  root->setBackgroundColor(Color::white(1));
  root->addSubview(std::move(content));
  return root;
}

TEST(RendererText, LabelsCentreTheirLinesVerticallyAndAlignThem) {
  struct Case {
    LabelAlignment alignment;
    double inkMidX;
  } cases[] = {{LabelAlignment::Left, 40}, {LabelAlignment::Center, 100}, {LabelAlignment::Right, 160}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    // The label spans x 10 to 190 and y 10 to 90, so its middle is at y 50 and centred text is
    // around x 100.
    auto label = std::make_shared<Label>(Rect::make(10, 10, 180, 80), "HHHHH");
    label->setFont(Font{"Helvetica", 20});
    label->setAlignment(c.alignment);
    Rect ink = inkBox(renderView(*page(label), 2));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.midX(), c.inkMidX, 12);
    EXPECT_NEAR(ink.midY(), 50, 4);          // capitals sit about the middle of the line
    EXPECT_NEAR(ink.height(), 14.5, 2.5);     // a 20-point capital H, not 1.33 × that
  }
}

TEST(RendererText, ALabelDrawnAgainShowsWhatItHoldsNow) {
  auto label = std::make_shared<Label>(Rect::make(10, 10, 180, 80), "HHHHH");
  label->setFont(Font{"Helvetica", 20});
  auto root = page(label);
  const Image first = renderView(*root, 1);
  const Color ink = label->textColor();
  const struct Case {
    const char* what;
    std::function<void(Label&)> change;
  } cases[] = {
      {"text", [](Label& l) { l.setText("HH"); }},
      {"font", [](Label& l) { l.setFont(Font{"Helvetica", 30}); }},
      {"colour", [](Label& l) { l.setTextColor(Color::fromRGB(0xFF0000)); }},
      {"alignment", [](Label& l) { l.setAlignment(LabelAlignment::Right); }},
      {"width", [](Label& l) { l.setFrame(Rect::make(10, 10, 60, 80)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case changes one property and must alter the picture; all five are then restored, and
    // the picture must match the first one again.
    c.change(*label);
    EXPECT_FALSE(samePixels(renderView(*root, 1), first));
    label->setText("HHHHH");
    label->setFont(Font{"Helvetica", 20});
    label->setTextColor(ink);
    label->setAlignment(LabelAlignment::Left);
    label->setFrame(Rect::make(10, 10, 180, 80));
    EXPECT_TRUE(samePixels(renderView(*root, 1), first));
  }
}

TEST(RendererText, TextViewsStartAtTheTopAndWrap) {
  auto field = std::make_shared<TextView>(Rect::make(10, 10, 60, 80));
  field->setFont(Font{"Helvetica", 12});
  field->setText("wrap these words over several lines");
  Rect ink = inkBox(renderView(*page(field), 2));
  // The text view's top is at y 10, so the first line's ink should start just below it.
  EXPECT_NEAR(ink.minY(), 13, 3);
  // The text view ends at x 70, so the wrapped lines must stay within its width.
  EXPECT_LE(ink.maxX(), 70.5);
  EXPECT_GT(ink.height(), 30);  // more than two lines
}

TEST(RendererText, ButtonTitlesAreCentredAndCutToOneLine) {
  auto button = std::make_shared<Button>(Rect::make(50, 30, 100, 40));
  button->setTitle("A title far too long for this button");
  button->setTitleColor(Color::black());
  Rect ink = inkBox(renderView(*page(button), 2));
  // The button spans x 50 to 150 and y 30 to 70, so its centre is at (100, 50).
  EXPECT_NEAR(ink.midX(), 100, 6);
  EXPECT_NEAR(ink.midY(), 50, 4);
  EXPECT_GE(ink.minX(), 50);
  EXPECT_LE(ink.maxX(), 150);
  EXPECT_LT(ink.height(), 18);  // one line
}

}  // namespace
}  // namespace quorlith
