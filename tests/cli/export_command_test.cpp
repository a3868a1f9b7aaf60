/*
 * Drives the export subcommand in-process against projects saved into a temporary folder, then
 * decodes or inspects what it wrote. saveProject builds and stores a project, exportWith runs the
 * command with captured streams, and decoded reads the output picture back; each test calls them
 * in that order. The tests cover output size fitting, transparency by format, progress on large
 * renders, vector PDF page size and text, argument errors that keep an existing output untouched,
 * and refusal of a project whose save did not finish.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>

#include "cli/commands.h"
#include "core/project_folders.h"
#include "core/project_store.h"
#include "platform/files/file_reader.h"
#include "platform/files/file_writer.h"
#include "tests/core/stand_ins.h"
#include "tests/support/temp_dir.h"
#include "text/sticker_label_view.h"

namespace quorlith {
namespace {

namespace fs = std::filesystem;

constexpr double kScale = 2;  // the desktop's default device, which the command assumes

// A stored project of `pixels`: a picture over its top half and a label, on a transparent
// canvas unless a background is given.
void saveProject(const fs::path& folder, Size pixels, std::optional<Color> background = std::nullopt) {
  // The canvas is sized in points, which are pixels divided by kScale: 1500 × 2100 pixels gives a
  // 750 × 1050-point canvas that renders back to the asked pixels.
  testing::CanvasFixture canvas({pixels.width / kScale, pixels.height / kScale}, kScale);
  canvas.stack.labelFactory = &stickerLabelViewFactory();
  if (background) canvas.main->setBackgroundColor(*background);
  canvas.stack.addNewLayer();
  // A 200 × 100 picture of one premultiplied colour; the frame below stretches it over the top
  // half, 750 × 525 points for a 1500 × 2100 project.
  std::vector<uint32_t> pixelsOfPicture(200 * 100, Color::fromRGB(0x2196F3).premultipliedArgb());
  canvas.stack.activeImageView()->setImage(Image::fromPixels(200, 100, std::move(pixelsOfPicture)));
  canvas.stack.activeImageView()->setFrame(Rect::make(0, 0, pixels.width / kScale, pixels.height / kScale / 2));
  auto label = StickerLabelView::make(Rect::make(0, 0, 300, 300));
  label->setText("Grand Opening");
  canvas.stack.activeTabName = "Text";
  canvas.stack.addTextLayer(label);
  canvas.stack.currentlyEditingLabel = nullptr;
  // An ASSERT inside a void helper returns from this helper only, and the calling test keeps
  // running.
  ASSERT_TRUE(saveDrawingToDirectory(canvas.stack, folder, FlatCopy::Yes, std::nullopt));
}

struct Outcome {
  int status;
  std::string out, err;
};

// Prepends the export subcommand and runs it in-process with string streams, so tests read the
// exit status and stderr messages directly.
Outcome exportWith(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  cli::Args all{"export"};
  all.insert(all.end(), args.begin(), args.end());
  const int status = cli::runQuorlith(all, out, err);
  return {status, out.str(), err.str()};
}

// On a decode failure it records a non-fatal failure and returns an empty Image, so the size
// checks that follow fail rather than dereferencing an error.
Image decoded(const fs::path& file) {
  Result<Image> picture = Image::decodeFile(file);
  EXPECT_TRUE(picture) << picture.error().message;
  return picture ? *picture : Image();
}

// Each test gets its own temporary folder, and out() names an output file inside it.
class ExportCommand : public ::testing::Test {
 protected:
  testing::TempDir dir;
  fs::path out(const std::string& name) { return dir.path() / name; }
};

TEST_F(ExportCommand, PicturesComeOutAtTheProjectSizeOrFittedIntoTheAskedSize) {
  saveProject(dir.path() / "tall", {1500, 2100});
  saveProject(dir.path() / "portrait", {1200, 1600});
  // Without --size the project's pixels come out unchanged; with it the picture is scaled by the
  // smaller ratio: 1200 × 1600 into 600x600 gives min(0.5, 0.375) = 0.375, so 450 × 600, and into
  // 900x300 gives min(0.75, 0.1875), so 225 × 300.
  struct Case {
    std::string project, size;
    int width, height;
  } cases[] = {{"tall", "", 1500, 2100}, {"portrait", "600x600", 450, 600}, {"portrait", "900x300", 225, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.project + " " + c.size);
    // Every case writes the same p.png, overwriting the previous case's output before it is
    // decoded.
    std::vector<std::string> args{(dir.path() / c.project).string(), "--format", "png", "-o", out("p.png").string()};
    if (!c.size.empty()) args.insert(args.end(), {"--size", c.size});
    Outcome done = exportWith(args);
    ASSERT_EQ(done.status, 0) << done.err;
    EXPECT_EQ(done.err.find("rendering"), std::string::npos);  // small pictures show no progress
    const Image picture = decoded(out("p.png"));
    EXPECT_EQ(picture.pixelWidth(), c.width);
    EXPECT_EQ(picture.pixelHeight(), c.height);
  }
}

TEST_F(ExportCommand, PngKeepsTransparencyJpegAndPdfDoNot) {
  saveProject(dir.path() / "clear", {400, 600});
  for (const char* format : {"png", "jpeg", "pdf"})
    ASSERT_EQ(exportWith({(dir.path() / "clear").string(), "--format", format, "-o", out(format).string()}).status, 0);
  // The bottom half holds only the label's middle: its corners are see-through on the canvas.
  EXPECT_EQ(decoded(out("png")).pixel(0, 599) >> 24, 0u);
  // The PNG's top alpha byte at (0, 599) is zero, while the JPEG has no alpha channel at all.
  EXPECT_FALSE(decoded(out("jpeg")).hasAlphaChannel());
  // Reads at most 1 << 26 bytes; the PDF is then searched as text for its header and object
  // references.
  Result<std::vector<uint8_t>> pdf = readWholeFile(out("pdf"), 1 << 26);
  ASSERT_TRUE(pdf);
  const std::string text(pdf->begin(), pdf->end());
  // rfind from position 0 only matches at the start, so this checks that the file begins with the
  // PDF header.
  EXPECT_EQ(text.rfind("%PDF-", 0), 0u);
  EXPECT_FALSE(std::regex_search(text, std::regex(R"(/SMask \d+ 0 R)")));  // one opaque picture, no soft mask
}

TEST_F(ExportCommand, ALargeExportReportsProgressAndTheIdentifierIsFoundInTheAppHome) {
  // Saved into the app's photo directory so that the bare identifier Poster resolves there.
  saveProject(photoDirectory("Poster"), {1200, 1600}, Color::fromRGB(0xFFF8E1));
  // 4000x4000 fits 1200 × 1600 by min(3.33, 2.5) = 2.5, giving 3000 × 4000, large enough for
  // progress lines to appear on stderr.
  Outcome done = exportWith({"Poster", "--format", "jpeg", "--size", "4000x4000", "-o", out("big.jpg").string()});
  ASSERT_EQ(done.status, 0) << done.err;
  EXPECT_NE(done.err.find("rendering… 10 %"), std::string::npos) << done.err;
  EXPECT_NE(done.err.find("rendering… 100 %"), std::string::npos) << done.err;
  const Image picture = decoded(out("big.jpg"));
  EXPECT_EQ(picture.pixelWidth(), 3000);
  EXPECT_EQ(picture.pixelHeight(), 4000);
}

// Runs a shell command, discarding its stderr, and returns everything it wrote to stdout; if popen
// fails the result is empty.
std::string commandOutput(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    pclose(pipe);
  }
  return output;
}

TEST_F(ExportCommand, AVectorPdfHasTheLabelsWordsAsTextOnAPageOfTheAskedResolution) {
  // command -v prints a path only for a tool it finds, and && stops at the first missing one, so
  // empty output means a tool is absent.
  if (commandOutput("command -v pdfinfo && command -v pdftotext").empty())
    GTEST_SKIP() << "poppler-utils are not installed";
  saveProject(dir.path() / "p", {1500, 2100}, Color::fromRGB(0xFFFFFF));
  const fs::path pdf = out("print.pdf");
  Outcome done = exportWith({(dir.path() / "p").string(), "--format", "pdf", "--vector", "--dpi", "300", "-o", pdf.string()});
  ASSERT_EQ(done.status, 0) << done.err;
  // 1500 × 2100 pixels at 300 dpi are 5 × 7 inches, and at 72 points an inch the page is 360 × 504
  // points.
  EXPECT_NE(commandOutput("pdfinfo '" + pdf.string() + "'").find("360 x 504 pts"), std::string::npos);
  const std::string text = commandOutput("pdftotext '" + pdf.string() + "' -");  // the label wraps its words
  EXPECT_NE(text.find("Grand"), std::string::npos) << text;
  EXPECT_NE(text.find("Opening"), std::string::npos) << text;
}

TEST_F(ExportCommand, BadRequestsSayWhatIsWrongAndLeaveAnEarlierOutputAlone) {
  saveProject(dir.path() / "p", {400, 600});
  const std::string project = (dir.path() / "p").string(), target = out("keep.png").string();
  // The target first holds three known bytes; every rejected request must leave them unchanged,
  // which the loop checks after each case.
  const std::vector<uint8_t> earlier{'o', 'l', 'd'};
  ASSERT_TRUE(writeFileAtomically(target, earlier));
  // Usage errors exit with 2; the last case, whose output folder does not exist, exits with 1 and
  // its message names the file.
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string says;
  } cases[] = {
      {{project, "-o", target}, 2, "--format is needed"},
      {{project, "--format", "gif", "-o", target}, 2, "--format takes png, jpeg or pdf"},
      {{project, "--format", "png"}, 2, "-o FILE is needed"},
      {{project, "--format", "png", "--size", "12by4", "-o", target}, 2, "--size takes WIDTHxHEIGHT"},
      {{project, "--format", "png", "--vector", "-o", target}, 2, "--vector and --bleed are for --format pdf"},
      {{project, "--format", "pdf", "--bleed", "3furlongs", "-o", target}, 2, "--bleed takes a length"},
      {{project, "--format", "pdf", "--dpi", "0", "-o", target}, 2, "--dpi takes a number"},
      {{(dir.path() / "missing").string(), "--format", "png", "-o", target}, 2, "no project folder"},
      {{dir.path().string(), "--format", "png", "-o", target}, 2, "is not a project folder"},
      {{project, "--format", "png", "-o", (dir.path() / "no" / "such" / "dir" / "x.png").string()}, 1, "x.png"},
  };
  for (const Case& c : cases) {
    Outcome done = exportWith(c.args);
    SCOPED_TRACE(c.says);
    EXPECT_EQ(done.status, c.status);
    EXPECT_NE(done.err.find(c.says), std::string::npos) << done.err;
    EXPECT_EQ(*readWholeFile(target, 1 << 20), earlier);
  }
  // --help alone succeeds without a project or format.
  EXPECT_EQ(exportWith({"--help"}).status, 0);
}

TEST_F(ExportCommand, AProjectASaveLeftUnfinishedIsRefusedAndLeftAsItIs) {
  saveProject(dir.path() / "p", {400, 600});
  // A sibling folder named after the project with _bak and holding kSaveBackupMarker marks a save
  // that did not finish; export must refuse with status 2, keep that folder and write no output.
  fs::create_directory(dir.path() / "p_bak");
  ASSERT_TRUE(writeFileAtomically(dir.path() / "p_bak" / std::string(kSaveBackupMarker), std::vector<uint8_t>{'p'}));
  Outcome done = exportWith({(dir.path() / "p").string(), "--format", "png", "-o", out("x.png").string()});
  EXPECT_EQ(done.status, 2);
  EXPECT_NE(done.err.find("was interrupted"), std::string::npos) << done.err;
  EXPECT_TRUE(fs::exists(dir.path() / "p_bak"));
  EXPECT_FALSE(fs::exists(out("x.png")));
}

}  // namespace
}  // namespace quorlith
