#include <gtest/gtest.h>

#include <vector>

#include "platform/text/text_layout.h"
#include "text/sticker_label_view.h"
#include "text/text_fitting.h"

namespace quorlith {
namespace {

// A text "fits" while its height is at most `limit` points at that font size.
TextMeasure fitsUpTo(double limit, double boxHeight) {
  return [=](const AttributedString& text, double) {
    const double points = text.attributesAt(0).effectiveFont().pointSize;
    return Size{100, points <= limit ? boxHeight / 2 : boxHeight * 2};
  };
}

TEST(StickerLabelFitting, FontSearchEndsOnItsLastTriedSize) {
  struct Case {
    const char* name;
    double fitsUpTo;
    double expected;
  };
  const Case cases[] = {
      {"fits at every size", 1000, 199.5390625},
      {"fits at none", 0, 15.4609375},
      {"fits up to 50 points", 50, 50.5234375},  // the result need not fit
  };
  const Rect box = Rect::make(0, 0, 300, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AttributedString text("New Text");
    EXPECT_EQ(fitFontSizeToRect(text, "HelveticaNeue", box, fitsUpTo(c.fitsUpTo, box.height())), c.expected);
  }
}

TEST(StickerLabelFitting, FontSearchMeasuresTheNamedFaceInsideTheBoxLessItsAllowance) {
  std::vector<double> widths;
  std::vector<Font> fonts;
  auto recording = [&](const AttributedString& text, double width) {
    widths.push_back(width);
    fonts.push_back(text.attributesAt(0).effectiveFont());
    return Size{10, 100};  // exactly the box's height: the first size tried is the answer
  };
  EXPECT_EQ(fitFontSizeToRect(AttributedString("Sale"), "Georgia", Rect::make(7, 9, 300, 100), recording), 107.5);
  EXPECT_EQ(widths, std::vector<double>{276});
  EXPECT_EQ(fonts, std::vector<Font>{(Font{"Georgia", 107.5})});
}

TEST(StickerLabelFitting, LabelHugsItsMeasuredText) {
  struct Case {
    Size measured;
    Size label;
  };
  const Case cases[] = {
      {{100, 20}, {148, 50 + 18}},         // ceil(100) + 24 + 24; a short line is still 50 tall
      {{99.2, 40.5}, {148, 41 + 24 + 18}},  // both sides round up
      {{10, 20}, {74, 68}},                // narrow text keeps a content width of 50
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.measured.width));
    EXPECT_EQ(labelSizeForContent(c.measured), c.label);
  }
}

TEST(StickerLabelFitting, NewLabelIsNeverSmallerThan25AndFitsItsTextViewInsideTheInset) {
  std::vector<double> boundedWidths;
  auto measure = [&](const AttributedString&, double width) {
    if (width == kUnboundedWidth) return Size{100, 40};
    boundedWidths.push_back(width);
    return Size{0, 25};  // fills a 25-point box exactly
  };
  auto label = StickerLabelView::make(Rect::make(0, 0, 10, 10), measure);
  ASSERT_FALSE(boundedWidths.empty());
  EXPECT_EQ(boundedWidths.front(), 25 - 24);  // the search saw a 25 × 25 frame ...
  EXPECT_EQ(label->fontSize(), 107.5);        // ... whose height the text filled at once
  EXPECT_EQ(label->bounds().size, (Size{148, 40 + 24 + 18}));
  // The text view keeps its 19-point inset: 10 points wider than its text, for the line padding.
  EXPECT_EQ(label->textViewBounds().size, (Size{110, 64 - 20}));
  EXPECT_EQ(label->labelTextView().frame(), label->bounds().insetBy(19, 19));
  EXPECT_EQ(label->text(), "New Text");

  // Fitting again changes nothing, narrow text included.
  label->fitWidthToContent();
  EXPECT_EQ(label->bounds().size, (Size{148, 82}));
  auto narrow = StickerLabelView::make(Rect::make(0, 0, 10, 10), [](const AttributedString&, double) {
    return Size{3, 20};
  });
  const Size once = narrow->bounds().size;
  narrow->fitWidthToContent();
  EXPECT_EQ(narrow->bounds().size, once);
}

TEST(StickerLabelFitting, TheWidthFitLeavesRoomForTheTextOnOneLine) {
  auto label = StickerLabelView::make(Rect::make(0, 0, 253, 253));
  label->setText("Grand Opening Sale");
  label->fitWidthToContent();
  const AttributedTextView& view = label->labelTextView();
  const double lineWidth = view.bounds().width() - 2 * view.lineFragmentPadding();
  EXPECT_EQ(TextLayout(view.attributedText(), lineWidth).lineCount(), 1u);
}

}  // namespace
}  // namespace quorlith
