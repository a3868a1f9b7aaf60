// The gallery's new-project dialog when the desktop window changes size: the size it proposes is
// the new screen's, its preview follows, and the layout variant is the one a launch on the new
// screen would choose.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/app_root.h"
#include "app/layout_variant.h"
#include "tests/support/temp_dir.h"
#include "tests/app/app_root_test_home.h"

namespace quorlith {
namespace {

struct GalleryRelayout : ::testing::Test, AppRootTestHome {
  AppRoot root{AppRootServices{queue, Screen::desktop({1280, 800}, 1), defaults, picker, mail, urls,
                               AppConfiguration{}, dir.path()}};

  GalleryRelayout() {
    root.launch();
    queue.advance(2);
  }
};

// The custom-size dialog of the new-project flow proposes the window's size and its preview
// follows the window; the layout variant is the one a launch on the new screen would choose.
TEST_F(GalleryRelayout, TheCustomSizeDialogItsPreviewAndTheLayoutVariantFollowTheScreen) {
  MVDrawingsViewController& gallery = *root.gallery();
  EXPECT_EQ(root.layoutName(), AppConfiguration{}.defaultMainInterface);
  ASSERT_TRUE(gallery.actions().call("customProjectSizePicker"));
  queue.advance(1);
  ASSERT_TRUE(root.alerts().typeText(1, "500"));
  const auto preview = gallery.customAnimationView;
  ASSERT_TRUE(preview && preview->superview());

  root.setScreen(Screen::desktop({600, 900}, 1));
  queue.advance(1);
  EXPECT_EQ(root.layoutName(), LayoutVariant::kWidePhone);
  EXPECT_EQ(gallery.defaultProjectSizeWidth, 600);
  ASSERT_TRUE(root.alerts().visible());
  EXPECT_EQ(root.alerts().visible()->textFields[0]->placeholder, "Width: 600 pixels");
  EXPECT_EQ(root.alerts().visible()->textFields[1]->text, "500") << "what was typed stays";
  EXPECT_NEAR(preview->center().x, 300, 1e-9) << "the preview is centred on the new screen";
  EXPECT_LE(std::max(preview->bounds().width(), preview->bounds().height()), gallery.customPreviewSize + 1e-9);
  EXPECT_NEAR(preview->bounds().width() / preview->bounds().height(), 600.0 / 500, 1e-9)
      << "the width left empty takes the new default";
  ASSERT_TRUE(root.alerts().press("Cancel"));
}

}  // namespace
}  // namespace quorlith
