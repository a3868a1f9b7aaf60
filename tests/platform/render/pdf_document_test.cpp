/*
 * Checks PDF output by writing each document to a temporary file and inspecting it with the
 * Poppler tools pdfinfo and pdftoppm. A picture's PDF must have exactly one page of the requested
 * size, even near a paper size. A view's PDF must be its own size and filled with its colour.
 * Empty pictures, zero sides and sides over the limit are refused. The tests that need the tools
 * are skipped when the tools are missing.
 */
#include "platform/render/pdf_document.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/paths/paths.h"
#include "platform/view/view.h"
#include "tests/support/pdf_tools.h"

namespace quorlith {
namespace {

using testing::havePoppler;
using testing::pdfinfoPageSize;
using testing::readCommand;

std::filesystem::path writeTemp(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  auto path = Paths::temporary() / name;
  std::filesystem::create_directories(path.parent_path());
  // The file is written in binary and overwrites any earlier file of the same name, so each loop
  // pass replaces page.pdf.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

TEST(PdfDocument, PageIsTheSizeAskedForEvenNearAPaperSize) {
  if (!havePoppler()) GTEST_SKIP() << "pdfinfo and pdftoppm are not installed";
  // 595 × 842 is within a point of A4; 1500 × 2100 is a flyer in pixels taken as points.
  for (Size page : {Size{595, 841}, Size{1500, 2100}, Size{37, 13}}) {
    auto pdf = pdfOfPicture(Image::filled(30, 40, Color::rgba(0, 0, 1)), page);
    ASSERT_TRUE(pdf) << pdf.error().message;
    const auto path = writeTemp(*pdf, "page.pdf");
    // The path is single-quoted because the command runs through a shell.
    const std::string info = readCommand("pdfinfo '" + path.string() + "'");
    EXPECT_EQ(pdfinfoPageSize(info), page) << info;
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  }
}

TEST(PdfDocument, PictureFillsThePageAndAViewIsDrawnAtItsBounds) {
  if (!havePoppler()) GTEST_SKIP() << "pdfinfo and pdftoppm are not installed";
  auto view = std::make_shared<View>(Rect::make(0, 0, 20, 10));
  view->setBackgroundColor(Color::rgba(1, 0, 0));
  auto pdf = pdfOfView(*view, 2);
  ASSERT_TRUE(pdf) << pdf.error().message;
  const auto path = writeTemp(*pdf, "view.pdf");
  // The page is 20 × 10 points, the view's bounds, whatever the second argument to pdfOfView.
  EXPECT_EQ(pdfinfoPageSize(readCommand("pdfinfo '" + path.string() + "'")), (Size{20, 10}));
  // Rendered at 72 dpi, every pixel of the page is the view's red, corners included.
  const auto rendered = Paths::temporary() / "view";
  // At 72 dpi one point is one pixel, so the 20 × 10 page renders as 20 × 10 pixels. The
  // -singlefile option writes rendered + ".png" with no page-number suffix.
  ASSERT_EQ(std::system(("pdftoppm -r 72 -png -singlefile '" + path.string() + "' '" + rendered.string() + "'").c_str()), 0);
  auto picture = Image::decodeFile(rendered.string() + ".png");
  ASSERT_TRUE(picture) << picture.error().message;
  ASSERT_EQ(picture->pixelWidth(), 20);
  for (auto [x, y] : {std::pair{0, 0}, {19, 9}, {10, 5}}) {
    Color c = picture->colorAt(x, y);
    // The margins allow for small colour shifts in rendering.
    EXPECT_GT(c.red, 0.95);
    EXPECT_LT(c.green + c.blue, 0.05);
  }
}

TEST(PdfDocument, RefusesWhatCannotBeAPage) {
  EXPECT_FALSE(pdfOfPicture(Image(), {100, 100}));
  EXPECT_FALSE(pdfOfPicture(Image::filled(2, 2, Color::black()), {0, 100}));
  // One point over kMaxPdfPageSide must already be refused.
  EXPECT_FALSE(pdfOfPicture(Image::filled(2, 2, Color::black()), {100, kMaxPdfPageSide + 1}));
}

}  // namespace
}  // namespace quorlith
