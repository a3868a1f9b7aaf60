// Onboarding over the editor: the tutorial on the first three openings and its "LET'S START" on
// every page, the hint label that postpones the guide for a photo placed while it shows, and the
// interactive guide's steps, taps while it moves, and its one showing per installation.
#include <gtest/gtest.h>

#include "app/app_root.h"
#include "app/first_run_guides.h"
#include "app/window_actions.h"
#include "platform/gestures/gesture_router.h"
#include "platform/gestures/touch_injector.h"
#include "platform/image/bitmap_context.h"
#include "platform/paths/paths.h"
#include "tests/support/temp_dir.h"
#include "tests/app/app_root_test_home.h"

namespace quorlith {
namespace {

// A picture of the given pixel size filled wholly with one opaque colour, so that placing it adds
// a photo layer without reading any file.
Image opaquePhoto(Size pixels) {
  BitmapContext context(pixels, 1, Opacity::Opaque);
  context.fillRect(Rect{{0, 0}, pixels}, Color::fromRGB(0x3366AA));
  return context.takeImage();
}

// The fixture builds the app root first, then a gesture router on the root's view, then a touch
// injector on that router. Each one needs the one before it, which is why the constructor keeps
// this order.
struct Onboarding : ::testing::Test, AppRootTestHome {
  std::unique_ptr<AppRoot> root;
  std::unique_ptr<GestureRouter> router;
  std::unique_ptr<TouchInjector> fingers;
  const Screen screen = *Screen::profile("iphone6");

  Onboarding() {
    Paths::setResources(QUORLITH_RESOURCES_DIR);  // the generated wallpapers, tutorial and hand pictures
    root = std::make_unique<AppRoot>(
        AppRootServices{queue, screen, defaults, picker, mail, urls, AppConfiguration{}, dir.path()});
    router = std::make_unique<GestureRouter>(queue, root->root());
    fingers = std::make_unique<TouchInjector>(*router);
  }

