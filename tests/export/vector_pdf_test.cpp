// The print-quality PDF read back by a PDF reader's tools (poppler's pdfinfo, pdftotext, pdffonts
// and pdftoppm); skipped where they are not installed.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "export/pdf_patches.h"
#include "platform/paths/paths.h"
#include "tests/export/export_tool_fixture.h"
#include "export/vector_pdf.h"
#include "platform/files/file_writer.h"
#include "platform/image/image.h"
#include "platform/render/renderer.h"
#include "platform/view/image_view.h"
#include "platform/view/text_view.h"
#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {

namespace fs = std::filesystem;

struct Run {
  int status = -1;
  std::string output;
};

Run run(const std::string& command) {
  Run result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) result.output.append(buffer.data(), n);
  result.status = pclose(pipe);
  return result;
}

bool popplerInstalled() { return run("pdfinfo -v").status == 0 && run("pdftoppm -v").status == 0; }

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// The numbers after `label` on its line of pdfinfo's report ("Page size:", "TrimBox:").
std::vector<double> reported(const std::string& info, const std::string& label) {
  std::vector<double> numbers;
  const size_t at = info.find(label);
  if (at == std::string::npos) return numbers;
  std::istringstream line(info.substr(at + label.size(), info.find('\n', at) - at - label.size()));
  std::string word;
  while (line >> word)
    if (word != "x" && word != "pts") numbers.push_back(std::stod(word));
  return numbers;
}

void expectNear(const std::vector<double>& got, const std::vector<double>& expected, double tolerance) {
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], tolerance) << "value " << i;
}

// A picture with colour across and fading out downwards, so misplacing or resampling shows.
Image gradient(int width, int height) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels[static_cast<size_t>(y) * width + x] =
          Color::rgba(double(x) / width, 0.3, 1 - double(x) / width, 1 - 0.6 * y / height).premultipliedArgb();
  return Image::fromPixels(width, height, std::move(pixels), 2);
}

// A small design: a cream canvas of 300 × 200 points, a turned picture that runs off its right
// edge, outlined and underlined words (one drawn with a ligature), and words drawn as an outline
// only.
struct Design {
  std::shared_ptr<View> canvas = std::make_shared<View>(Rect::make(0, 0, 300, 200));
  std::shared_ptr<ImageView> picture = std::make_shared<ImageView>(Rect::make(200, 40, 160, 100));
  std::shared_ptr<TextView> words = std::make_shared<TextView>(Rect::make(20, 105, 260, 90));
  std::shared_ptr<TextView> outlined = std::make_shared<TextView>(Rect::make(20, 10, 160, 50));

  Design() {
    canvas->setBackgroundColor(Color::fromRGB(0xF4EBD0));
    canvas->setClipsToBounds(true);
    picture->setImage(gradient(320, 200));
    picture->setTransform(AffineTransform::rotation(0.2));
    canvas->addSubview(picture);
    TextAttributes style;
    style.font = Font{"Lato-Black", 30};
    style.foregroundColor = Color::fromRGB(0x1A237E);
    style.strokeColor = Color::fromRGB(0xE91E63);
    style.strokeWidth = -3;
    style.underline = UnderlineStyle::Single;
    words->setAttributedText(AttributedString("Grand Opening\ntill noon", style));  // Lato joins "ti"
    canvas->addSubview(words);
    style.strokeWidth = 4;  // outline only
    style.underline = std::nullopt;
    outlined->setAttributedText(AttributedString("Hollow", style));
    canvas->addSubview(outlined);
  }
};

struct Written {
  testing::TempDir dir;
  fs::path pdf;
};

std::unique_ptr<Written> writePdf(View& canvas, const PrintPdfOptions& options) {
  auto written = std::make_unique<Written>();
  written->pdf = written->dir.path() / "design.pdf";
  Result<std::vector<uint8_t>> pdf = printQualityPdfOfCanvas(canvas, canvas.backgroundColor(), 2, options);
  EXPECT_TRUE(pdf) << pdf.error().message;
  if (pdf) {
    EXPECT_TRUE(writeFileAtomically(written->pdf, *pdf));
  }
  return written;
}

