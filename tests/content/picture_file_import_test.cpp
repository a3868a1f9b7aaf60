/*
 * Tests how PictureFileImport turns dropped files and pasted images into layers, and how
 * layerSizeForPicture sizes a layer. DropFixture writes two PNG files and one text file to a
 * temporary folder. It builds a 400 × 600 StandInEditor at scale 2, with a PhotoImport over the
 * editor, a recording HUD on the editor's queue, and an importer that decodes on the calling
 * thread. Decoded pictures reach the stack only when editor.queue runs its pending work. So each
 * test advances the queue before it checks layers, recorded moves or alerts, and the worker tests
 * poll until something is pending first.
 */
#include "content/picture_file_import.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/content/stand_in_editor.h"
#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {
using testing::StandInEditor;

struct DropFixture {
  // Members are built in declaration order, so editor, import and hud already exist when files
  // takes them; hud is built on editor.queue, which is also why editor must come first.
  DropFixture() : hud(editor.queue), files(import, editor, hud, DecodeThread::Caller) {
    // wide.png is 3 : 2 and tall.png is 1 : 2, so each placed layer's width shows which file it
    // came from.
    EXPECT_TRUE(Image::filled(300, 200, Color::fromRGB(0x2255AA)).writeFile(dir.path() / "wide.png", ImageFormat::Png));
    EXPECT_TRUE(Image::filled(100, 200, Color::fromRGB(0xAA5522)).writeFile(dir.path() / "tall.png", ImageFormat::Png));
    std::ofstream(dir.path() / "notes.txt") << "Bring a cake.";
  }
  std::filesystem::path file(const char* name) const { return dir.path() / name; }

  testing::TempDir dir;
  // A 400 × 600 canvas at scale 2; the StandInEditor constructor adds one empty layer, which the
  // first picture fills, so two pictures end as two layers.
  StandInEditor editor{{400, 600}, 2};
  PhotoImport import{editor};
  RecordingProgressHud hud;
  PictureFileImport files;
};

TEST(PictureFileImportTest, DroppedPicturesBecomeLayersWhereDroppedInOrderAndANonPictureShowsTheError) {
  DropFixture f;
  f.files.importFiles({f.file("wide.png"), f.file("notes.txt"), f.file("tall.png")}, Point{100, 150});
  // Advancing by zero time runs what is already queued without letting any timed work fall due.
  f.editor.queue.advance(0);

  ASSERT_EQ(f.editor.stack.layers.size(), 2u) << "one layer per picture; the text file adds none";
  for (const auto& layer : f.editor.stack.layers) EXPECT_EQ(layer->imageView->center(), (Point{100, 150}));
  // The last file dropped is the last layer placed, the active one.
  ASSERT_TRUE(f.editor.stack.activeImageView());
  // Layers are as high as the shorter canvas side, 400: tall.png at 1 : 2 becomes 200 × 400.
  EXPECT_NEAR(f.editor.stack.activeImageView()->bounds().width(), 200, 1e-6) << "1 : 2, as high as the canvas is wide";
  // Picks whichever of the two layers is not the active one, since the test only fixes the active
  // one by drop order.
  const auto& other = f.editor.stack.layers[0]->imageView == f.editor.stack.activeImageView()
                          ? *f.editor.stack.layers[1]->imageView
                          : *f.editor.stack.layers[0]->imageView;
  // wide.png at 3 : 2 with height 400 gives 600 wide; the tolerance of 1 allows for pixel rounding
  // in the fit.
  EXPECT_NEAR(other.bounds().width(), 600, 1) << "3 : 2 (the fit's pixel rounding aside)";
  ASSERT_EQ(f.editor.moves.size(), 2u) << "each placement is undoable";
  // The undo centre recorded for a placement is the stack's deletedUndoLayerCenterPoint.
  EXPECT_EQ(f.editor.moves[0].second, f.editor.stack.deletedUndoLayerCenterPoint);

  ASSERT_TRUE(f.editor.alerts.visible());
  EXPECT_EQ(f.editor.alerts.visible()->title, "Photo not imported");
  // The alert names the offending file, so a drop that mixes good and bad files still says which
  // one failed.
  EXPECT_NE(f.editor.alerts.visible()->message.find("notes.txt is not a picture"), std::string::npos);
  EXPECT_TRUE(f.hud.history().empty()) << "nothing waits on the virtual clock";
}

