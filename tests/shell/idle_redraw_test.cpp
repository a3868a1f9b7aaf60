// An idle window paints nothing, or only what moves: the whole app on the virtual clock with the
// real resources, the window painting as Qt asks after each 1/60 s.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>
#include <vector>

#include "app/app_root.h"
#include "platform/animation/vector_animation_view.h"
#include "platform/gestures/gesture_router.h"
#include "shell/app_window.h"
#include "tests/support/onboarding_seen.h"
#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {

const std::filesystem::path kResources = QUORLITH_RESOURCES_DIR;

struct IdleRedraws : ::testing::Test {
  IdleRedraws() {
    root.launch();
    testing::markOnboardingSeen(defaults);  // the hint's fade would paint
    window.show();
    pass(20);  // the carousel's entrance, the background's fade and the swipe hint
  }

  // Lets virtual time pass a frame at a time; the window runs what fell due and paints what it
  // asked for, as its timers and Qt's event loop would.
  void pass(double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      queue.advance(1.0 / 60);
      window.catchUp();
      QCoreApplication::processEvents();
    }
  }

  struct Painted {
    std::uint64_t frames;
    double points;
  };
  Painted paintedOver(double seconds) {
    const std::uint64_t frames = window.framesDrawn();
    const double points = window.pointsDrawn();
    pass(seconds);
    return {window.framesDrawn() - frames, window.pointsDrawn() - points};
  }

  testing::TempDir dir;
  MainQueue queue{ClockKind::Virtual};
  ScopedMainQueue installed{queue};
  Screen screen = *Screen::profile("iphone6");
  UserDefaults defaults{dir.path() / "preferences.plist"};
  RecordingImagePicker picker;
  RecordingMailComposer mail;
  RecordingUrlOpener urls;
  AppRoot root{AppRootServices{queue, screen, defaults, picker, mail, urls, AppConfiguration{}, kResources}};
  GestureRouter router{queue, root.root()};
  shell::AppWindow window{queue, router, {screen, 1.0, "Quorlith"}};
};

TEST_F(IdleRedraws, AnIdleEditorPaintsNothingAndTheGalleryUnderItIsPaused) {
  ASSERT_TRUE(root.openNewProject({1080, 1080}));
  pass(3);
  const Painted idle = paintedOver(10);
  EXPECT_EQ(idle.frames, 0u);
  EXPECT_EQ(idle.points, 0);

  MVDrawingsViewController* gallery = root.gallery();
  ASSERT_NE(gallery, nullptr);
  ASSERT_TRUE(gallery->bgAnimationView);
  EXPECT_TRUE(gallery->bgAnimationView->isPaused());
  EXPECT_TRUE(gallery->view()->isHidden());

  // Closing the editor shows the gallery again as the editor slides away, animations playing.
  ASSERT_TRUE(root.visibleEditor()->actions().call("saveMenuActionExit"));
  pass(3);
  EXPECT_FALSE(gallery->view()->isHidden());
  ASSERT_TRUE(gallery->bgAnimationView);
  EXPECT_FALSE(gallery->bgAnimationView->isPaused());
  EXPECT_GT(paintedOver(1).frames, 0u);
}

TEST_F(IdleRedraws, AResizeUnderTheEditorLeavesTheGallerysNewAnimationsPaused) {
  ASSERT_TRUE(root.openNewProject({1080, 1080}));
  pass(3);
  Screen wider = screen;
  wider.bounds = {screen.bounds.width + 120, screen.bounds.height};
  root.setScreen(wider);
  pass(1);
  MVDrawingsViewController* gallery = root.gallery();
  ASSERT_NE(gallery, nullptr);
  ASSERT_TRUE(gallery->bgAnimationView);
  EXPECT_TRUE(gallery->bgAnimationView->isPaused());
  const int frame = gallery->bgAnimationView->currentFrame();
  pass(2);
  EXPECT_EQ(gallery->bgAnimationView->currentFrame(), frame);
}

TEST_F(IdleRedraws, AnIdleGalleryPaintsOnlyItsLoopingAnimations) {
  const Painted idle = paintedOver(10);
  const double screenArea = screen.bounds.width * screen.bounds.height;
  ASSERT_GT(idle.frames, 0u) << "the background waves and the new-project card loop";
  RecordProperty("frames", static_cast<int>(idle.frames));
  RecordProperty("screensPainted", std::to_string(idle.points / screenArea));
  EXPECT_LT(idle.points / static_cast<double>(idle.frames), screenArea / 3)
      << "a frame paints the animations' boxes, not the screen";
}

// Every looping animation on screen, wherever the gallery put it.
void findAnimations(View& view, std::vector<VectorAnimationView*>& found) {
  if (auto* animation = dynamic_cast<VectorAnimationView*>(&view)) found.push_back(animation);
  for (const auto& child : view.subviews()) findAnimations(*child, found);
}

TEST_F(IdleRedraws, AnIdleGallerysLoopsAreDrawnOnceAtTheWindowsScaleAndThenShownFromMemory) {
  std::vector<VectorAnimationView*> animations;
  findAnimations(*root.root(), animations);
  ASSERT_GE(animations.size(), 2u) << "the background waves and the new-project card";
  pass(10);  // the waves' loop is ten seconds long; the card's two
  std::vector<int> drawn;
  for (VectorAnimationView* animation : animations) drawn.push_back(animation->framesDrawn());
  const Painted idle = paintedOver(10);
  EXPECT_GT(idle.frames, 0u);
  for (std::size_t i = 0; i < animations.size(); ++i) {
    SCOPED_TRACE(animations[i]->name());
    EXPECT_TRUE(animations[i]->isAnimationPlaying());
    EXPECT_EQ(animations[i]->framesDrawn(), drawn[i]) << "a second loop shows the frames it kept";
    EXPECT_LT(animations[i]->keptFrameBytes(), std::size_t{8} << 20);
    // The phone's screen has 2 pixels a point, the window at zoom 1 shows 1.
    EXPECT_DOUBLE_EQ(animations[i]->image().scale(), 1);
  }
}

TEST_F(IdleRedraws, AHiddenWindowsAnimationsRestUntilItIsBack) {
  MVDrawingsViewController* gallery = root.gallery();
  ASSERT_NE(gallery, nullptr);
  ASSERT_TRUE(gallery->bgAnimationView);
  window.hide();
  pass(2);
  EXPECT_TRUE(gallery->bgAnimationView->isWaitingToBeShown());
  const int frame = gallery->bgAnimationView->currentFrame();
  pass(3);
  EXPECT_EQ(gallery->bgAnimationView->currentFrame(), frame);

  window.show();
  pass(1);
  EXPECT_FALSE(gallery->bgAnimationView->isWaitingToBeShown());
  EXPECT_NE(gallery->bgAnimationView->currentFrame(), frame);
}

}  // namespace
}  // namespace quorlith
