// The custom-size dialog and the export options, answered as a person would.
#include <gtest/gtest.h>

#include "tests/export/export_tool_fixture.h"

namespace quorlith::testing {
namespace {

const Color kRed = Color::rgba(1, 0, 0);

// An editor on a scale-2 phone with a 1200 × 1600-pixel canvas. The placeholders give the size in
// pixels, not in points.
TEST(ExportToolDialogs, CustomSizeDialogOffersTheSourceSizeAndKeepsTheFieldsInProportion) {
  ExportToolFixture f(ExportScreenKind::Editor, "iphone6", Image::filled(1200, 1600, kRed, 2));
  f.tool.customSizeAction();
  const Alert* dialog = f.shown().alerts.visible();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->kind, AlertKind::Styled);
  EXPECT_EQ(dialog->title, "Custom Size");
  EXPECT_EQ(dialog->message, "Export your Project in specific size.");
  EXPECT_EQ(dialog->buttonTitles(), (std::vector<std::string>{"Export in this Size", "Back"}));
  ASSERT_EQ(dialog->textFields.size(), 2u);
  EXPECT_EQ(dialog->textFields[0]->placeholder, "Width: 1200 pixels");
  EXPECT_EQ(dialog->textFields[1]->placeholder, "Height: 1600 pixels");
  EXPECT_EQ(dialog->textFields[0]->keyboard, KeyboardType::NumberPad);

  // 48000 wide would make the height 64000. The phone caps that to 4800, and the width follows at
  // 4800 × 1200 ÷ 1600 = 3600.
  ASSERT_TRUE(f.shown().alerts.typeText(0, "48000"));  // a phone: the cap lands on the height
  EXPECT_EQ(dialog->textFields[0]->text, "3600");
  EXPECT_EQ(dialog->textFields[1]->text, "4800");

  // 600 × 600 typed: the height edit makes the width 450; the export is 450 × 600.
  ASSERT_TRUE(f.shown().alerts.typeText(0, "600"));
  // The height is typed last, so it is the edited side and the width is derived from it: 600 ×
  // 1200 ÷ 1600 = 450.
  ASSERT_TRUE(f.shown().alerts.typeText(1, "600"));
  ASSERT_TRUE(f.shown().alerts.press("Export in this Size"));
  // Pressing the button stores the derived width as the custom size and opens the export options.
  EXPECT_EQ(f.tool.customWidth(), 450u);
  ASSERT_TRUE(f.shown().alerts.press("PNG"));
  EXPECT_FALSE(f.shown().activitySheet.visible()) << "PNG runs once the dialog has closed";
  // Advancing the main queue by zero time runs the work already posted, which is where the PNG
  // export happens.
  f.host.queue.advance(0);
  ASSERT_TRUE(f.shown().activitySheet.visible());
  EXPECT_EQ(f.sheetPicture().pixelWidth(), 450);
  EXPECT_EQ(f.sheetPicture().pixelHeight(), 600);
}

// On a tablet the cap lands on the width: 48000 becomes 4800, and the height follows at 6400, past
// the cap. The gallery's picture is at scale 1, so its frame is already its pixel size.
TEST(ExportToolDialogs, TabletDialogCapsTheWidthAndTheGalleryCapsAt3500) {
  ExportToolFixture tablet(ExportScreenKind::Editor, "ipad", Image::filled(1200, 1600, kRed, 2));
  tablet.tool.customSizeAction();
  ASSERT_TRUE(tablet.shown().alerts.typeText(0, "48000"));
  EXPECT_EQ(tablet.tool.widthField()->text, "4800");
  EXPECT_EQ(tablet.tool.heightField()->text, "6400");

  ExportToolFixture gallery(ExportScreenKind::Gallery, "iphone6", Image::filled(1200, 1600, kRed, 1));
  gallery.tool.customSizeAction();
  EXPECT_EQ(gallery.shown().alerts.visible()->textFields[0]->placeholder, "Width: 1200 pixels");
  // 5000 high passes the gallery cap of 3500. The width then follows at 3500 × 1200 ÷ 1600 = 2625.
  ASSERT_TRUE(gallery.shown().alerts.typeText(1, "5000"));
  EXPECT_EQ(gallery.tool.widthField()->text, "2625");
  EXPECT_EQ(gallery.tool.heightField()->text, "3500");
}

TEST(ExportToolDialogs, SizeUnder200WarnsAndIsForgotten) {
  for (auto kind : {ExportScreenKind::Editor, ExportScreenKind::Gallery}) {
    // The editor's canvas is at scale 2 and the gallery's at scale 1, so both report a 1200 × 1600
    // source.
    ExportToolFixture f(kind, "iphone6", Image::filled(1200, 1600, kRed, kind == ExportScreenKind::Editor ? 2 : 1));
    f.tool.customSizeAction();
    // Whatever the fields hold when the button is pressed.
    f.tool.widthField()->text = "150";
    f.tool.heightField()->text = "300";
    // A width of 150 is under 200, so a warning replaces the options and no custom size is kept.
    ASSERT_TRUE(f.shown().alerts.press("Export in this Size"));
    const Alert* warning = f.shown().alerts.visible();
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->title, "Exporting Error");
    EXPECT_EQ(warning->message, "Please input exporting size greater than 200 pixels");
    EXPECT_EQ(warning->buttonTitles(), std::vector<std::string>{"Ok"});
    EXPECT_EQ(warning->appearance.iconTint, Color::white(1));
    // The editor's warning has no sound file; the gallery's has one.
    EXPECT_EQ(warning->appearance.soundFile.empty(), kind == ExportScreenKind::Editor);
    EXPECT_EQ(f.tool.customWidth(), 0u);
    ASSERT_TRUE(f.shown().alerts.press("Ok"));
    // After Ok, a direct PNG export proves the rejected size left nothing behind.
    f.tool.pngShareDrawingTapped();
    EXPECT_EQ(f.sheetPicture().pixelWidth(), 1200) << "the next export is at full size";
  }
}

