// PNG and JPEG through the share sheet, with and without a custom size, from both screens.
#include <gtest/gtest.h>

#include "platform/image/image_source.h"
#include "tests/export/export_tool_fixture.h"

namespace quorlith::testing {
namespace {

const Color kRed = Color::rgba(1, 0, 0);

TEST(ExportToolShare, PngComesOutAtTheProjectSizeFromTheEditorAndInPointsFromTheGallery) {
  // The editor's flattened canvas is at the screen scale; its pixels are the project's.
  ExportToolFixture editor(ExportScreenKind::Editor, "iphone6", Image::filled(1500, 2100, kRed, 2));
  editor.tool.pngShareDrawingTapped();
  EXPECT_EQ(editor.sheetPicture().pixelWidth(), 1500);
  EXPECT_EQ(editor.sheetPicture().pixelHeight(), 2100);

  // The gallery takes its project's size in points as the custom size when the ring is used.
  ExportToolFixture gallery(ExportScreenKind::Gallery, "iphonex", Image::filled(1500, 2100, kRed, 1));
  gallery.tool.prepareShareChoice();
  EXPECT_EQ(gallery.tool.customWidth(), 500u);
  EXPECT_EQ(gallery.tool.customHeight(), 700u);
  gallery.tool.pngShareDrawingTapped();
  EXPECT_EQ(gallery.sheetPicture().pixelWidth(), 500);
  EXPECT_EQ(gallery.sheetPicture().pixelHeight(), 700);
  EXPECT_EQ(gallery.tool.customWidth(), 0u) << "the sheet was presented: the custom size is spent";
}

// The sheet's picture still holds the bytes of its format, so that a desktop "Save As…" writes
// the PNG or JPEG that was exported, resized or not.
ImageFormat formatHeldBy(const Image& picture) {
  EncodedBytes bytes = encodedSourceOf(picture);
  EXPECT_TRUE(bytes) << "the shared picture lost its encoded bytes";
  return bytes ? encodedFormatOf(*bytes).value_or(ImageFormat::Png) : ImageFormat::Png;
}

TEST(ExportToolShare, CustomSizeKeepsTheAspectAndIsSpentOnceTheSheetShows) {
  const struct {
    void (ExportTool::*share)();
    ImageFormat format;
  } cases[] = {{&ExportTool::pngShareDrawingTapped, ImageFormat::Png},
               {&ExportTool::shareJPGDrawingTapped, ImageFormat::Jpeg}};
  for (const auto& [share, format] : cases) {
    ExportToolFixture f(ExportScreenKind::Editor, "iphone6", Image::filled(1200, 1600, kRed, 2));
    f.tool.setCustomSize(600, 600);
    (f.tool.*share)();
    EXPECT_EQ(formatHeldBy(f.sheetPicture()), format);
    EXPECT_EQ(f.sheetPicture().pixelWidth(), 450);
    EXPECT_EQ(f.sheetPicture().pixelHeight(), 600);
    EXPECT_EQ(f.tool.customWidth(), 0u);
    EXPECT_EQ(f.tool.customHeight(), 0u);
    (f.tool.*share)();  // the next export is at full size
    EXPECT_EQ(f.sheetPicture().pixelWidth(), 1200);
    EXPECT_EQ(formatHeldBy(f.sheetPicture()), format);
  }
}

TEST(ExportToolShare, PngKeepsTransparencyAndJpegDoesNot) {
  ExportToolFixture f(ExportScreenKind::Editor, "iphone6", Image::filled(300, 200, Color::clear(), 2));
  f.tool.pngShareDrawingTapped();
  EXPECT_EQ(f.sheetPicture().colorAt(10, 10).alpha, 0);
  f.tool.shareJPGDrawingTapped();
  EXPECT_TRUE(f.sheetPicture().isOpaque());
  EXPECT_EQ(f.sheetPicture().pixelWidth(), 300);
}

TEST(ExportToolShare, CompletedSheetSaysImageExportedAndTheEditorGetsItsHudLookBack) {
  ExportToolFixture f(ExportScreenKind::Editor, "iphone6", Image::filled(100, 100, kRed, 2));
  HudAppearance standard;
  standard.background = Color::fromRGB(0x404040);
  f.shown().hud.setAppearance(standard);
  f.tool.pngShareDrawingTapped();
  EXPECT_FALSE(f.shown().activitySheet.visible()->anchor) << "a phone shows the sheet without a pop-over";
  ASSERT_TRUE(f.shown().activitySheet.complete("Save As…"));
  ASSERT_TRUE(f.shown().hud.current());
  EXPECT_EQ(f.shown().hud.current()->kind, HudKind::Success);
  EXPECT_EQ(f.shown().hud.current()->text, "Image Exported");
  f.shown().hud.setAppearance(HudAppearance{});  // the success panel's own look
  f.host.queue.advance(kHudLookRestoreDelay);
  EXPECT_EQ(f.shown().hud.appearance(), standard);

  // Cancelled: nothing is said.
  f.shown().hud.dismiss();
  f.tool.shareJPGDrawingTapped();
  ASSERT_TRUE(f.shown().activitySheet.cancel());
  EXPECT_FALSE(f.shown().hud.current());
}

TEST(ExportToolShare, TabletSheetPointsAtTheHostsAnchorAndTheGalleryHudMovesToItsLine) {
  ExportToolFixture f(ExportScreenKind::Gallery, "ipad", Image::filled(100, 100, kRed, 1));
  f.tool.pngShareDrawingTapped();
  ASSERT_TRUE(f.shown().activitySheet.visible()->anchor);
  EXPECT_EQ(*f.shown().activitySheet.visible()->anchor, f.host.activitySheetAnchor());
  ASSERT_TRUE(f.shown().activitySheet.complete("Copy"));
  // −2 × (the view's centre − the carousel's content line): 400 is 112 above the centre, 512.
  EXPECT_EQ(f.shown().hud.appearance().verticalOffset, -224);
}

TEST(ExportToolShare, GalleryProjectWithoutAFlatPictureSaysSoAndPresentsNothing) {
  ExportToolFixture f(ExportScreenKind::Gallery, "iphone6", Image());
  for (auto exportIt : {&ExportTool::pngShareDrawingTapped, &ExportTool::shareJPGDrawingTapped, &ExportTool::PdfSave,
                        &ExportTool::saveMenuActionAirprint}) {
    f.shown().hud.dismiss();
    (f.tool.*exportIt)();
    ASSERT_TRUE(f.shown().hud.current());
    EXPECT_EQ(f.shown().hud.current()->kind, HudKind::Error);
    EXPECT_NE(f.shown().hud.current()->text.find("no flat picture"), std::string::npos);
  }
  EXPECT_TRUE(f.shown().activitySheet.history().empty());
  EXPECT_TRUE(f.shown().documentMenu.history().empty());
  EXPECT_TRUE(f.shown().printPanel.history().empty());
}

}  // namespace
}  // namespace quorlith::testing