// The page as pdftoppm draws it, a pixel a point.
Image pageAsPicture(const Written& written) {
  const fs::path stem = written.dir.path() / "page";
  EXPECT_EQ(run("pdftoppm -r 72 -png -singlefile " + quoted(written.pdf) + " " + quoted(stem)).status, 0);
  Result<Image> page = Image::decodeFile(stem.string() + ".png");
  EXPECT_TRUE(page) << page.error().message;
  return page ? *page : Image();
}

double grey(uint32_t argb) {  // premultiplied over white
  const double a = (argb >> 24) / 255.0;
  auto over = [a](uint32_t c) { return c + 255 * (1 - a); };
  return 0.299 * over((argb >> 16) & 0xFF) + 0.587 * over((argb >> 8) & 0xFF) + 0.114 * over(argb & 0xFF);
}

double meanGreyDifference(const Image& a, const Image& b) {
  double total = 0;
  for (int y = 0; y < a.pixelHeight(); ++y)
    for (int x = 0; x < a.pixelWidth(); ++x) total += std::fabs(grey(a.pixel(x, y)) - grey(b.pixel(x, y)));
  return total / (double(a.pixelWidth()) * a.pixelHeight());
}

TEST(VectorPdf, TextStaysTextInEmbeddedSubsetFontsAndDrawsLikeTheFlatPicture) {
  if (!popplerInstalled()) GTEST_SKIP() << "poppler-utils are not installed";
  Design design;
  auto written = writePdf(*design.canvas, {});

  expectNear(reported(run("pdfinfo " + quoted(written->pdf)).output, "Page size:"), {600, 400}, 0);
  const std::string text = run("pdftotext " + quoted(written->pdf) + " -").output;
  EXPECT_NE(text.find("Grand Opening"), std::string::npos) << text;
  EXPECT_NE(text.find("Hollow"), std::string::npos) << text;  // outlined words can be found too
  EXPECT_NE(text.find("till noon"), std::string::npos) << text;  // and words drawn with a ligature
  const std::string fonts = run("pdffonts " + quoted(written->pdf)).output;
  EXPECT_NE(fonts.find("+Lato-Black"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("yes yes"), std::string::npos) << fonts;

  // The same design flattened as the app flattens it, at the page's pixels.
  const Image flat = renderView(*design.canvas, 2);
  const Image page = pageAsPicture(*written);
  ASSERT_EQ(page.pixelWidth(), flat.pixelWidth());
  ASSERT_EQ(page.pixelHeight(), flat.pixelHeight());
  EXPECT_LT(meanGreyDifference(page, flat), 2.0);
}

TEST(VectorPdf, ABleedGrowsThePageAroundTheTrimWithTheDesignRunningOnAndCropMarks) {
  if (!popplerInstalled()) GTEST_SKIP() << "poppler-utils are not installed";
  Design design;
  const double bleed = millimetres(3);
  auto written = writePdf(*design.canvas, {.trimSize = {600, 400}, .bleed = bleed, .cropMarks = CropMarks::AtCorners});

  const std::string info = run("pdfinfo -box " + quoted(written->pdf)).output;
  // The writer makes pages whole points: 2 × 3 mm is 17.008 points.
  expectNear(reported(info, "Page size:"), {600 + 2 * bleed, 400 + 2 * bleed}, 0.5);
  expectNear(reported(info, "TrimBox:"), {bleed, bleed, 600 + bleed, 400 + bleed}, 0.01);
  expectNear(reported(info, "BleedBox:"), {0, 0, 600 + 2 * bleed, 400 + 2 * bleed}, 0.5);
  // The canvas keeps its own clip after printing.
  EXPECT_TRUE(design.canvas->clipsToBounds());

  const Image page = pageAsPicture(*written);
  ASSERT_GE(page.pixelWidth(), 617);
  const Color cream = Color::fromRGB(0xF4EBD0);
  auto near = [](uint32_t argb, Color c) { return std::fabs(grey(argb) - grey(c.premultipliedArgb())) < 6; };
  // The background fills the bleed; the picture that crosses the right edge runs on into it.
  EXPECT_TRUE(near(page.pixel(3, 200), cream));
  EXPECT_FALSE(near(page.pixel(612, 170), cream));
  // Crop marks: dark hairlines on the trim's lines out in the bleed, none at the trim corner.
  EXPECT_LT(grey(page.pixel(2, 8)) + grey(page.pixel(8, 2)), 2 * 200);
  EXPECT_TRUE(near(page.pixel(8, 8), cream) || grey(page.pixel(8, 8)) > 200);
}

TEST(VectorPdf, TheEditorsExportOptionsOfferItAndItsPageTakesTheCustomSize) {
  if (!popplerInstalled()) GTEST_SKIP() << "poppler-utils are not installed";
  testing::ExportToolFixture f(ExportScreenKind::Editor, "iphone6", Image::filled(600, 400, Color::white(1), 2));
  Design design;
  f.host.printable = PrintableCanvas{design.canvas.get(), Color::white(1), 2};
  f.tool.setCustomSize(300, 300);
  f.tool.exportWithNewSize();
  ASSERT_TRUE(f.shown().alerts.visible());
  EXPECT_EQ(f.shown().alerts.visible()->buttonTitles(),
            (std::vector<std::string>{"JPG", "PNG", "PDF", "PDF (print quality)", "Print via AirPrint", "Back"}));
  ASSERT_TRUE(f.shown().alerts.press("PDF (print quality)"));
  f.host.queue.advance(0.1);

  const DocumentMenuRequest* menu = f.shown().documentMenu.visible();
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->file, Paths::documents() / "name.pdf");
  EXPECT_EQ(f.tool.customWidth(), 0u);
  EXPECT_EQ(f.host.borderHidden, 1);
  // 600 × 400 fitted into 300 × 300, drawn sharp at that size.
  expectNear(reported(run("pdfinfo " + quoted(menu->file)).output, "Page size:"), {300, 200}, 0);
  EXPECT_NE(run("pdftotext " + quoted(menu->file) + " -").output.find("Grand Opening"), std::string::npos);
}