// An empty width reads as 0, which means no custom size, so the export uses the source's full
// pixel size whatever the height field holds.
TEST(ExportToolDialogs, EmptyWidthExportsAtFullSizeWhateverTheHeightSays) {
  ExportToolFixture f(ExportScreenKind::Editor, "iphone6", Image::filled(1200, 1600, kRed, 2));
  f.tool.customSizeAction();
  f.tool.heightField()->text = "800";
  ASSERT_TRUE(f.shown().alerts.press("Export in this Size"));
  ASSERT_TRUE(f.shown().alerts.press("JPG"));
  f.host.queue.advance(0);
  EXPECT_EQ(f.sheetPicture().pixelWidth(), 1200);
  EXPECT_EQ(f.sheetPicture().pixelHeight(), 1600);
}

TEST(ExportToolDialogs, ExportOptionsLookPerScreenAndBackKeepsTheSize) {
  // Each screen is paired with its expected colour. The editor uses it as the icon tint; the
  // gallery uses it as the alert colour.
  for (auto [kind, tint] : {std::pair{ExportScreenKind::Editor, 0xffffffu}, {ExportScreenKind::Gallery, 0x5ca4d7u}}) {
    ExportToolFixture f(kind, "iphone6", Image::filled(400, 400, kRed, 1));
    // Setting the size directly skips the custom-size dialog.
    f.tool.setCustomSize(300, 300);
    f.tool.exportWithNewSize();
    const Alert* options = f.shown().alerts.visible();
    ASSERT_TRUE(options);
    EXPECT_EQ(options->title, "Export Options");
    EXPECT_EQ(options->message, "Export as:");
    EXPECT_EQ(options->buttonTitles(), (std::vector<std::string>{"JPG", "PNG", "PDF", "Print via AirPrint", "Back"}));
    EXPECT_EQ(options->appearance.iconName, "exportIcon.png");
    // The editor's white tints the icon (white buttons could not show their titles).
    if (kind == ExportScreenKind::Editor) {
      EXPECT_EQ(options->appearance.iconTint, Color::fromRGB(tint));
      EXPECT_EQ(options->appearance.color, Color::fromRGB(0x444444));
    } else {
      EXPECT_EQ(options->appearance.color, Color::fromRGB(tint));
    }
    EXPECT_EQ(options->appearance.animationStyle, 6);
    ASSERT_TRUE(f.shown().alerts.press("Back"));
    // Back presents nothing, even after a second of queued work, and keeps the custom size for a
    // later export.
    f.host.queue.advance(1);
    EXPECT_EQ(f.tool.customWidth(), 300u);
    EXPECT_TRUE(f.shown().activitySheet.history().empty());
  }
}

// Choosing AirPrint posts the print panel with a 0.1-second delay. At 0.05 seconds it is not shown
// yet; after a second 0.05 it is.
TEST(ExportToolDialogs, PrintOptionWaitsATenthOfASecond) {
  ExportToolFixture f(ExportScreenKind::Editor, "iphone6", Image::filled(400, 400, kRed, 2));
  f.tool.exportWithNewSize();
  ASSERT_TRUE(f.shown().alerts.press("Print via AirPrint"));
  f.host.queue.advance(0.05);
  EXPECT_FALSE(f.shown().printPanel.visible());
  f.host.queue.advance(0.05);
  EXPECT_TRUE(f.shown().printPanel.visible());
}

}  // namespace
}  // namespace quorlith::testing
