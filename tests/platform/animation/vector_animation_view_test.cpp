/*
 * Checks VectorAnimationView, which loads a JSON vector animation by name from the resources
 * folder and shows one drawn frame as its image, playing on the virtual MainQueue clock. Each test
 * points Paths at a fresh temporary resources folder, writes the animation there and steps time
 * with queue.advance, so frame changes, pending timers and frames drawn can be counted exactly.
 * The sliding square keeps position checks simple: it is red at x = 20 on frame 0 and at x = 80 on
 * frame 19. The tests cover timing and speed, looping, stopping and pausing, visibility, sizing
 * and load errors.
 */
#include "platform/animation/vector_animation_view.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "platform/paths/paths.h"
#include "platform/runloop/main_queue.h"
#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {

// 100 × 100 points, 10 frames per second, 20 frames: a red 20-point square slides from x = 20
// (frame 0) to x = 80 (frame 19) along y = 50.
constexpr const char* kSlidingSquare = R"({"v":"5.5.2","fr":10,"ip":0,"op":20,"w":100,"h":100,"nm":"slide","ddd":0,
"assets":[],"layers":[{"ddd":0,"ind":1,"ty":4,"nm":"square","sr":1,"ao":0,"ip":0,"op":20,"st":0,"bm":0,
"ks":{"o":{"a":0,"k":100},"r":{"a":0,"k":0},"a":{"a":0,"k":[0,0,0]},"s":{"a":0,"k":[100,100,100]},
"p":{"a":1,"k":[{"t":0,"s":[20,50,0],"i":{"x":[1],"y":[1]},"o":{"x":[0],"y":[0]}},{"t":19,"s":[80,50,0]}]}},
"shapes":[{"ty":"gr","it":[{"ty":"rc","d":1,"s":{"a":0,"k":[20,20]},"p":{"a":0,"k":[0,0]},"r":{"a":0,"k":0}},
{"ty":"fl","c":{"a":0,"k":[1,0,0,1]},"o":{"a":0,"k":100},"r":1},
{"ty":"tr","p":{"a":0,"k":[0,0]},"a":{"a":0,"k":[0,0]},"s":{"a":0,"k":[100,100]},"r":{"a":0,"k":0},"o":{"a":0,"k":100}}]}]}]})";

class VectorAnimationViewTest : public ::testing::Test {
 protected:
  // Resources point at this test's folder and are cleared in TearDown, so the path does not
  // outlive the folder.
  void SetUp() override { Paths::setResources(resources.path()); }
  void TearDown() override { Paths::setResources({}); }

  void write(const std::string& name, const std::string& text) {
    std::ofstream(resources.path() / name) << text;
  }
  // Writes the animation and loads it; on failure the load's message is reported and null
  // returned, which callers assert on.
  std::shared_ptr<VectorAnimationView> slidingSquare(Rect frame = Rect::make(0, 0, 50, 50)) {
    write("Slide.json", kSlidingSquare);
    auto view = VectorAnimationView::load(queue, "Slide", frame);
    EXPECT_TRUE(view) << (view ? "" : view.error().message);
    return view ? *view : nullptr;
  }
  // Only near-opaque, near-full red with near-zero green counts, so anti-aliased edge pixels are
  // not taken as the square.
  static bool isRed(const Image& picture, int x, int y) {
    Color c = picture.colorAt(x, y);
    return c.alpha > 0.9 && c.red > 0.9 && c.green < 0.1;
  }

  testing::TempDir resources;
  MainQueue queue;
};

TEST_F(VectorAnimationViewTest, ShowsTheFirstFrameAtTheViewsPixelSizeBeforePlaying) {
  auto view = slidingSquare();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->totalFrames(), 20);
  EXPECT_DOUBLE_EQ(view->frameRate(), 10);
  EXPECT_EQ(view->animationSize(), (Size{100, 100}));
  EXPECT_FALSE(view->isAnimationPlaying());
  const Image& picture = view->image();
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.pixelWidth(), 100);  // 50 points at the default scale of 2
  EXPECT_EQ(picture.size(), (Size{50, 50}));
  // The 100-point animation fits the 50-point view at scale 2, so pixel (20, 50) falls on the
  // animation's (20, 50), the square's centre on frame 0.
  EXPECT_TRUE(isRed(picture, 20, 50));
  EXPECT_FALSE(isRed(picture, 80, 50));
  EXPECT_EQ(picture.colorAt(2, 2).alpha, 0);  // the background stays see-through
  // A second passes without play and the frame stays at 0.
  queue.advance(1);
  EXPECT_EQ(view->currentFrame(), 0);
}