  // The call to advance(0) runs the work the opening queued without letting any time pass. That
  // way the tutorial's and hint's timers start from zero at the moment each test begins advancing.
  MVDrawingViewController& open() {
    EXPECT_TRUE(root->openNewProject({1080, 1080}));
    queue.advance(0);
    return *root->editor();
  }
  // Any opening in which a photo was placed has changes, so the exit asks first. Pressing "Cancel
  // Changes & Exit" leaves without saving, and the one second lets the editor close before the
  // next open().
  void leave() {
    ASSERT_TRUE(root->editor()->actions().call("saveMenuActionExit"));
    if (root->editor()->layerStack().didUserMakeChanges) {
      ASSERT_TRUE(root->alerts().press("Cancel Changes & Exit"));
    }
    queue.advance(1);
  }
  // This is a reference dynamic_cast, so it throws std::bad_cast rather than returning null if the
  // editor's guides are another type.
  AppFirstRunGuides& guides() { return dynamic_cast<AppFirstRunGuides&>(*root->editor()->firstRunGuides()); }
  std::string onScreen() { return guides().onScreen(); }
  void placePhoto() {
    root->editor()->photoImport().placePicture(opaquePhoto({800, 600}), std::nullopt);
    queue.advance(0);
  }
  // This taps the centre of the screen, which lies on the guide's panel once it covers the editor.
  void tapMiddle() { fingers->tap({screen.bounds.width / 2, screen.bounds.height / 2}); }
  // Past the tutorial: its three showings are used up.
  void tutorialSeen() { defaults.setInteger("Tutorial", 3); }
};

// The tutorial must not show at 1.3 s but must show at 1.5 s on each of the first three openings.
// The "Tutorial" default counts the showings and stops at 3, so the fourth opening shows nothing.
TEST_F(Onboarding, FourOpeningsShowTheTutorialThreeTimes) {
  int shown = 0;
  for (int opening = 1; opening <= 4; ++opening) {
    open();
    queue.advance(1.3);
    // rfind with position 0 can only match at the start, so this checks that nothing starting with
    // "tutorial" is on screen.
    EXPECT_EQ(onScreen().rfind("tutorial", 0), std::string::npos) << "not before 1.4 s, opening " << opening;
    queue.advance(0.2);
    if (onScreen() == "tutorial page 1") ++shown;
    leave();
  }
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(defaults.integerForKey("Tutorial"), 3);
}

// Resetting the "Tutorial" count to 0 on each pass makes the tutorial show again. Page N is
// reached by N−1 leftward drags, from x 300 to x 100.
TEST_F(Onboarding, LetsStartClosesTheTutorialOnAnyPage) {
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    defaults.setInteger("Tutorial", 0);
    open();
    queue.advance(1.5);
    TutorialScreen* tutorial = guides().tutorial();
    ASSERT_TRUE(tutorial);
    for (int swipe = 1; swipe < page; ++swipe) fingers->drag({300, 200}, {100, 200}, 0.2, 6);
    queue.advance(0.5);
    EXPECT_EQ(onScreen(), "tutorial page " + std::to_string(page));
    // The dots are indexed from 0 and the pages from 1. On page 2, for example, only dot 1 is
    // black and the other two are the translucent white.
    for (int dot = 0; dot < 3; ++dot) {
      EXPECT_EQ(*tutorial->pageDots()[static_cast<std::size_t>(dot)]->backgroundColor(),
                dot + 1 == page ? Color::black() : Color::white(0.478, 0.24));
    }
    // Holding the view keeps it alive after the guides let go of the tutorial, so its superview
    // can still be checked.
    const std::shared_ptr<View> shown = tutorial->view();
    // Converting with a null target gives the button's rectangle in window coordinates, which are
    // what the injected tap uses.
    const Rect button = tutorial->startButton()->convertRectTo(tutorial->startButton()->bounds(), nullptr);
    fingers->tap(button.center());
    queue.advance(0);
    EXPECT_FALSE(guides().tutorial());
    EXPECT_FALSE(shown->superview()) << "the screen has gone";
    EXPECT_EQ(onScreen(), "hint") << "the hint under it is still up";
    leave();
  }
}

// The page changes during each drag, with no queue advance in between. A rightward drag on page 1
// leaves it on page 1, and four leftward drags stop at page 3 instead of wrapping round.
TEST_F(Onboarding, TheTutorialTurnsBackAndStopsAtItsEnds) {
  open();
  queue.advance(1.5);
  TutorialScreen* tutorial = guides().tutorial();
  ASSERT_TRUE(tutorial);
  fingers->drag({100, 200}, {300, 200}, 0.2, 6);  // right on the first page: stays
  EXPECT_EQ(tutorial->page(), 1);
  for (int swipe = 0; swipe < 4; ++swipe) fingers->drag({300, 200}, {100, 200}, 0.2, 6);
  EXPECT_EQ(tutorial->page(), 3);
  fingers->drag({100, 200}, {300, 200}, 0.2, 6);
  EXPECT_EQ(tutorial->page(), 2);
}

// The hint sits 250 by 60 points wide, centred across the screen, with its bottom edge 50 points
// above the toolbar's top. At 6.5 s it is still fading, and by 6.7 s it is gone.
TEST_F(Onboarding, TheHintShowsSixSecondsAboveTheToolbar) {
  tutorialSeen();
  MVDrawingViewController& editor = open();
  std::shared_ptr<View> hint = editor.view()->viewWithTag(FirstRunGuides::kHintTag);
  ASSERT_TRUE(hint);
  EXPECT_EQ(hint->bounds().size, (Size{250, 60}));
  EXPECT_DOUBLE_EQ(hint->center().x, screen.bounds.width / 2);
  EXPECT_DOUBLE_EQ(hint->frame().maxY(), editor.bottomToolbar->frame().minY() - 50);
  EXPECT_FALSE(hint->isUserInteractionEnabled()) << "taps reach the layers under it";
  EXPECT_EQ(dynamic_cast<Label&>(*hint).text(), "Tap to activate different layers \n or tap and hold to draw");
  queue.advance(6.5);
  EXPECT_TRUE(editor.view()->viewWithTag(FirstRunGuides::kHintTag)) << "fading out";
  queue.advance(0.2);
  EXPECT_FALSE(editor.view()->viewWithTag(FirstRunGuides::kHintTag));
  EXPECT_EQ(onScreen(), "");
  EXPECT_TRUE(editor.showFirstTimeInfo) << "the guide still waits for a placement";
}

// A photo placed at 1 s, while the hint is up, sets off no guide and leaves the once-only flag
// unset. The next placement, at 7 s after the hint has gone, stores the flag at once. It also
// blocks interaction until the panel has slid in, which takes 0.5 + 1.3 s.
TEST_F(Onboarding, APhotoPlacedWhileTheHintShowsLeavesTheGuideToTheNextPlacement) {
  tutorialSeen();
  MVDrawingViewController& editor = open();
  queue.advance(1);
  ASSERT_EQ(onScreen(), "hint");
  placePhoto();
  queue.advance(1);
  EXPECT_EQ(onScreen(), "hint") << "no guide over a photo placed under the hint";
  EXPECT_EQ(editor.firstRunGuideShows(), 0);
  EXPECT_FALSE(defaults.boolForKey("ShowAnimatedInfoOnce"));

  queue.advance(6);
  placePhoto();
  EXPECT_TRUE(defaults.boolForKey("ShowAnimatedInfoOnce")) << "stored as the guide is set off";
  EXPECT_FALSE(editor.view()->isUserInteractionEnabled()) << "until the panel is in place";
  queue.advance(0.5);
  EXPECT_EQ(onScreen(), "editing layers sliding in");
  queue.advance(1.3);
  EXPECT_EQ(onScreen(), "editing layers step 1");
  EXPECT_TRUE(editor.view()->isUserInteractionEnabled());
  EXPECT_TRUE(editor.disableGestures);
}

// After step 1, the first tap starts a two-second transition, and any tap during that transition
// is ignored. At step 2, one tap ends the drag loop after its current stroke. Only the tap after
// that closes the guide and gives gestures back.
TEST_F(Onboarding, TheGuideWalksThroughItsStepsIgnoringTapsWhileItMoves) {
  tutorialSeen();
  MVDrawingViewController& editor = open();
  queue.advance(7);
  placePhoto();
  queue.advance(0.5);
  tapMiddle();  // on the panel still sliding in
  queue.advance(1.3);
  ASSERT_EQ(onScreen(), "editing layers step 1") << "a tap while it slides in is ignored";
  FirstRunGuide& guide = *guides().guide();
  EXPECT_EQ(guide.handInfoLabel()->text(), "Tap on object to select that layer");

  tapMiddle();
  EXPECT_TRUE(guide.isBlockingTaps());
  tapMiddle();  // while the line slides: ignored
  queue.advance(2);
  ASSERT_EQ(onScreen(), "editing layers step 2");
  EXPECT_EQ(guide.handInfoLabel()->text(), "Move layer with fingers");
  EXPECT_EQ(guide.handImageView()->name(), "handIconMove");

  tapMiddle();  // stops the drag loop at the end of its stroke
  tapMiddle();  // ignored: the stroke is still running
  EXPECT_EQ(onScreen(), "editing layers step 2");
  queue.advance(2);
  EXPECT_TRUE(guide.isWaitingToEnd());
  EXPECT_EQ(editor.layerStack().activeLayerIndex, 0) << "taps on the guide select no layer";

  tapMiddle();
  queue.advance(1);
  EXPECT_EQ(onScreen(), "");
  EXPECT_FALSE(editor.disableGestures);
  EXPECT_FALSE(guides().guide());
}

// Once the guide has shown, a later opening gets neither the hint nor showFirstTimeInfo, and a
// placement there sets nothing off. The first editor reference belongs only to the block above.
TEST_F(Onboarding, AfterTheGuideNeitherHintNorGuideShowsAgain) {
  tutorialSeen();
  {
    MVDrawingViewController& editor = open();
    queue.advance(7);
    placePhoto();
    queue.advance(2);
    ASSERT_EQ(onScreen(), "editing layers step 1");
    EXPECT_EQ(editor.firstRunGuideShows(), 1);
    leave();
  }
  MVDrawingViewController& editor = open();
  queue.advance(0.5);
  EXPECT_EQ(onScreen(), "") << "no hint";
  EXPECT_FALSE(editor.showFirstTimeInfo);
  placePhoto();
  queue.advance(2);
  EXPECT_EQ(onScreen(), "") << "no guide";
  EXPECT_EQ(editor.firstRunGuideShows(), 0);
}

// Setting the pattern default and then calling the dismissal callback stands in for picking a
// wallpaper. Unlike a photo placed under the hint, this counts a guide showing right away.
TEST_F(Onboarding, APickedWallpaperShowsTheGuideEvenUnderTheHint) {
  tutorialSeen();
  MVDrawingViewController& editor = open();
  queue.advance(1);
  ASSERT_TRUE(editor.actions().call("showWallpapers"));
  queue.advance(1);
  defaults.setString("DESIGN_PATTERN_IMAGE_NAME", "wp_3");
  editor.viewControllerWasDismissed1(true);
  EXPECT_EQ(editor.firstRunGuideShows(), 1);
  queue.advance(1.3);
  EXPECT_EQ(onScreen(), "editing layers step 1");
}

// With no tutorialSeen(), the tutorial is up at 1.5 s. The guide set off under it takes a lower
// subview index, so it is drawn behind the tutorial, and a touch at (10, 10) is hit-tested into
// the tutorial.
TEST_F(Onboarding, AGuideSetOffUnderTheTutorialWaitsBehindIt) {
  MVDrawingViewController& editor = open();
  queue.advance(1.5);
  ASSERT_TRUE(guides().tutorial());
  ASSERT_TRUE(editor.actions().call("showWallpapers"));  // a key can still open the picker
  queue.advance(1);
  defaults.setString("DESIGN_PATTERN_IMAGE_NAME", "wp_3");
  editor.viewControllerWasDismissed1(true);
  queue.advance(1.3);
  const View& tutorial = *guides().tutorial()->view();
  ASSERT_TRUE(guides().guide());
  EXPECT_LT(*editor.view()->indexOfSubview(*guides().guide()->view()), *editor.view()->indexOfSubview(tutorial));
  EXPECT_EQ(onScreen(), "tutorial page 1");
  ASSERT_TRUE(editor.view()->hitTest({10, 10})->isDescendantOf(tutorial)) << "touches reach the tutorial first";
}

// Window actions are checked while each cover is up. showWallpapers opens no tab under the
// tutorial, and Escape closes it the way LET'S START does. Under the guide, undoNew neither
// removes the placed layer nor uses up the undo.
TEST_F(Onboarding, KeysWaitWhileTheTutorialOrTheGuideCoversTheEditor) {
  MVDrawingViewController& editor = open();
  queue.advance(1.5);
  ASSERT_TRUE(guides().tutorial());
  ASSERT_TRUE(runWindowAction(*root, "showWallpapers"));
  EXPECT_EQ(editor.layerStack().activeTabName, "") << "no panel opens under the tutorial";
  ASSERT_TRUE(runWindowAction(*root, kEscapeAction));
  EXPECT_FALSE(guides().tutorial()) << "Escape is LET'S START";

  queue.advance(6);
  placePhoto();
  queue.advance(2);
  ASSERT_EQ(onScreen(), "editing layers step 1");
  const std::size_t layers = editor.layerStack().layers.size();
  ASSERT_TRUE(runWindowAction(*root, "undoNew"));
  EXPECT_EQ(editor.layerStack().layers.size(), layers);
  EXPECT_TRUE(editor.undoManager().canUndo()) << "the placement is not undone under the guide";
}

// A new window size keeps the tutorial on page 2 and makes its frame the new bounds. It also lays
// the hint out again, centred at x 500 for the 1000-point width. The guide later fills 800 by 900
// and keeps its label centred at x 400.
TEST_F(Onboarding, ANewWindowSizeKeepsTheTutorialsPageAndTheGuideCovering) {
  MVDrawingViewController& editor = open();
  queue.advance(1.5);
  fingers->drag({300, 200}, {100, 200}, 0.2, 6);
  queue.advance(0.5);
  const Screen wide = Screen::desktop({1000, 700}, 2);
  root->setScreen(wide);
  ASSERT_TRUE(guides().tutorial());
  EXPECT_EQ(onScreen(), "tutorial page 2");
  EXPECT_EQ(guides().tutorial()->view()->frame(), wide.boundsRect());
  EXPECT_EQ(guides().hint()->frame().maxY(), editor.bottomToolbar->frame().minY() - 50);
  EXPECT_DOUBLE_EQ(guides().hint()->center().x, 500);
  ASSERT_TRUE(runWindowAction(*root, kEscapeAction));

  queue.advance(6);
  placePhoto();
  queue.advance(2);
  ASSERT_EQ(onScreen(), "editing layers step 1");
  root->setScreen(Screen::desktop({800, 900}, 2));
  EXPECT_EQ(guides().guide()->view()->frame(), Rect::make(0, 0, 800, 900));
  EXPECT_DOUBLE_EQ(guides().guide()->handInfoLabel()->center().x, 400) << "the content keeps to the middle";
}

}  // namespace
}  // namespace quorlith
