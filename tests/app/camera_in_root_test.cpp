// The camera in the app: the root's picker offers it while a video input is there, its capture
// screen covers the editor and keeps the window's keys from the project behind it, follows the
// window's size, and goes (the camera off) when the editor closes under it.
#include <gtest/gtest.h>

#include "app/app_root.h"
#include "app/window_actions.h"
#include "platform/ui/fake_camera.h"
#include "tests/support/temp_dir.h"
#include "tests/app/app_root_test_home.h"

namespace quorlith {
namespace {

bool isWithin(std::shared_ptr<View> view, const View& ancestor) {
  for (; view; view = view->superview())
    if (view.get() == &ancestor) return true;
  return false;
}

struct CameraInRoot : ::testing::Test, AppRootTestHome {
  FakeCamera camera{queue};
  std::unique_ptr<AppRoot> root;

  CameraInRoot() {
    AppRootServices services{queue, Screen::desktop({1280, 800}, 1), defaults, picker, mail, urls,
                             AppConfiguration{}, dir.path()};
    services.camera = &camera;
    root = std::make_unique<AppRoot>(services);
    camera.setHasVideoInput(true);
    EXPECT_TRUE(root->openNewProject({1200, 900}));
    queue.advance(2);
  }

  CameraCaptureScreen* openCamera() {
    EXPECT_TRUE(root->visibleEditor()->actions().call("importAction"));
    EXPECT_TRUE(root->alerts().press("Camera"));
    queue.advance(0.1);
    return root->cameraPicker()->captureScreen();
  }
};

TEST_F(CameraInRoot, TheCaptureScreenCoversTheEditorAndKeysWaitForIt) {
  CameraCaptureScreen* screen = openCamera();
  ASSERT_TRUE(screen);
  EXPECT_TRUE(isWithin(root->root()->hitTest({640, 400}), *screen->view())) << "a touch on the picture";
  EXPECT_EQ(screen->view()->frame(), Rect::make(0, 0, 1280, 800));
  root->setScreen(Screen::desktop({900, 700}, 1));
  EXPECT_EQ(screen->view()->frame(), Rect::make(0, 0, 900, 700));

  ASSERT_TRUE(runWindowAction(*root, "showWallpapers"));
  EXPECT_EQ(root->visibleEditor()->layerStack().activeTabName, "") << "keys do not reach the editor behind";
  ASSERT_TRUE(root->cameraPicker()->captureScreen());
  ASSERT_TRUE(runWindowAction(*root, kEscapeAction));
  EXPECT_FALSE(root->cameraPicker()->captureScreen());
  EXPECT_FALSE(camera.isRunning());
  EXPECT_FALSE(root->visibleEditor()->layerStack().didUserMakeChanges);
}

TEST_F(CameraInRoot, AnEditorClosingUnderTheCameraTakesTheCaptureScreenWithIt) {
  ASSERT_TRUE(openCamera());
  MVDrawingViewController* editor = root->visibleEditor();
  root->dismissEditor(*editor, Animated::No);
  EXPECT_FALSE(root->cameraPicker()->captureScreen());
  EXPECT_FALSE(camera.isRunning());
  EXPECT_TRUE(root->cameraPicker()->layer()->isHidden()) << "touches reach the gallery again";
}

}  // namespace
}  // namespace quorlith