TEST_F(VectorAnimationViewTest, AFramesPictureFollowsTheAnimation) {
  auto view = slidingSquare();
  ASSERT_TRUE(view);
  view->setCurrentFrame(19);
  EXPECT_TRUE(isRed(view->image(), 80, 50));
  EXPECT_FALSE(isRed(view->image(), 20, 50));
}

TEST_F(VectorAnimationViewTest, FramesAdvanceWithTimeAtTheFrameRateTimesTheSpeed) {
  struct Case {
    double speed;
    double seconds;
    int frame;
  } cases[] = {
      {1, 0.35, 3},    // one frame every 0.1 s
      {0.4, 0.35, 1},  // one every 0.25 s
      {2, 0.35, 7},    // one every 0.05 s
      {0, 5, 0},       // no speed, no frames
  };
  for (const Case& c : cases) {
    auto view = slidingSquare();
    ASSERT_TRUE(view);
    view->setAnimationSpeed(c.speed);
    view->play(LoopMode::Loop);
    queue.advance(c.seconds);
    EXPECT_EQ(view->currentFrame(), c.frame) << "speed " << c.speed;
    // Stopping before the next case keeps this view's timer off the shared queue.
    view->stop();
  }
}

// The new pace counts from the change: at 0.25 s the view is on frame 2, speed 0.5 makes a tick
// every 0.2 s, and the next 0.45 s holds two of them, reaching frame 4.
TEST_F(VectorAnimationViewTest, ChangingTheSpeedWhilePlayingTakesEffectFromThen) {
  auto view = slidingSquare();
  ASSERT_TRUE(view);
  view->play();
  queue.advance(0.25);  // frames 1, 2
  view->setAnimationSpeed(0.5);
  queue.advance(0.45);  // one more frame at 0.2 s, another at 0.4 s
  EXPECT_EQ(view->currentFrame(), 4);
}

TEST_F(VectorAnimationViewTest, LoopingGoesBackToTheFirstFramePlayingOnceHoldsTheLast) {
  auto looping = slidingSquare();
  ASSERT_TRUE(looping);
  looping->play(LoopMode::Loop);
  queue.advance(1.95);
  EXPECT_EQ(looping->currentFrame(), 19);
  queue.advance(0.1);
  EXPECT_EQ(looping->currentFrame(), 0);
  EXPECT_TRUE(isRed(looping->image(), 20, 50));
  EXPECT_TRUE(looping->isAnimationPlaying());
  looping->stop();

  auto once = slidingSquare();
  ASSERT_TRUE(once);
  once->play(LoopMode::PlayOnce);
  queue.advance(5);
  EXPECT_EQ(once->currentFrame(), 19);
  EXPECT_FALSE(once->isAnimationPlaying());
  EXPECT_EQ(queue.pendingCount(), 0u);
}

// Five ticks fall in 0.55 s; stopping cancels the timer at once, so the frame stays at 5 however
// long the clock runs.
TEST_F(VectorAnimationViewTest, StopLeavesTheFrameAndNoTimerBehind) {
  auto view = slidingSquare();
  ASSERT_TRUE(view);
  view->play();
  queue.advance(0.55);
  view->stop();
  EXPECT_EQ(queue.pendingCount(), 0u);
  queue.advance(2);
  EXPECT_EQ(view->currentFrame(), 5);
  EXPECT_FALSE(view->isAnimationPlaying());
}

TEST_F(VectorAnimationViewTest, AViewThatGoesAwayTakesItsTimerWithIt) {
  {
    // The view is released at the end of this block while still playing, and its pending timer
    // must go with it.
    auto view = slidingSquare();
    ASSERT_TRUE(view);
    view->play();
  }
  EXPECT_EQ(queue.pendingCount(), 0u);
  queue.advance(1);  // nothing left to fire into a dead view
}