TEST(PictureFileImportTest, APastedPictureLandsAtTheCanvasCentreAndNoPictureIsRefused) {
  DropFixture f;
  // No drop point is given here, so the picture goes to centreForNewPictures, the centre of the
  // 400 × 600 container: (200, 300).
  f.files.importPicture(Image::filled(50, 50, Color::fromRGB(0x00FF00)));
  f.editor.queue.advance(0);
  ASSERT_EQ(f.editor.stack.layers.size(), 1u);
  EXPECT_EQ(f.editor.stack.layers[0]->imageView->center(), (Point{200, 300}));

  // An empty Image is refused at once: the alert is checked without advancing the queue, and no
  // layer is added.
  f.files.importPicture(Image());
  ASSERT_TRUE(f.editor.alerts.visible());
  EXPECT_EQ(f.editor.alerts.visible()->title, "Photo not imported");
  EXPECT_EQ(f.editor.stack.layers.size(), 1u);
}

// On a worker the pictures come back through the main queue: nothing is placed until the queue
// runs, the progress indicator shows meanwhile, and the placement happens on the main thread.
TEST(PictureFileImportTest, DecodingOnAWorkerDeliversOnTheMainQueue) {
  DropFixture f;
  // A second importer on the fixture's editor and HUD, this time decoding off the calling thread.
  PictureFileImport worker(f.import, f.editor, f.hud, DecodeThread::Worker);
  worker.importFiles({f.file("wide.png")}, Point{50, 60});
  // Right after the call, the import reports it is decoding and the HUD is showing, before any
  // result exists.
  EXPECT_TRUE(worker.isDecoding());
  EXPECT_TRUE(f.hud.isVisible());
  // Waits up to ten seconds for the worker to post its result; the loop stops at the first pending
  // item or at the deadline.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (f.editor.queue.pendingCount() == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Even with the result posted, the starting empty layer has no image until the main queue runs.
  EXPECT_EQ(f.editor.stack.layers[0]->imageView->image().isNull(), true) << "not placed off the main thread";

  // Running the queue places the picture on this thread, ends decoding and hides the HUD.
  f.editor.queue.advance(0);
  EXPECT_FALSE(worker.isDecoding());
  EXPECT_FALSE(f.hud.isVisible());
  ASSERT_FALSE(f.editor.stack.layers[0]->imageView->image().isNull());
  EXPECT_EQ(f.editor.stack.layers[0]->imageView->center(), (Point{50, 60}));
}

TEST(PictureFileImportTest, AnImportThatWentAwayPlacesNothingWhenItsDecodeReturns) {
  DropFixture f;
  {
    // The importer is destroyed right after it starts, while its decode may still be running.
    PictureFileImport worker(f.import, f.editor, f.hud, DecodeThread::Worker);
    worker.importFiles({f.file("wide.png")}, std::nullopt);
  }
  // The worker still posts its result after the importer is gone; this waits for that post before
  // running the queue.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (f.editor.queue.pendingCount() == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  f.editor.queue.advance(0);
  // The posted result finds no importer and leaves the starting layer empty.
  EXPECT_TRUE(f.editor.stack.layers[0]->imageView->image().isNull());
}

// Layers are as high as the canvas's shorter side; beyond 20 : 1 no side exceeds four canvas
// lengths along it.
TEST(PictureLayerSize, PicturesBeyondTwentyToOneAreKeptWithinFourCanvasLengths) {
  // Shorter side 400; for example 1200 × 900 is 4 : 3, so height 400 and width 400 × 4 / 3 =
  // 533.333.
  const Size canvas{400, 600};
  const struct {
    Size trimmed;
    Size expected;
  } cases[] = {
      {{1200, 900}, {533.333, 400}},   // an ordinary photo
      {{2000, 100}, {8000, 400}},      // exactly 20 : 1: as before
      {{10000, 100}, {1600, 16}},      // 100 : 1: four canvas widths
      {{100, 10000}, {4, 400}},        // 1 : 100 is as high as the canvas is wide already
      {{100, 0}, {400, 400}},          // nothing to measure: a square
  };
  for (const auto& c : cases) {
    // At 100 : 1 the width is held to four canvas widths, 4 × 400 = 1600, and the height follows
    // from the ratio, 1600 / 100 = 16; at exactly 20 : 1 the plain rule still gives 8000 × 400.
    const Size size = layerSizeForPicture(c.trimmed, canvas);
    EXPECT_NEAR(size.width, c.expected.width, 1e-3) << c.trimmed.width << "x" << c.trimmed.height;
    EXPECT_NEAR(size.height, c.expected.height, 1e-3) << c.trimmed.width << "x" << c.trimmed.height;
  }
}

}  // namespace
}  // namespace quorlith
