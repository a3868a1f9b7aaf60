// Dropping files on the window, Ctrl+V and Ctrl+C, on the app in a real window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <fstream>

#include "app/gyrandel.h"
#include "shell/drop_and_paste.h"
#include "tests/support/app_window_harness.h"

namespace quorlith {
namespace {

// Each test starts in the editor: the gallery is launched, a new 1080 square project is opened,
// and a PNG and a text file are written to the temp folder for dropping.
class DropAndPasteWindowTest : public testing::AppWindowHarness, public ::testing::Test {
 protected:
  DropAndPasteWindowTest() {
    // Keeps the gallery's first-start hint from running while the editor is opened.
    defaults.setBool(Gyrandel::kShowSwipeInfoOnce, true);
    // Actions the window raises by name go to the editor's action table; a missing editor or an
    // unknown action fails the test.
    window.onAction = [this](const std::string& action, const std::vector<std::string>& args) {
      ASSERT_TRUE(root.editor());
      EXPECT_TRUE(root.editor()->actions().call(action, args)) << action;
    };
    window.show();
    root.launch();
    queue.advance(3);
    EXPECT_TRUE(root.openNewProject({1080, 1080}));
    queue.advance(1);
    EXPECT_TRUE(Image::filled(80, 40, Color::fromRGB(0x2255AA)).writeFile(dir.path() / "flower.png", ImageFormat::Png));
    std::ofstream(dir.path() / "notes.txt") << "Bring a cake.";
  }

  // Sends a drag-enter and then the drop with file URLs built from names in the temp folder; the
  // enter must be accepted, or the drop would not count. One second on the clock lets queued
  // placement run.
  void drop(const std::vector<const char*>& names, QPointF at) {
    QMimeData data;
    QList<QUrl> urls;
    for (const char* name : names) urls.append(QUrl::fromLocalFile(QString::fromStdString((dir.path() / name).string())));
    data.setUrls(urls);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    EXPECT_TRUE(enter.isAccepted()) << "files are welcome";
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &dropped);
    queue.advance(1);
  }

  size_t picturesPlaced() const {
    size_t count = 0;
    // Counts only layers whose image view holds a picture, so empty layers add nothing.
    for (const auto& layer : root.editor()->layerStack().layers) count += !layer->imageView->image().isNull();
    return count;
  }

  // As the last member it is built after the harness's window and queue but before the constructor
  // body, so drops and keys are handled before the window is shown.
  shell::DropAndPaste dropAndPaste{window, queue};
};

TEST_F(DropAndPasteWindowTest, ADroppedPngBecomesALayerWhereDroppedAndATextFileShowsTheError) {
  const QPointF at(120, 200);
  drop({"flower.png"}, at);
  ASSERT_EQ(picturesPlaced(), 1u);
  const auto layer = root.editor()->layerStack().activeImageView();
  // The placed layer's centre, converted to root coordinates, must match the drop point within
  // 0.01 points.
  const Point onScreen = layer->convertPointTo(layer->bounds().center(), nullptr);
  EXPECT_NEAR(onScreen.x, at.x(), 0.01);
  EXPECT_NEAR(onScreen.y, at.y(), 0.01);

  drop({"notes.txt"}, at);
  EXPECT_EQ(picturesPlaced(), 1u);
  ASSERT_TRUE(root.alerts().visible());
  EXPECT_NE(root.alerts().visible()->message.find("notes.txt is not a picture"), std::string::npos);
}

TEST_F(DropAndPasteWindowTest, CtrlCCopiesTheSelectedLayerAndCtrlVPastesItAsANewLayer) {
  drop({"flower.png"}, QPointF(150, 300));
  ASSERT_EQ(picturesPlaced(), 1u);
  // Cleared first, so an image on the clipboard afterwards can only have come from Ctrl+C.
  QApplication::clipboard()->clear();
  QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier);
  ASSERT_TRUE(QApplication::clipboard()->mimeData()->hasImage()) << "the placed layer ends selected";
  const QImage copied = qvariant_cast<QImage>(QApplication::clipboard()->mimeData()->imageData());
  EXPECT_EQ(copied.width(), root.editor()->layerStack().activeImageView()->image().pixelWidth());

  QTest::keyClick(&window, Qt::Key_V, Qt::ControlModifier);
  queue.advance(1);
  EXPECT_EQ(picturesPlaced(), 2u);
  // A pasted layer goes to the editor's viewCenterPoint, not to where the pointer is.
  EXPECT_EQ(root.editor()->layerStack().activeImageView()->center(), root.editor()->viewCenterPoint);

  // With only text on the clipboard, Ctrl+V adds no layer and shows an error instead.
  QApplication::clipboard()->setText("not a picture");
  QTest::keyClick(&window, Qt::Key_V, Qt::ControlModifier);
  queue.advance(1);
  EXPECT_EQ(picturesPlaced(), 2u);
  ASSERT_TRUE(root.alerts().visible());
  EXPECT_EQ(root.alerts().visible()->message, "The clipboard holds no picture.");
}

}  // namespace
}  // namespace quorlith
