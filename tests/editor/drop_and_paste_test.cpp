/*
 * Checks the ways a picture enters the editor outside the design libraries: files dropped at a
 * screen point, the clipboard's picture or picture files, and a file chosen in the photo chooser,
 * plus copying a selected picture layer back to the clipboard. Each test builds a DropFixture,
 * which opens a default project, writes a 60 × 40 PNG and a text file into a temporary folder, and
 * installs a memory clipboard. Outcomes are read by counting layers that hold a picture and from
 * the alert the recording presenters show.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/ui/picture_clipboard.h"
#include "tests/editor/editor_fixture.h"

namespace quorlith {
namespace {
using testing::EditorFixture;

// Members are initialised in declaration order before this body runs, so `files`, `png`, `text`
// and the installed clipboard already exist when the two files are written.
struct DropFixture : EditorFixture {
  DropFixture() {
    open();
    EXPECT_TRUE(Image::filled(60, 40, Color::fromRGB(0x2255AA)).writeFile(png, ImageFormat::Png));
    std::ofstream(text) << "RSVP by Friday";
  }
  // Each layer adds one when its image view holds a non-null image, so an empty layer, whether
  // reused or new, is never counted.
  size_t picturesPlaced() const {
    size_t count = 0;
    for (const auto& layer : editor->layerStack().layers) count += !layer->imageView->image().isNull();
    return count;
  }

  testing::TempDir files;
  // Both paths are built from `files`, which must stay declared above them so the folder exists
  // first.
  std::filesystem::path png = files.path() / "flower.png", text = files.path() / "invitation.txt";
  MemoryPictureClipboard clipboard;
  // Declared after `clipboard`, so it is built after it and destroyed before it.
  ScopedPictureClipboard installedClipboard{clipboard};
};

TEST(EditorDropAndPaste, ADroppedPictureBecomesALayerWhereDroppedAndATextFileShowsTheError) {
  DropFixture f;
  const Point canvasPoint{300, 200};
  // The action takes screen coordinates, so the canvas point is converted here; the placed layer's
  // centre is then checked against the canvas point itself.
  const Point inEditor = f.onScreen(canvasPoint);
  // After the two coordinates come any number of paths; one drop carries a picture and a
  // non-picture, so the picture is placed and the text file gives the alert.
  ASSERT_TRUE(f.editor->actions().call("importDroppedFiles:", {std::to_string(inEditor.x), std::to_string(inEditor.y),
                                                               f.png.string(), f.text.string()}));
  f.queue.advance(0.5);
  ASSERT_EQ(f.picturesPlaced(), 1u);
  const Point centre = f.editor->layerStack().activeImageView()->center();
  EXPECT_NEAR(centre.x, canvasPoint.x, 1e-6);
  EXPECT_NEAR(centre.y, canvasPoint.y, 1e-6);
  ASSERT_TRUE(f.presenters.alerts.visible());
  EXPECT_EQ(f.presenters.alerts.visible()->title, "Photo not imported");
  EXPECT_NE(f.presenters.alerts.visible()->message.find("invitation.txt is not a picture"), std::string::npos);

  // A coordinate that is not a number makes the whole call fail.
  EXPECT_FALSE(f.editor->actions().call("importDroppedFiles:", {"x", "1", f.png.string()}));
}

TEST(EditorDropAndPaste, PasteTakesThePictureOrThePictureFilesAndRefusesAnythingElse) {
  DropFixture f;
  ASSERT_TRUE(f.clipboard.setPicture(Image::filled(30, 30, Color::fromRGB(0xFF0000))));
  f.call("pasteImage");
  f.queue.advance(0.5);
  ASSERT_EQ(f.picturesPlaced(), 1u);
  EXPECT_EQ(f.editor->layerStack().activeImageView()->center(), f.editor->viewCenterPoint);

  f.clipboard.setFiles({f.png});
  f.call("pasteImage");
  f.queue.advance(0.5);
  EXPECT_EQ(f.picturesPlaced(), 2u);

  // With only text on the clipboard the alert appears without the clock advancing, and the layer
  // count stays at two.
  f.clipboard.setText();
  f.call("pasteImage");
  ASSERT_TRUE(f.presenters.alerts.visible());
  EXPECT_EQ(f.presenters.alerts.visible()->message, "The clipboard holds no picture.");
  EXPECT_EQ(f.picturesPlaced(), 2u);
}

// The desktop's photo library is a file chooser that hands the chosen file over unread: the
// editor takes it as a dropped file, its header checked at once and the picture decoded off the
// main thread in the window (here, on the virtual clock, in the call).
TEST(EditorDropAndPaste, AFileChosenInThePickerGoesTheDropsWayAndANonPictureIsRefusedAtOnce) {
  DropFixture f;
  // An ASSERT failing inside this lambda returns from the lambda only, and the test goes on.
  auto choose = [&](const std::filesystem::path& file) {
    f.call("importAction");
    ASSERT_TRUE(f.presenters.alerts.press("Photo Library"));
    // Advancing by zero runs the work queued by the prompt's button, so the chooser is showing
    // before a path is picked.
    f.queue.advance(0);
    ASSERT_TRUE(f.presenters.imagePicker.pickPath(file));
    EXPECT_FALSE(f.presenters.imagePicker.visible()) << "the chooser closes with the choice";
  };
  choose(f.text);
  EXPECT_EQ(f.picturesPlaced(), 0u);
  ASSERT_TRUE(f.presenters.alerts.visible()) << "refused before any time passes";
  EXPECT_EQ(f.presenters.alerts.visible()->title, "Photo not imported");
  EXPECT_NE(f.presenters.alerts.visible()->message.find("invitation.txt is not a picture"), std::string::npos);
  // Dismissing the alert here lets the last check below expect no alert after the PNG is placed.
  ASSERT_TRUE(f.presenters.alerts.press("OK"));

  choose(f.png);
  f.queue.advance(0.5);
  ASSERT_EQ(f.picturesPlaced(), 1u);
  // Unlike a drop, a chosen file has no point to land on and is centred on the view.
  EXPECT_EQ(f.editor->layerStack().activeImageView()->center(), f.editor->viewCenterPoint) << "centred as a picked photo";
  EXPECT_FALSE(f.presenters.alerts.visible());
}

TEST(EditorDropAndPaste, CopyPutsTheSelectedPictureLayersPictureOnTheClipboard) {
  DropFixture f;
  // With no layer selected the copy action reports failure.
  EXPECT_FALSE(f.editor->actions().call("copySelectedLayer")) << "nothing selected";
  f.placePhoto(400, 300);
  f.fingers->tap(f.onScreen(f.editor->layerStack().activeImageView()->center()));
  f.queue.advance(0.5);
  ASSERT_TRUE(f.editor->actions().call("copySelectedLayer"));
  const Image copied = f.clipboard.content().picture;
  // Equal cache keys tie the clipboard's picture to the selected layer's image.
  EXPECT_EQ(copied.cacheKey(), f.editor->layerStack().activeImageView()->image().cacheKey());
}

}  // namespace
}  // namespace quorlith
