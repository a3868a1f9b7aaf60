// The app in a real window: the gallery, the new-project tile, the custom-size dialog, the
// editor, Save, and the saved project's tile — all by mouse clicks on the drawn screen. The main
// queue runs on the virtual clock, so the test lets time pass between clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cmath>

#include "app/app_root.h"
#include "platform/gestures/gesture_router.h"
#include "platform/view/button.h"
#include "shell/app_window.h"
#include "tests/support/app_window_harness.h"
#include "tests/support/onboarding_seen.h"

namespace quorlith {
namespace {

// The frontmost visible button with that title or action, in root coordinates.
std::optional<Point> findButton(const std::shared_ptr<View>& view, const std::string& name) {
  if (view->isHidden() || view->alpha() < 0.01) return std::nullopt;
  const auto& children = view->subviews();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (auto found = findButton(*it, name)) return found;
  if (auto* button = dynamic_cast<Button*>(view.get()); button && (button->title() == name || button->actionName() == name))
    return view->convertPointTo(view->bounds().center(), nullptr);
  return std::nullopt;
}

class GalleryWindowTest : public testing::AppWindowHarness, public ::testing::Test {
 protected:
  GalleryWindowTest() {
    defaults.setBool(Gyrandel::kShowSwipeInfoOnce, true);  // the hint has its own tests
    window.show();
  }

  void click(Point at) {
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier,
                      QPoint(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))));
  }
  void clickButton(const std::string& name) {
    auto at = findButton(root.root(), name);
    ASSERT_TRUE(at) << "no button " << name;
    click(*at);
  }
};

TEST_F(GalleryWindowTest, NewProjectTileTypedSizeSaveAndTheProjectsTileComesFirst) {
  root.launch();
  testing::markOnboardingSeen(defaults);  // the onboarding has its own tests
  queue.advance(3);  // the items slide in
  MVDrawingsViewController* gallery = root.gallery();
  ASSERT_NE(gallery, nullptr);
  ASSERT_EQ(gallery->carousel().numberOfItems(), 1);

  auto tile = gallery->carousel().itemFrameOnScreen(0);
  ASSERT_TRUE(tile);
  click(gallery->carousel().view()->convertPointTo(tile->center(), nullptr));
  queue.advance(0.5);
  ASSERT_NE(root.alerts().visible(), nullptr);
  EXPECT_EQ(root.alerts().visible()->message, "Create your new project in specific size");

  // The width field has the keyboard: five digits become the limit, then a width is typed; the
  // empty height stands for the screen's.
  QTest::keyClicks(&window, "99999");
  EXPECT_EQ(root.alerts().visible()->textFields[0]->text, "3500");
  for (int i = 0; i < 4; ++i) QTest::keyClick(&window, Qt::Key_Backspace);
  QTest::keyClicks(&window, "1200");
  EXPECT_EQ(root.alerts().visible()->textFields[0]->text, "1200");
  clickButton("Create in this Size");
  queue.advance(1);
  MVDrawingViewController* editor = root.visibleEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->projectSize(), (Size{1200, 1246}));
  const std::string drawingID = editor->drawingID;

  ASSERT_TRUE(editor->actions().call("importAction"));
  queue.advance(0.5);
  clickButton("Photo Library");
  queue.advance(0.1);
  ASSERT_TRUE(picker.pick(Image::filled(400, 300, Color::fromRGB(0x3366CC))));
  queue.advance(0.5);
  clickButton("showSaveMenu");
  queue.advance(1);
  clickButton("saveMenuActionSave");
  queue.advance(2);

  ASSERT_EQ(root.visibleGallery(), gallery);
  ASSERT_TRUE(root.hud().current());
  EXPECT_EQ(root.hud().current()->text, "Project saved");
  ASSERT_FALSE(gallery->drawings.empty());
  EXPECT_EQ(gallery->drawings.front().filename().string(), drawingID);
  auto item = gallery->carousel().itemViewAtIndex(1);
  ASSERT_NE(item, nullptr);
  auto picture = std::dynamic_pointer_cast<ImageView>(item->viewWithTag(MVDrawingsViewController::kItemPictureTag));
  ASSERT_NE(picture, nullptr);
  ASSERT_TRUE(picture->hasImage());
  // The saved 1200 × 1246 picture, at the tile's size in pixels.
  const int side = gallery->tilePixelSide();
  EXPECT_EQ(picture->image().pixelHeight(), side);
  EXPECT_EQ(picture->image().pixelWidth(), std::lround(1200.0 * side / 1246));
}

}  // namespace
}  // namespace quorlith

namespace quorlith {
namespace {

// The desktop's return to the foreground is the window coming back from minimised or hidden.
// Switching to another window and back (as the app's own file dialogs do) is not a return.
TEST_F(GalleryWindowTest, OnlyARestoreOrShowingAgainIsAReturnToTheForeground) {
  root.launch();
  auto activate = [](QWidget& widget) {
    widget.activateWindow();
    QApplication::setActiveWindow(&widget);
    return QTest::qWaitForWindowActive(&widget, 1000);
  };
  int returns = 0;
  window.onReturnToForeground = [&] {
    ++returns;
    root.appDelegate().applicationWillEnterForeground();
  };
  QWidget other;
  other.show();
  ASSERT_TRUE(activate(other));
  ASSERT_TRUE(activate(window));
  ASSERT_TRUE(activate(other));
  ASSERT_TRUE(activate(window));
  EXPECT_EQ(returns, 0) << "switching windows is not a return";

  window.showMinimized();
  window.showNormal();
  EXPECT_EQ(returns, 1) << "restored from minimised";
  EXPECT_EQ(defaults.integerForKey(AppDefaults::kRateValueCounter), 2) << "the launch and this return";
  window.hide();
  window.show();
  EXPECT_EQ(returns, 2) << "shown again after being hidden";
  window.show();
  EXPECT_EQ(returns, 2) << "already showing: no return";
}

}  // namespace
}  // namespace quorlith
