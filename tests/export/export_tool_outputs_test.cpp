// The PDF, printing and the photo album.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/log/log.h"
#include "platform/paths/paths.h"
#include "tests/export/export_tool_fixture.h"
#include "tests/support/pdf_tools.h"

namespace quorlith::testing {
namespace {

const Color kRed = Color::rgba(1, 0, 0);

// Runs pdfinfo on the file through the shell and reads the page size out of its text output.
Size pdfPageSize(const std::filesystem::path& pdf) {
  return pdfinfoPageSize(readCommand("pdfinfo '" + pdf.string() + "'"));
}

// The PDF's page as a picture, one pixel a point.
Image renderedPdf(const std::filesystem::path& pdf) {
  const auto out = Paths::temporary() / "rendered";
  std::filesystem::create_directories(out.parent_path());
  // With -singlefile, pdftoppm writes the page to the given name plus ".png" with no page suffix,
  // which is why ".png" is appended when decoding. A nonzero exit yields the null image.
  if (std::system(("pdftoppm -r 72 -png -singlefile '" + pdf.string() + "' '" + out.string() + "'").c_str()) != 0) return {};
  auto picture = Image::decodeFile(out.string() + ".png");
  return picture ? *picture : Image();
}

// The 600 × 600 custom size is consumed by the save, yet the page stays at the design's 1500 ×
// 2100 pixels.
TEST(ExportToolOutputs, PdfPageIsTheDesignInPixelsAndASecondPdfReplacesTheFirst) {
  if (!havePoppler()) GTEST_SKIP() << "pdfinfo and pdftoppm are not installed";
  ExportToolFixture f(ExportScreenKind::Editor, "iphone6", Image::filled(1500, 2100, kRed, 2));
  f.tool.setCustomSize(600, 600);
  f.tool.PdfSave();
  const DocumentMenuRequest* menu = f.shown().documentMenu.visible();
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->file, Paths::documents() / "name.pdf");
  EXPECT_EQ(menu->anchor.rect, f.host.view->bounds()) << "a phone anchors the menu at the whole view";
  EXPECT_EQ(f.tool.customWidth(), 0u);
  EXPECT_EQ(pdfPageSize(menu->file), (Size{1500, 2100})) << "the custom size changes the resolution, not the page";

