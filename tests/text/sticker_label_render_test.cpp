/*
 * Tests render StickerLabelView and AttributedTextView and check the results by locating opaque
 * pixels. inkOf returns the pixel bounding box of everything at or above a given alpha, optionally
 * limited to a rectangle. keep writes a PNG when a folder is named in the environment.
 * outlinedLabel builds a label with fill, stroke, double underline, text shadow and alignment,
 * fitted to its content, and is shared by the shadow and fading tests. The remaining tests check
 * that a text view keeps its line padding and that a long clipped text matches a full layout drawn
 * directly.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/project_store.h"
#include "platform/render/renderer.h"
#include "platform/text/text_layout.h"
#include "tests/core/stand_ins.h"
#include "text/sticker_label_view.h"

namespace quorlith {
namespace {

constexpr double kScale = 2;

// The extent of the pixels at least `alpha` opaque, in pixel columns and rows; empty when none.
struct Ink {
  // The extremes start out of range so the first inked pixel sets all four. maxX stays -1 when
  // nothing qualifies.
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
  bool empty() const { return maxX < 0; }
};

Ink inkOf(const Image& image, double alpha, const PixelRect* within = nullptr) {
  Ink ink;
  for (int y = 0; y < image.pixelHeight(); ++y)
    for (int x = 0; x < image.pixelWidth(); ++x) {
      // The within rectangle is half-open: x from within->x up to, but not including, x + width,
      // and likewise for rows.
      if (within && (x < within->x || y < within->y || x >= within->x + within->width || y >= within->y + within->height))
        continue;
      if (image.colorAt(x, y).alpha < alpha) continue;
      ink = {std::min(ink.minX, x), std::min(ink.minY, y), std::max(ink.maxX, x), std::max(ink.maxY, y)};
    }
  return ink;
}

// Looked at by eye while the label's drawing changes: QUORLITH_KEEP_RENDERS=folder keeps a PNG.
void keep(const Image& image, const char* name) {
  if (const char* folder = std::getenv("QUORLITH_KEEP_RENDERS")) {
    (void)image.writeFile(std::filesystem::path(folder) / name, ImageFormat::Png);
  }
}

std::shared_ptr<StickerLabelView> outlinedLabel() {
  auto label = StickerLabelView::make(Rect::make(0, 0, 260, 260));
  label->setText("Sale");
  label->setTextColor(Color::fromRGB(0xFFEB3B));
  label->setStrokeColor(Color::fromRGB(0xD32F2F));
  label->setStrokeWidth(-6);
  label->setUnderlineStyle(9);
  label->setTextShadow(Shadow{{3, 3}, 2, Color::fromRGB(0x2196F3)});
  label->setTextAlignment(1);
  label->fitWidthToContent();
  return label;
}

TEST(StickerLabelRender, TheContentShadowFallsFromTheTextNotTheLabelsBox) {
  testing::CanvasFixture canvas({400, 300}, kScale);
  auto label = outlinedLabel();
  canvas.stack.labelFactory = nullptr;
  canvas.container->addSubview(label);
  label->setCenter({200, 150});
  const Image flat = flattenDrawing(canvas.stack);
  keep(flat, "sticker_label.png");

  label->setShowsContentShadow(false);
  const Image plain = flattenDrawing(canvas.stack);
  keep(plain, "sticker_label_no_shadow.png");
  const Ink text = inkOf(plain, 0.5);
  ASSERT_FALSE(text.empty());
  const Ink shadowed = inkOf(flat, 0.5);
  // Black falls 5 points below the lowest mark (the double underline), blurred by 4.
  EXPECT_GE(shadowed.maxY, text.maxY + 3 * kScale);
  EXPECT_EQ(flat.colorAt((text.minX + text.maxX) / 2, text.maxY + 5 * kScale).red, 0);
  // The label's corners, far from any mark, stay clear: the shadow is the content's, not the box's.
  const Rect box = label->frame();
  // Pixels two in from the top corners stay fully transparent, so the shadow isn't cast by the
  // label's box.
  EXPECT_EQ(flat.colorAt(int(box.minX() * kScale) + 2, int(box.minY() * kScale) + 2).alpha, 0);
  EXPECT_EQ(flat.colorAt(int(box.maxX() * kScale) - 2, int(box.minY() * kScale) + 2).alpha, 0);
}

TEST(StickerLabelRender, AFadedTextViewDimsFillAndOutlineTogether) {
  auto label = outlinedLabel();
  label->setShowsContentShadow(false);
  label->setTextShadow(std::nullopt);
  label->setTextViewAlpha(0.5);
  const Image image = renderView(*label, kScale);
  keep(image, "sticker_label_faded.png");
  ASSERT_FALSE(inkOf(image, 0.3).empty());
  // Where the outline lies over the fill, one fade: nothing shows more than half opaque.
  EXPECT_TRUE(inkOf(image, 0.5 + 2.0 / 255).empty());
}

TEST(StickerLabelRender, LinesKeepTheirPaddingInsideTheTextView) {
  auto view = std::make_shared<AttributedTextView>(Rect::make(0, 0, 200, 60));
  view->setText("MMMM");
  view->setFontSize(40);
  view->setForegroundColor(Color::black());
  view->setParagraphAlignment(TextAlignment::Left);
  const Image image = renderView(*view, kScale);
  const Ink ink = inkOf(image, 0.1);
  ASSERT_FALSE(ink.empty());
  // Ink starts at least 5 points (10 pixels) from the left edge, the line padding inside the view.
  EXPECT_GE(ink.minX, 5 * kScale);
}

TEST(StickerLabelRender, ALongTextShowsWhatItsWholeLayoutWould) {
  std::string words;
  while (words.size() < 20000) words += "Grand opening sale, everything must go. ";
  auto view = std::make_shared<AttributedTextView>(Rect::make(0, 0, 600, 3000));  // taller than a first beginning fills
  view->setText(words);
  view->setFontName("Georgia");
  view->setForegroundColor(Color::black());
  view->setClipsToBounds(true);
  const Image shown = renderView(*view, 1);

  BitmapContext whole(view->bounds().size, 1, Opacity::Transparent);
  whole.clipToRect(view->bounds());
  // The reference is drawn in one pass over the full bounds, inset horizontally by the same line
  // padding and clipped the same way.
  drawText(whole, view->attributedText(), view->bounds().insetBy(view->lineFragmentPadding(), 0));
  const Image expected = whole.makeImage();
  ASSERT_FALSE(inkOf(shown, 0.5).empty());
  int differing = 0;
  for (int y = 0; y < shown.pixelHeight(); ++y)
    for (int x = 0; x < shown.pixelWidth(); ++x) differing += shown.pixel(x, y) != expected.pixel(x, y);
  // Every pixel must match exactly, so any difference between the view's drawing and the full
  // layout fails.
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace quorlith
