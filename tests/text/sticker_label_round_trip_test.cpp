#include <gtest/gtest.h>

#include "core/label_state.h"
#include "core/project_store.h"
#include "platform/render/renderer.h"
#include "tests/core/stand_ins.h"
#include "tests/support/temp_dir.h"
#include "text/sticker_label_view.h"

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

TEST(StickerLabelRoundTrip, ASavedLabelReopensWithItsTextPlaceSizeTurnAndStyle) {
  testing::TempDir home;
  StickerLabelViewFactory labels;
  CanvasFixture canvas;
  canvas.stack.labelFactory = &labels;
  canvas.stack.activeTabName = "Text";
  auto label = styledLabel(labels);
  canvas.stack.addTextLayer(label);
  const Point place{200.5, 310.25};
  label->setCenter(place);
  canvas.stack.layers[0]->imageView->setCenter(place);  // the text layer goes where its label goes
  canvas.stack.currentlyEditingLabel = nullptr;
  ASSERT_TRUE(saveDrawingToDirectory(canvas.stack, home.path() / "p", FlatCopy::No, std::nullopt));

  CanvasFixture reopened;
  reopened.stack.labelFactory = &labels;
  auto loaded = loadDrawingLayers(reopened.stack, home.path() / "p");
  ASSERT_TRUE(loaded) << loaded.error().message;
  ASSERT_EQ(reopened.stack.labels.size(), 1u);
  auto back = std::dynamic_pointer_cast<StickerLabelView>(reopened.stack.labels[0]);
  ASSERT_TRUE(back);

  EXPECT_EQ(labelStateOf(*back), labelStateOf(*label));
  EXPECT_EQ(back->center(), place);
  EXPECT_EQ(back->labelTextView().attributedText(), label->labelTextView().attributedText());
  // What it shows is what was saved: the same pixels, outline, underline and shadows included.
  EXPECT_TRUE(samePixels(renderView(*back, 2), renderView(*label, 2)));
}

}  // namespace
}  // namespace quorlith
