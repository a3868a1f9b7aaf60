// Taking a photo with the camera: the prompt offers "Camera" only with a video input, the capture
// screen shows the live view, and the shutter's picture is placed exactly as a picked photo is.
#include <gtest/gtest.h>

#include "content/camera_image_picker.h"
#include "content/photo_import.h"
#include "platform/ui/fake_camera.h"
#include "tests/content/stand_in_editor.h"

namespace quorlith {
namespace {
using testing::StandInEditor;

// The stand-in editor whose picker has the fake camera as its camera source.
struct CameraEditor : StandInEditor {
  CameraEditor() : StandInEditor({400, 600}, 3) { camera.setHasVideoInput(true); }
  ImagePicker& imagePicker() override { return cameraPicker; }

  FakeCamera camera{queue};  // 640 × 480
  CameraImagePicker cameraPicker{picker, camera, alerts, Rect::make(0, 0, 375, 667)};
  PhotoImport import{*this};

  // "Camera" in the source prompt, and the frame's first delivery.
  CameraCaptureScreen& openCamera() {
    import.showImportPrompt();
    EXPECT_TRUE(alerts.press("Camera"));
    queue.advance(0);
    EXPECT_TRUE(cameraPicker.captureScreen());
    queue.advance(0);
    return *cameraPicker.captureScreen();
  }
};

uint32_t opaque(uint32_t rgb) { return 0xFF000000u | rgb; }

TEST(CameraImportTest, TheCameraIsOfferedOnlyWhileThereIsAVideoInput) {
  CameraEditor editor;
  editor.camera.setHasVideoInput(false);
  editor.import.showImportPrompt();
  EXPECT_EQ(editor.alerts.visible()->buttonTitles(), (std::vector<std::string>{"Photo Library", "Location Map", "Cancel"}));
  ASSERT_TRUE(editor.alerts.cancel());

  editor.camera.setHasVideoInput(true);
  editor.import.showImportPrompt();
  EXPECT_EQ(editor.alerts.visible()->buttonTitles().front(), "Camera");
  ASSERT_TRUE(editor.alerts.press("Camera"));
  editor.queue.advance(0);
  CameraCaptureScreen* screen = editor.cameraPicker.captureScreen();
  ASSERT_TRUE(screen);
  EXPECT_FALSE(editor.cameraPicker.layer()->isHidden());
  EXPECT_TRUE(editor.camera.isRunning());
  EXPECT_FALSE(screen->shutterButton()->isEnabled()) << "no picture before the first frame";

  editor.queue.advance(0);  // the frame crosses over to the main queue
  EXPECT_EQ(screen->liveView()->image().cacheKey(), editor.camera.frame().cacheKey());
  EXPECT_TRUE(screen->shutterButton()->isEnabled());
  // The live view is fitted whole above the bar: 640 × 480 in 375 × 571 points.
  EXPECT_EQ(screen->liveView()->imageRect().size, (Size{375, 281.25}));
  EXPECT_EQ(editor.picker.history().size(), 0u) << "the library picker is not involved";
}

// The 640 × 480 frame on a 400 × 600-point canvas at scale 3 goes through the photo's fit: 1200 ×
// 900 pixels, a layer 533.33 × 400 points, centred; undo parks it. The dark mark stays top left.
TEST(CameraImportTest, TheShutterPlacesTheFrameAsAPickedPhotoIsPlaced) {
  CameraEditor editor;
  editor.openCamera().shutterButton()->sendAction();
  EXPECT_TRUE(editor.cameraPicker.captureScreen()) << "the picture arrives on the main queue";
  editor.queue.advance(0);  // the picture, then the placement's undo registration
  editor.queue.advance(0);
  EXPECT_FALSE(editor.cameraPicker.captureScreen());
  EXPECT_TRUE(editor.cameraPicker.layer()->isHidden());
  EXPECT_FALSE(editor.camera.isRunning());

  StandInEditor picked({400, 600}, 3);
  PhotoImport import(picked);
  import.imagePickerDidFinishPicking(editor.camera.frame());
  picked.queue.advance(0);

  ASSERT_EQ(editor.stack.layers.size(), 1u);
  const ImageView& layer = *editor.stack.layers[0]->imageView;
  const ImageView& photo = *picked.stack.layers[0]->imageView;
  EXPECT_EQ(layer.bounds(), photo.bounds());
  EXPECT_EQ(layer.center(), (Point{200, 300}));
  EXPECT_NEAR(layer.bounds().width(), 533.333, 1e-3);
  const Image& placed = layer.image();
  ASSERT_EQ(placed.pixelWidth(), 1200);
  ASSERT_EQ(placed.pixelHeight(), 900);
  EXPECT_EQ(placed.pixel(600, 450), photo.image().pixel(600, 450));
  EXPECT_EQ(placed.pixel(10, 10), opaque(0x101010)) << "the mark, 16 frame pixels = 30 layer pixels";
  EXPECT_EQ(placed.pixel(1199, 40) >> 16 & 0xFF, 0xFFu) << "red grows to the right";
  EXPECT_EQ(placed.pixel(40, 899) & 0xFF, 0xFFu) << "blue grows downwards";
  EXPECT_TRUE(editor.stack.didUserMakeChanges);
  ASSERT_EQ(editor.moves.size(), 1u);
  EXPECT_EQ(editor.moves[0].second, LayerStack::kParkingPoint);
}

TEST(CameraImportTest, CancelEscapeOrAFailingCameraLeaveTheProjectAsItWas) {
  CameraEditor editor;
  editor.openCamera().cancelButton()->sendAction();
  EXPECT_FALSE(editor.cameraPicker.captureScreen());
  EXPECT_FALSE(editor.camera.isRunning());

  editor.openCamera();
  editor.cameraPicker.dismiss();  // what Escape and a closing editor do
  EXPECT_FALSE(editor.camera.isRunning());

  editor.openCamera().shutterButton()->sendAction();
  editor.camera.fail("the camera was unplugged");
  editor.queue.advance(0);
  EXPECT_FALSE(editor.cameraPicker.captureScreen());
  ASSERT_TRUE(editor.alerts.visible());
  EXPECT_EQ(editor.alerts.visible()->title, "Camera not available");
  EXPECT_EQ(editor.alerts.visible()->message, "the camera was unplugged");

  ASSERT_EQ(editor.stack.layers.size(), 1u);
  EXPECT_FALSE(editor.stack.layers[0]->hasPicture());
  EXPECT_FALSE(editor.stack.didUserMakeChanges);
  EXPECT_TRUE(editor.moves.empty());
  EXPECT_EQ(editor.camera.startCount(), 3);
}

}  // namespace
}  // namespace quorlith