  // The host now reports a different 300 × 200 design. The second save must write to the same path
  // and overwrite the first.
  f.host.source = Image::filled(300, 200, kRed, 2);
  f.host.frame = Rect::make(0, 0, 150, 100);
  f.tool.PdfSave();
  ASSERT_EQ(f.shown().documentMenu.history().size(), 2u);
  EXPECT_EQ(f.shown().documentMenu.history()[1].file, f.shown().documentMenu.history()[0].file);
  EXPECT_EQ(pdfPageSize(Paths::documents() / "name.pdf"), (Size{300, 200}));
  int pdfs = 0;
  // Counts the .pdf files in Documents, which must come to exactly one.
  for (const auto& entry : std::filesystem::directory_iterator(Paths::documents())) pdfs += entry.path().extension() == ".pdf";
  EXPECT_EQ(pdfs, 1);
}

TEST(ExportToolOutputs, TransparentDesignIsOpaqueInThePdfAndTheTabletMenuUsesTheHostsAnchor) {
  if (!havePoppler()) GTEST_SKIP() << "pdfinfo and pdftoppm are not installed";
  // Half clear, half red: a PDF that kept the alpha would show white paper where it is clear.
  std::vector<uint32_t> pixels(200 * 100, 0);
  for (int y = 0; y < 100; ++y)
    for (int x = 100; x < 200; ++x) pixels[y * 200 + x] = 0xFFFF0000;
  ExportToolFixture f(ExportScreenKind::Gallery, "ipad", Image::fromPixels(200, 100, pixels, 1));
  f.tool.PdfSave();
  ASSERT_TRUE(f.shown().documentMenu.visible());
  // On a tablet the menu uses the host's document-menu anchor, where a phone anchors it at the
  // whole view.
  EXPECT_EQ(f.shown().documentMenu.visible()->anchor, f.host.documentMenuAnchor());
  Image page = renderedPdf(ExportTool::pdfPath());
  ASSERT_EQ(page.pixelWidth(), 200);
  // Samples are taken at x = 20 in the clear half and x = 180 in the red half.
  EXPECT_LT(page.colorAt(20, 50).red, 0.1) << "the clear half comes out black, as JPEG makes it";
  EXPECT_GT(page.colorAt(180, 50).red, 0.9);
}

TEST(ExportToolOutputs, PrintingIsAtFullSizeWhateverCustomSizeWasChosen) {
  ExportToolFixture f(ExportScreenKind::Editor, "iphone6", Image::filled(1500, 2100, kRed, 2));
  // The custom size is set before printing to show that printing ignores it but still spends it.
  f.tool.setCustomSize(600, 600);
  f.tool.saveMenuActionAirprint();
  // Printing hides the resize border exactly once.
  EXPECT_EQ(f.host.borderHidden, 1);
  const PrintJob* job = f.shown().printPanel.visible();
  ASSERT_TRUE(job);
  EXPECT_EQ(job->jobName, "Quorlith");
  EXPECT_EQ(job->outputType, PrintOutputType::General);
  EXPECT_EQ(job->duplex, DuplexMode::LongEdge);
  EXPECT_TRUE(job->showsPageRange);
  // The print item decodes to the source's full 1500 × 2100 pixels.
  auto printed = Image::decode(job->item);
  ASSERT_TRUE(printed);
  EXPECT_EQ(printed->pixelWidth(), 1500);
  EXPECT_EQ(printed->pixelHeight(), 2100);
  EXPECT_EQ(f.tool.customWidth(), 0u);

  // The capture records log lines written while it exists, so the failure message below can be
  // checked.
  LogCapture log;
  // A failed print is only logged, with its domain and code; no alert follows.
  ASSERT_TRUE(f.shown().printPanel.finish(PrintOutcome::failed({"PrintErrorDomain", 4})));
  EXPECT_TRUE(log.contains("FAILED! due to error in domain PrintErrorDomain with error code 4"));
  EXPECT_FALSE(f.shown().alerts.visible());

  // No printer: nothing is shown, and the custom size waits for an export that uses it.
  f.shown().printPanel.setAvailable(false);
  f.tool.setCustomSize(600, 600);
  f.tool.saveMenuActionAirprint();
  // The history stays at one job, so no second panel was presented.
  EXPECT_EQ(f.shown().printPanel.history().size(), 1u);
  EXPECT_EQ(f.tool.customWidth(), 600u);
}

TEST(ExportToolOutputs, AlbumSaveSaysHowItWent) {
  const std::string refused = "Image Cannot be saved. \n Go to Settings and allow Quorlith to access Photos";
  for (bool allowed : {true, false}) {
    ExportToolFixture f(ExportScreenKind::Editor, "iphone6", Image::filled(100, 100, kRed, 2));
    // Refusing writes makes the album save take its error path.
    if (!allowed) f.shown().album.refuseWrites("no access to the Pictures folder");
    // A recognisable HUD look is set before the save, so that its restoration can be checked.
    HudAppearance standard;
    standard.background = Color::fromRGB(0x404040);
    f.shown().hud.setAppearance(standard);
    f.tool.saveToPhotoAlbum(f.host.source);
    f.host.queue.advance(0);
    ASSERT_TRUE(f.shown().hud.current());
    EXPECT_EQ(f.shown().hud.current()->kind, allowed ? HudKind::Success : HudKind::Error);
    EXPECT_EQ(f.shown().hud.current()->text, allowed ? "Image saved to Camera Roll" : refused);
    // The default look takes the place of the panel's own look. After kHudLookRestoreDelay the
    // tool puts the earlier look back.
    f.shown().hud.setAppearance(HudAppearance{});
    f.host.queue.advance(kHudLookRestoreDelay);
    EXPECT_EQ(f.shown().hud.appearance(), standard);
    EXPECT_EQ(f.tool.customWidth(), 0u);
  }
}

}  // namespace
}  // namespace quorlith::testing
