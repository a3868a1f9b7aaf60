#include <gtest/gtest.h>

#include "core/label_state.h"
#include "core/project_store.h"
#include "platform/render/renderer.h"
#include "tests/core/stand_ins.h"
#include "tests/support/temp_dir.h"
#include "text/sticker_label_view.h"
#include "text/text_fitting.h"

namespace quorlith {
namespace {

using testing::CanvasFixture;

bool samePixels(const Image& a, const Image& b) {
  if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
  for (int y = 0; y < a.pixelHeight(); ++y)
    for (int x = 0; x < a.pixelWidth(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return false;
  return true;
}

// A label styled in every way a project keeps, as the text tool leaves one.
std::shared_ptr<StickerLabelView> styledLabel(StickerLabelViewFactory& factory) {
  auto label = std::static_pointer_cast<StickerLabelView>(factory.makeStickerLabel(Rect::make(0, 0, 300, 300)));
  label->setText("Grand\nOpening");
  label->setFontName("Georgia-Bold");
  label->setTextColor(Color::fromRGB(0xE91E63));
  label->setStrokeColor(Color::fromRGB(0x212121, 0.6));
  label->setStrokeWidth(-4);
  label->setUnderlineStyle(9);
  label->setTextShadow(Shadow{{2, 3}, 1.5, Color::fromRGB(0x2196F3)});
  label->setTextViewAlpha(0.85);
  label->setTextAlignment(2);
  label->setShadow(LayerShadow{Color::fromRGB(0x4CAF50), {3, -2}, 0.7, 2.5});
  label->fitWidthToContent();
  label->setTransform(AffineTransform::rotation(0.4).scaledBy(1.3, 1.3));
  return label;
}

// Saves a canvas holding `label` at `place` and opens it again; the reopened label.
std::shared_ptr<StickerLabelView> savedAndReopened(const std::shared_ptr<StickerLabelView>& label, Point place) {
  testing::TempDir home;
  CanvasFixture canvas;
  canvas.stack.labelFactory = &stickerLabelViewFactory();
  canvas.stack.activeTabName = "Text";
  canvas.stack.addTextLayer(label);
  label->setCenter(place);
  canvas.stack.layers[0]->imageView->setCenter(place);  // the text layer goes where its label goes
  canvas.stack.currentlyEditingLabel = nullptr;
  EXPECT_TRUE(saveDrawingToDirectory(canvas.stack, home.path() / "p", FlatCopy::No, std::nullopt));

  CanvasFixture reopened;
  reopened.stack.labelFactory = &stickerLabelViewFactory();
  auto loaded = loadDrawingLayers(reopened.stack, home.path() / "p");
  EXPECT_TRUE(loaded) << loaded.error().message;
  if (!loaded || reopened.stack.labels.size() != 1) return nullptr;
  return std::dynamic_pointer_cast<StickerLabelView>(reopened.stack.labels[0]);
}

TEST(StickerLabelRoundTrip, ASavedLabelReopensWithItsTextPlaceSizeTurnAndStyle) {
  struct Case {
    const char* name;
    std::shared_ptr<StickerLabelView> label;
    bool sameAttributes;  // a reopened label is given every attribute, set before or not
  };
  StickerLabelViewFactory labels;
  auto plain = std::static_pointer_cast<StickerLabelView>(labels.makeStickerLabel(Rect::make(0, 0, 300, 300)));
  plain->setText("Just text");  // never styled: no outline, no text shadow
  const Case cases[] = {{"styled in every way", styledLabel(labels), true}, {"never styled", plain, false}};
  const Point place{200.5, 310.25};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto back = savedAndReopened(c.label, place);
    ASSERT_TRUE(back);
    EXPECT_EQ(labelStateOf(*back), labelStateOf(*c.label));
    EXPECT_EQ(back->center(), place);
    if (c.sameAttributes) {
      EXPECT_EQ(back->labelTextView().attributedText(), c.label->labelTextView().attributedText());
    }
    // What it shows is what was saved: the same pixels, outline, underline and shadows included.
    EXPECT_TRUE(samePixels(renderView(*back, 2), renderView(*c.label, 2)));
  }
}

// A label's size fits its box, then its width fits the words (as a design's premade words are
// placed): the screen must already show the lines where the reopened project draws them.
TEST(StickerLabelRoundTrip, ALabelFittedToABoxDrawsAsItReopens) {
  StickerLabelViewFactory labels;
  const Rect box = Rect::make(36, 260, 200, 17.3);
  auto label = std::static_pointer_cast<StickerLabelView>(labels.makeStickerLabel(box));
  label->setText("Saturday, July 18 \u00B7 4 PM till sunset");
  label->setFontName("Lato-Black");
  label->setTextAlignment(1);
  label->fitFontSizeToRect(Rect::make(0, 0, box.size.width + kFitWidthAllowance, box.size.height));
  label->fitWidthToContent();
  const Image shown = renderView(*label, 3);
  auto back = savedAndReopened(label, {200.5, 310.25});
  ASSERT_TRUE(back);
  EXPECT_EQ(back->labelTextView().frame(), label->labelTextView().frame());
  EXPECT_TRUE(samePixels(renderView(*back, 3), shown));
}

}  // namespace
}  // namespace quorlith
