// The window's print panel with its dialog answered in the test: the printer it sets up, the page
// it prints (to a PDF file, so nothing reaches a real printer), a cancel and a printer that fails.
#include "shell/print_panel.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <QPrinterInfo>
#include <fstream>
#include <iterator>

#include "platform/image/image.h"
#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {
namespace fs = std::filesystem;

std::vector<uint8_t> pngOf(int width, int height) {
  return *Image::filled(width, height, Color::fromRGB(0x2a6fd1)).encode(ImageFormat::Png);
}

struct DialogSeen {
  QString docName;
  QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
  DuplexMode requestedDuplex = DuplexMode::None;
  bool showsPageRange = false;
};

// A dialog that notes what it was given and answers at once, printing into `pdf` when accepting.
shell::PrintDialogRunner answeringDialog(DialogSeen& seen, bool accept, fs::path pdf) {
  return [&seen, accept, pdf](QPrinter& printer, const PrintSettings& settings, std::function<void(bool)> answer) {
    seen = {printer.docName(), printer.duplex(), settings.duplex, settings.showsPageRange};
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    answer(accept);
  };
}

TEST(QtPrintPanel, SetsUpThePrinterFromTheJobAndPrintsThePicture) {
  testing::TempDir dir;
  DialogSeen seen;
  const fs::path pdf = dir.path() / "printed.pdf";
  shell::QtPrintPanel panel(nullptr, answeringDialog(seen, true, pdf));
  const std::vector<uint8_t> png = pngOf(300, 420);
  ASSERT_TRUE(panel.canPrint(png));

  std::optional<PrintOutcome> outcome;
  panel.present({.jobName = "Quorlith",
                 .duplex = DuplexMode::LongEdge,
                 .showsPageRange = true,
                 .item = png,
                 .completion = [&](PrintOutcome o) { outcome = o; }});

  EXPECT_EQ(seen.docName, "Quorlith");
  EXPECT_EQ(seen.requestedDuplex, DuplexMode::LongEdge);
  // Qt keeps the mode on the printer only when the default printer can print both sides.
  if (QPrinterInfo::defaultPrinter().supportedDuplexModes().contains(QPrinter::DuplexLongSide)) {
    EXPECT_EQ(seen.duplex, QPrinter::DuplexLongSide);
  }
  EXPECT_TRUE(seen.showsPageRange);
  ASSERT_TRUE(outcome);
  EXPECT_TRUE(outcome->printed);
  EXPECT_FALSE(outcome->failure);
  std::ifstream in(pdf, std::ios::binary);
  const std::string head(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(head.substr(0, 5), "%PDF-");
}

TEST(QtPrintPanel, ACancelledDialogOrAFailingPrinterPrintsNothing) {
  testing::TempDir dir;
  DialogSeen seen;
  struct Case {
    const char* what;
    bool accept;
    fs::path pdf;
    bool failed;
  };
  const Case cases[] = {
      {"cancelled", false, dir.path() / "never.pdf", false},
      {"unwritable output", true, dir.path() / "no such folder" / "out.pdf", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shell::QtPrintPanel panel(nullptr, answeringDialog(seen, c.accept, c.pdf));
    std::optional<PrintOutcome> outcome;
    panel.present({.jobName = "Quorlith", .item = pngOf(10, 10), .completion = [&](PrintOutcome o) { outcome = o; }});
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->printed);
    ASSERT_EQ(outcome->failure.has_value(), c.failed);
    if (c.failed) {
      EXPECT_EQ(outcome->failure->domain, "QPrinter");
    }
    EXPECT_FALSE(fs::exists(c.pdf));
  }
  shell::QtPrintPanel panel;
  EXPECT_FALSE(panel.canPrint({'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}));
}

}  // namespace
}  // namespace quorlith