// Pause is not stop: isAnimationPlaying stays true and the frame is kept, yet no timer is queued,
// and setting a speed while paused queues none either.
TEST_F(VectorAnimationViewTest, APausedViewRunsNoTimerAndGoesOnFromItsFrame) {
  auto view = slidingSquare();
  ASSERT_TRUE(view);
  view->play();
  queue.advance(0.35);  // frames 1 to 3
  view->pause();
  EXPECT_EQ(queue.pendingCount(), 0u);
  queue.advance(5);
  EXPECT_EQ(view->currentFrame(), 3);
  EXPECT_TRUE(view->isAnimationPlaying()) << "paused, not stopped";
  view->setAnimationSpeed(2);  // a new speed does not wake it
  EXPECT_EQ(queue.pendingCount(), 0u);
  view->setAnimationSpeed(1);
  view->resume();
  queue.advance(0.1);  // at 5.35 s: the next frame falls on the clock's tenth, 5.4 s
  EXPECT_EQ(view->currentFrame(), 4);
}

// Ticks follow the clock, not the moment play began: the slow view starts at 0.013 s and the fast
// one at 0.044 s. Over two seconds the slow view changes 10 times, once per 0.2 s, and every
// change must share its 10 ms turn with a change of the fast view.
TEST_F(VectorAnimationViewTest, FramesOfRelatedPacesFallInTheSameTurns) {
  queue.advance(0.013);  // started at odd moments, they still change together
  auto slow = slidingSquare();
  ASSERT_TRUE(slow);
  slow->setAnimationSpeed(0.5);  // a frame every 0.2 s
  slow->play();
  queue.advance(0.031);
  auto fast = slidingSquare();
  ASSERT_TRUE(fast);
  fast->play();  // a frame every 0.1 s
  int changes = 0, together = 0;
  for (int step = 0; step < 200; ++step) {  // two virtual seconds in 10 ms turns
    const int slowFrame = slow->currentFrame(), fastFrame = fast->currentFrame();
    queue.advance(0.01);
    const bool slowMoved = slow->currentFrame() != slowFrame, fastMoved = fast->currentFrame() != fastFrame;
    if (slowMoved) ++changes;
    if (slowMoved && fastMoved) ++together;
  }
  EXPECT_EQ(changes, 10);
  EXPECT_EQ(together, changes) << "every 0.2 s frame lands on a 0.1 s frame's turn";
}

