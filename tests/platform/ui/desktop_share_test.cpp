/*
 * Checks the desktop activity sheet and document menu, which show their choices as alert buttons
 * on a RecordingAlertPresenter and act through a recording save chooser, clipboard and file
 * launcher. A fixture wires these together and collects every ActivityOutcome the completion
 * receives. The flow is: share an item, press a button, answer the chooser if one opens, then
 * check the written bytes and the single outcome reported. The last tests cover fitting a picture
 * on a print page, and deciding which bytes are printable.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>

#include "platform/files/file_reader.h"
#include "platform/image/image_source.h"
#include "platform/ui/desktop_activity_sheet.h"
#include "platform/ui/desktop_document_menu.h"
#include "platform/ui/print_layout.h"
#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {
namespace fs = std::filesystem;

std::vector<uint8_t> readBack(const fs::path& file) {
  // Reads are capped at 64 MiB (64 << 20); a failed read is flagged and yields no bytes.
  Result<std::vector<uint8_t>> bytes = readWholeFile(file, 64 << 20);
  EXPECT_TRUE(bytes) << file;
  return bytes ? *bytes : std::vector<uint8_t>{};
}

Image decodedFrom(ImageFormat format) {
  // The picture is encoded at quality 0.8, then decoded with decodeKeepingSource so the Image
  // remembers its encoded bytes; encodedSourceOf later returns them for the byte-for-byte checks.
  Result<std::vector<uint8_t>> bytes = Image::filled(6, 4, Color::fromRGB(0x3366cc)).encode(format, 0.8);
  Result<Image> picture = decodeKeepingSource(std::make_shared<const std::vector<uint8_t>>(*bytes));
  return *picture;
}

struct DesktopShareSheet : ::testing::Test {
  testing::TempDir dir;
  RecordingAlertPresenter alerts;
  RecordingSaveFileChooser chooser;
  RecordingClipboard clipboard;
  RecordingFileLauncher launcher;
  // The sheet reaches the user only through these recording objects, so each test can play the
  // user's side.
  DesktopActivitySheet sheet{alerts, {chooser, clipboard, launcher}};
  std::vector<ActivityOutcome> outcomes;

  void share(ActivityItem item) {
    // Outcomes are appended in order, so tests can assert how many were reported and what each one
    // was.
    sheet.present({.items = {std::move(item)}, .completion = [this](ActivityOutcome o) { outcomes.push_back(o); }});
  }
};

TEST_F(DesktopShareSheet, SaveAsWritesThePictureAsItWasExported) {
  struct Case {
    const char* what;
    Image picture;
    const char* name;
  };
  const Case cases[] = {
      {"JPEG export", decodedFrom(ImageFormat::Jpeg), "Quorlith.jpg"},
      {"PNG export", decodedFrom(ImageFormat::Png), "Quorlith.png"},
      {"picture made in the app", Image::filled(3, 2, Color::clear()), "Quorlith.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    outcomes.clear();
    share(c.picture);
    ASSERT_TRUE(alerts.visible());
    EXPECT_EQ(alerts.visible()->buttonTitles(), (std::vector<std::string>{"Save As…", "Copy", "Open With…", "Cancel"}));
    ASSERT_TRUE(alerts.press("Save As…"));
    ASSERT_TRUE(chooser.visible());
    EXPECT_EQ(chooser.visible()->suggestedName, c.name);
    EXPECT_TRUE(outcomes.empty()) << "nothing is done until the file is named";
    const fs::path target = dir.path() / c.name;
    ASSERT_TRUE(chooser.answer(target));

    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].completed);
    EXPECT_EQ(outcomes[0].activity, "Save As…");
    EXPECT_FALSE(sheet.visible());
    // Exported pictures are written from their source bytes unchanged; the others are encoded,
    // checked to be PNG, and checked for alpha 0 at a pixel.
    if (EncodedBytes source = encodedSourceOf(c.picture)) {
      EXPECT_EQ(readBack(target), *source) << "written byte for byte";
    } else {
      Result<Image> back = Image::decodeFile(target);
      ASSERT_TRUE(back);
      EXPECT_EQ(encodedFormatOf(readBack(target)), ImageFormat::Png);
      EXPECT_EQ(back->pixel(1, 1) >> 24, 0u) << "transparency kept";
    }
  }
}

TEST_F(DesktopShareSheet, AFileNamedForTheOtherPictureTypeIsWrittenInThatType) {
  struct Case {
    ImageFormat exported;
    const char* savedAs;
    ImageFormat written;
  };
  // The extension picks the format, regardless of case ("PNG", "jpeg"); an extension for a type
  // that is not written keeps the exported format.
  const Case cases[] = {
      {ImageFormat::Jpeg, "photo.PNG", ImageFormat::Png},
      {ImageFormat::Png, "photo.jpeg", ImageFormat::Jpeg},
      {ImageFormat::Jpeg, "photo.webp", ImageFormat::Jpeg},  // not a type we write: kept as exported
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.savedAs);
    share(decodedFrom(c.exported));
    ASSERT_TRUE(alerts.press("Save As…"));
    ASSERT_TRUE(chooser.answer(dir.path() / c.savedAs));
    EXPECT_EQ(encodedFormatOf(readBack(dir.path() / c.savedAs)), c.written);
    EXPECT_TRUE(Image::decodeFile(dir.path() / c.savedAs)) << "a whole picture";
  }
}

TEST_F(DesktopShareSheet, CopyPutsThePictureOnTheClipboard) {
  const Image picture = Image::filled(5, 5, Color::fromRGB(0xff0000));
  share(picture);
  ASSERT_TRUE(alerts.press("Copy"));
  ASSERT_TRUE(clipboard.image());
  EXPECT_EQ(clipboard.image()->pixelWidth(), 5);
  EXPECT_EQ(clipboard.image()->pixel(2, 2), picture.pixel(2, 2));
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_TRUE(outcomes[0].completed);
  EXPECT_EQ(outcomes[0].activity, "Copy");
}

TEST_F(DesktopShareSheet, OpenWithHandsAPrivateCopyToTheLauncher) {
  const Image picture = decodedFrom(ImageFormat::Jpeg);
  share(picture);
  ASSERT_TRUE(alerts.press("Open With…"));
  ASSERT_EQ(launcher.opened().size(), 1u);
  const fs::path opened = launcher.opened()[0];
  EXPECT_EQ(opened.filename(), "Quorlith.jpg");
  EXPECT_EQ(readBack(opened), *encodedSourceOf(picture));
  // The launched file's folder must have mode 0700, so only its owner can reach it.
  struct stat folder {};
  ASSERT_EQ(::stat(opened.parent_path().c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u) << "no other user may swap the file";
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_TRUE(outcomes[0].completed);
  EXPECT_EQ(outcomes[0].activity, "Open With…");
  // The launcher's copy sits outside the temp dir, so the test removes it itself.
  fs::remove_all(opened.parent_path());
}

// Three failures follow: Cancel, a cancelled chooser (nullopt), and a launcher refusal, whose
// message is shown in a new alert. Each is reported as not completed, with an empty activity.
TEST_F(DesktopShareSheet, CancellingOrFailingReportsNothingDone) {
  share(Image::filled(2, 2, Color::white(1)));
  ASSERT_TRUE(alerts.press("Cancel"));

  share(Image::filled(2, 2, Color::white(1)));
  ASSERT_TRUE(alerts.press("Save As…"));
  ASSERT_TRUE(chooser.answer(std::nullopt));  // the save dialog cancelled

  launcher.refuse("no application handles PNG pictures");
  share(Image::filled(2, 2, Color::white(1)));
  ASSERT_TRUE(alerts.press("Open With…"));
  ASSERT_TRUE(alerts.visible()) << "the reason is shown";
  EXPECT_EQ(alerts.visible()->message, "no application handles PNG pictures");

  ASSERT_EQ(outcomes.size(), 3u);
  for (const ActivityOutcome& o : outcomes) {
    EXPECT_FALSE(o.completed);
    EXPECT_EQ(o.activity, "");
  }
}

TEST_F(DesktopShareSheet, ANewSheetReplacesTheOneShowingWithoutReportingIt) {
  share(Image::filled(2, 2, Color::white(1)));
  share(Image::filled(3, 3, Color::white(1)));
  // The second share replaced the first, so only one sheet shows, a single outcome comes back, and
  // the copied picture is the 3-pixel one.
  EXPECT_EQ(alerts.visibleStack().size(), 1u);
  ASSERT_TRUE(alerts.press("Copy"));
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(clipboard.image()->pixelWidth(), 3);
  EXPECT_FALSE(alerts.press("Copy")) << "nothing left showing";
}

TEST_F(DesktopShareSheet, TextsAreCopiedAndFilesSavedAsTheyAre) {
  share(std::string("Party at eight"));
  ASSERT_TRUE(alerts.press("Copy"));
  EXPECT_EQ(clipboard.text(), "Party at eight");

  const fs::path file = dir.path() / "invitation.pdf";
  // The bytes include a NUL, so the file must be copied as binary, not as text.
  const std::vector<uint8_t> bytes = {'%', 'P', 'D', 'F', '-', 0, 7};
  {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
  share(file);
  // A file item offers no Copy.
  EXPECT_EQ(sheet.choices(), (std::vector<std::string>{"Save As…", "Open With…", "Cancel"})) << "a file is not copied";
  ASSERT_TRUE(alerts.press("Save As…"));
  EXPECT_EQ(chooser.visible()->suggestedName, "invitation.pdf");
  ASSERT_TRUE(chooser.answer(dir.path() / "kept.pdf"));
  EXPECT_EQ(readBack(dir.path() / "kept.pdf"), bytes);

  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_EQ(outcomes[0].activity, "Copy");
  EXPECT_EQ(outcomes[1].activity, "Save As…");
}

TEST_F(DesktopShareSheet, DocumentMenuSavesAndOpensThePdf) {
  const std::vector<uint8_t> pdf = {'%', 'P', 'D', 'F', '-', '1', '.', '4', '\n', 0, 1, 2};
  const fs::path file = dir.path() / "name.pdf";
  {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    std::fwrite(pdf.data(), 1, pdf.size(), out);
    std::fclose(out);
  }
  DesktopDocumentMenu menu(alerts, {chooser, clipboard, launcher});
  std::vector<std::string> dismissed;
  // onDismiss receives the chosen activity's title, or an empty string on Cancel.
  auto show = [&] { menu.present({.file = file, .onDismiss = [&](const std::string& app) { dismissed.push_back(app); }}); };

  show();
  ASSERT_TRUE(alerts.visible());
  EXPECT_EQ(alerts.visible()->title, "name.pdf");
  EXPECT_EQ(alerts.visible()->buttonTitles(), (std::vector<std::string>{"Save As…", "Open With…", "Cancel"}));
  ASSERT_TRUE(alerts.press("Save As…"));
  EXPECT_EQ(chooser.visible()->suggestedName, "name.pdf");
  ASSERT_TRUE(chooser.answer(dir.path() / "copy.pdf"));
  EXPECT_EQ(readBack(dir.path() / "copy.pdf"), pdf);

  show();
  ASSERT_TRUE(alerts.press("Open With…"));
  ASSERT_EQ(launcher.opened().size(), 1u);
  EXPECT_EQ(readBack(launcher.opened()[0]), pdf);
  // Open With… launches a private copy, not the file in the documents folder.
  EXPECT_NE(launcher.opened()[0].parent_path(), dir.path()) << "a copy, not the documents folder's file";
  fs::remove_all(launcher.opened()[0].parent_path());

  show();
  ASSERT_TRUE(alerts.press("Cancel"));
  EXPECT_EQ(dismissed, (std::vector<std::string>{"Save As…", "Open With…", ""}));
  EXPECT_FALSE(menu.visible());
}

TEST(PrintLayout, PicturesFitThePageKeepingTheirProportions) {
  struct Case {
    Size picture;
    Rect page;
    Rect expected;
  };
  const Case cases[] = {
      {{1500, 2100}, Rect::make(0, 0, 500, 700), Rect::make(0, 0, 500, 700)},       // same shape
      {{2000, 1000}, Rect::make(10, 20, 400, 600), Rect::make(10, 220, 400, 200)},  // wide on a tall page
      {{100, 400}, Rect::make(0, 0, 800, 800), Rect::make(300, 0, 200, 800)},       // small ones grow
      {{0, 400}, Rect::make(0, 0, 800, 800), Rect::make(400, 400, 0, 0)},
  };
  for (const Case& c : cases) EXPECT_EQ(fitPictureInPage(c.picture, c.page), c.expected);
}

TEST(PrintLayout, OnlyBytesThatDecodeArePrintableAndTheJobSetsUpTheDialog) {
  std::vector<uint8_t> png = *Image::filled(4, 4, Color::white(1)).encode(ImageFormat::Png);
  EXPECT_TRUE(isPrintablePicture(png));
  EXPECT_FALSE(isPrintablePicture({}));
  // Half of a PNG fails to decode, so it is not printable.
  std::vector<uint8_t> cut(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  EXPECT_FALSE(isPrintablePicture(cut)) << "a cut-off file";

  PrintSettings settings = printSettingsOf(
      {.jobName = "Quorlith", .duplex = DuplexMode::LongEdge, .showsPageRange = true, .item = png});
  EXPECT_EQ(settings.documentName, "Quorlith");
  EXPECT_EQ(settings.duplex, DuplexMode::LongEdge);
  EXPECT_TRUE(settings.showsPageRange);
  // Grayscale was not asked for, so it stays off.
  EXPECT_FALSE(settings.grayscale);
}

}  // namespace
}  // namespace quorlith