// Every object the cross-reference table names must still start where it says once the patches
// went in, and the trailer's startxref must find the table.
void expectConsistentOffsets(const std::vector<uint8_t>& bytes) {
  const std::string pdf(bytes.begin(), bytes.end());
  const size_t table = pdf.rfind("\nxref\n") + 1;
  const size_t start = pdf.rfind("startxref\n") + 10;
  EXPECT_EQ(std::stoul(pdf.substr(start)), table);
  std::istringstream lines(pdf.substr(table));
  std::string word;
  size_t first = 0, count = 0;
  lines >> word >> first >> count;
  for (size_t object = first; object < first + count; ++object) {
    std::string offset, generation, kind;
    lines >> offset >> generation >> kind;
    if (kind != "n") continue;
    EXPECT_EQ(pdf.compare(std::stoul(offset), std::to_string(object).size() + 6, std::to_string(object) + " 0 obj"), 0)
        << "object " << object;
  }
}

TEST(PdfPatches, BoxesAndFontTagsGoInWithTheCrossReferencesMovedAlong) {
  Design design;
  Result<std::vector<uint8_t>> pdf = printQualityPdfOfCanvas(*design.canvas, design.canvas->backgroundColor(), 2, {});
  ASSERT_TRUE(pdf);
  expectConsistentOffsets(*pdf);  // font tags are in already
  const std::string tagged(pdf->begin(), pdf->end());
  EXPECT_NE(tagged.find("/BaseFont /"), std::string::npos);
  EXPECT_EQ(tagged.find("/BaseFont /Lato-Black"), std::string::npos);

  Result<std::vector<uint8_t>> boxed = withPageBoxes(*pdf, {{"TrimBox", Rect::make(10, 20, 100, 50)}});
  ASSERT_TRUE(boxed);
  expectConsistentOffsets(*boxed);
  const std::string text(boxed->begin(), boxed->end());
  EXPECT_NE(text.find("/TrimBox [10.000 330.000 110.000 380.000]"), std::string::npos);  // y from the bottom

  EXPECT_FALSE(withPageBoxes({'n', 'o'}, {{"TrimBox", Rect::make(0, 0, 1, 1)}}));
}

}  // namespace
}  // namespace quorlith