// Hidden, faded out, inside a hidden view or taken off its superview: no frame is made, and it
// plays on once it can be seen again.
TEST_F(VectorAnimationViewTest, AnUnseenViewMakesNoFramesAndPlaysOnWhenShown) {
  const struct Case {
    const char* what;
    std::function<void(View& holder, VectorAnimationView& view)> hide, show;
  } cases[] = {
      {"hidden", [](View&, VectorAnimationView& v) { v.setHidden(true); },
       [](View&, VectorAnimationView& v) { v.setHidden(false); }},
      {"faded out", [](View&, VectorAnimationView& v) { v.setAlpha(0); },
       [](View&, VectorAnimationView& v) { v.setAlpha(1); }},
      {"inside a hidden view", [](View& h, VectorAnimationView&) { h.setHidden(true); },
       [](View& h, VectorAnimationView&) { h.setHidden(false); }},
      {"taken off its superview", [](View&, VectorAnimationView& v) { v.removeFromSuperview(); },
       [](View& h, VectorAnimationView& v) { h.addSubview(v.shared_from_this()); }},
      {"scrolled out of a clipping view",
       [](View& h, VectorAnimationView& v) {
         // The holder is 100 points wide, so at x = 120 the view is fully clipped; moved to x =
         // 60, its left 40 points show.
         h.setClipsToBounds(true);
         v.setFrame(Rect::make(120, 0, 50, 50));
       },
       [](View&, VectorAnimationView& v) { v.setFrame(Rect::make(60, 0, 50, 50)); }},
      {"beyond the screen's edge", [](View&, VectorAnimationView& v) { v.setFrame(Rect::make(0, 450, 50, 50)); },
       [](View&, VectorAnimationView& v) { v.setFrame(Rect::make(0, 360, 50, 50)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto screen = std::make_shared<View>(Rect::make(0, 0, 400, 400));
    auto holder = std::make_shared<View>(Rect::make(0, 0, 100, 100));
    screen->addSubview(holder);
    auto view = slidingSquare();
    ASSERT_TRUE(view);
    holder->addSubview(view);
    view->play();
    queue.advance(0.25);  // frames 1, 2
    c.hide(*holder, *view);
    // Counted as it is hidden, since one frame already due may still be drawn afterwards.
    const int drawn = view->framesDrawn();
    queue.advance(3);
    EXPECT_TRUE(view->isWaitingToBeShown());
    EXPECT_LE(view->currentFrame(), 3) << "at most the frame already due when it was hidden";
    EXPECT_LE(view->framesDrawn(), drawn + 1);
    const int frame = view->currentFrame();
    c.show(*holder, *view);
    queue.advance(0.5);  // it looks twice a second
    EXPECT_FALSE(view->isWaitingToBeShown());
    queue.advance(0.5);
    // After a second shown it must be at least four frames on, which allows for the time it may
    // take to notice it can be seen.
    EXPECT_GE(view->currentFrame(), frame + 4);
    view->stop();
  }
}

// At speed 0.5 a tick comes every 0.2 s. Loading draws frame 0, one drawing; the 3.9 s after the
// first 0.1 s bring ticks at 0.2 up to 4.0 s, twenty in all, drawing frames 1 to 19 and wrapping
// to 0 for 20 drawings, and the second loop draws none because every frame is kept.
TEST_F(VectorAnimationViewTest, EachFrameIsDrawnOnceAndSmallLoopsReuseTheirFrames) {
  auto view = slidingSquare();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->framesDrawn(), 1);
  view->setAnimationSpeed(0.5);
  view->play();
  queue.advance(0.1);  // no frame change yet: nothing drawn
  EXPECT_EQ(view->framesDrawn(), 1);
  queue.advance(3.9);  // twenty ticks: one full loop
  EXPECT_EQ(view->currentFrame(), 0);
  EXPECT_EQ(view->framesDrawn(), 20);
  queue.advance(4);  // the second loop shows the kept frames
  EXPECT_EQ(view->framesDrawn(), 20);
}

// An 80 × 40 box fits the square at 40 × 40 points: 80 pixels wide at scale 2, 120 at scale 3, and
// a 20-point frame at scale 3 gives 60.
TEST_F(VectorAnimationViewTest, FramesFollowANewSizeAndScale) {
  auto view = slidingSquare(Rect::make(0, 0, 80, 40));  // fitted: 40 × 40 points
  ASSERT_TRUE(view);
  EXPECT_EQ(view->image().pixelWidth(), 80);
  EXPECT_EQ(view->image().size(), (Size{40, 40}));
  view->setContentScale(3);
  EXPECT_EQ(view->image().pixelWidth(), 120);
  view->setFrame(Rect::make(0, 0, 20, 20));
  view->setCurrentFrame(1);
  EXPECT_EQ(view->image().pixelWidth(), 60);
}

// Pixel width is the 50 points times the smaller of the content scale 2 and the display scale:
// display 1 gives 50, 1.5 gives 75, 3 stays at 100, and 0 falls back to the content scale.
TEST_F(VectorAnimationViewTest, FramesAreNotDrawnFinerThanTheDisplayShowsThem) {
  auto view = slidingSquare(Rect::make(0, 0, 50, 50));  // content scale 2
  ASSERT_TRUE(view);
  struct Case {
    double display;
    int pixels;
  } cases[] = {{1, 50}, {3, 100}, {1.5, 75}, {0, 100}};  // 0: no display known
  int frame = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    VectorAnimationView::setDisplayScale(c.display);
    // A new frame in each case makes the view draw again at the display scale just set.
    view->setCurrentFrame(++frame);
    EXPECT_EQ(view->image().pixelWidth(), c.pixels);
    EXPECT_EQ(view->image().size(), (Size{50, 50}));
  }
  // The display scale is shared by all views, so it goes back to 0 for later tests.
  VectorAnimationView::setDisplayScale(0);
}

// Aspect fill makes the square animation 100 × 100 points in a 100 × 25 box, 200 × 200 pixels at
// scale 2, centred so the visible band starts 37.5 points down, at pixel row 75. Clipped, the view
// draws only that 200 × 50 band, which must equal rows 75 to 124 of the unclipped picture.
TEST_F(VectorAnimationViewTest, ACroppingViewDrawsOnlyWhatItsBoundsShow) {
  // A 4:1 box filled with the square animation shows a band across its middle.
  auto cropped = slidingSquare(Rect::make(0, 0, 100, 25));
  auto whole = slidingSquare(Rect::make(0, 0, 100, 25));
  ASSERT_TRUE(cropped && whole);
  for (auto* view : {cropped.get(), whole.get()}) view->setContentMode(ContentMode::ScaleAspectFill);
  cropped->setClipsToBounds(true);
  for (int frame : {7, 0, 19, 3}) {  // a drawn frame must not keep what the previous one left
    SCOPED_TRACE(frame);
    cropped->setCurrentFrame(frame);
    whole->setCurrentFrame(frame);
    const Image& band = cropped->image();
    const Image& full = whole->image();
    ASSERT_EQ(full.pixelWidth(), 200);
    ASSERT_EQ(full.pixelHeight(), 200);
    ASSERT_EQ(band.pixelWidth(), 200);
    ASSERT_EQ(band.pixelHeight(), 50);
    EXPECT_EQ(band.size(), (Size{100, 25}));
    int differing = 0, red = 0;
    for (int y = 0; y < 50; ++y) {
      for (int x = 0; x < 200; ++x) {
        differing += band.pixel(x, y) != full.pixel(x, y + 75);
        red += isRed(band, x, y);
      }
    }
    EXPECT_EQ(differing, 0);
    // The square spans y = 40 to 60, inside the band's 37.5 to 62.5, so each of these frames puts
    // red in it and a blank band cannot pass.
    EXPECT_GT(red, 0);
  }
}

// Each error must name both the file and the reason: a missing file, text or empty content that
// cannot be read, and files with no frame range or with zero width and height, both reported as no
// frames.
TEST_F(VectorAnimationViewTest, AMissingOrBadFileIsAnErrorThatSaysWhy) {
  write("Text.json", "this is not an animation");
  write("Empty.json", "");
  write("NoFrames.json", R"({"v":"5.5.2","fr":30,"ip":0,"op":0,"w":100,"h":100,"layers":[]})");
  write("NoSize.json", R"({"v":"5.5.2","fr":30,"ip":0,"op":10,"w":0,"h":0,"layers":[]})");
  struct Case {
    const char* name;
    const char* reason;
  } cases[] = {
      {"Missing", "no animation file"},
      {"Text", "not a readable vector animation"},
      {"Empty", "not a readable vector animation"},
      {"NoFrames", "no frames"},
      {"NoSize", "no frames"},
  };
  for (const Case& c : cases) {
    auto view = VectorAnimationView::load(queue, c.name, Rect::make(0, 0, 50, 50));
    ASSERT_FALSE(view) << c.name;
    EXPECT_NE(view.error().message.find(c.reason), std::string::npos) << view.error().message;
    EXPECT_NE(view.error().message.find(c.name), std::string::npos) << view.error().message;
  }
}

TEST_F(VectorAnimationViewTest, AFolderNamedLikeAnAnimationIsNotOne) {
  std::filesystem::create_directory(resources.path() / "Folder.json");
  // The name given here already ends in .json, unlike the other loads; the result must still be
  // reported as no animation file.
  auto view = VectorAnimationView::load(queue, "Folder.json", Rect::make(0, 0, 50, 50));
  ASSERT_FALSE(view);
  EXPECT_NE(view.error().message.find("no animation file"), std::string::npos);
}

}  // namespace
}  // namespace quorlith
