// The gallery's first-start swipe hint in the window: it dims the screens but lies under the
// window's dialogs, lets touches through once it has gone, and gives way at once to the editor
// or to another screen over the gallery, never coming back later.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "app/app_root.h"
#include "tests/support/temp_dir.h"
#include "tests/app/app_root_test_home.h"

namespace quorlith {
namespace {

const std::filesystem::path kResources = QUORLITH_RESOURCES_DIR;

bool holdsHint(const View& view) {
  static const std::set<std::string> kHintViews{"infoImageView", "handIcon", "handIconTouch", "handCaption"};
  if (kHintViews.contains(view.name())) return true;
  return std::ranges::any_of(view.subviews(), [](const auto& child) { return holdsHint(*child); });
}

bool isWithin(const View* view, const View& ancestor) {
  for (; view; view = view->superview().get())
    if (view == &ancestor) return true;
  return false;
}

// The app launched on a phone with the premade projects listed, so the hint is due.
struct HintedApp : AppRootTestHome {
  HintedApp() {
    root.launch();
    EXPECT_GE(root.gallery()->drawings.size(), 1u) << "the premade projects make the hint due";
  }
  Gyrandel& carousel() { return root.gallery()->carousel(); }

  AppRoot root{AppRootServices{queue, *Screen::profile("iphone6"), defaults, picker, mail, urls, AppConfiguration{},
                               kResources}};
};

TEST(SwipeHintLayer, ADialogShownDuringTheHintIsInFrontOfItAndTouchesPassOnceItHasGone) {
  HintedApp app;
  app.queue.advance(1.6);  // the overlay has slid in and the hand shows
  ASSERT_TRUE(app.carousel().isSwipeInfoVisible());
  ASSERT_TRUE(app.carousel().handView);
  View& screen = *app.root.root();
  const Point aside{30, 150};  // on the carousel, clear of the hand, its caption and the dialog's card
  EXPECT_TRUE(isWithin(app.carousel().infoImageView.get(), *app.root.hintLayer()));
  EXPECT_EQ(screen.hitTest(aside), app.carousel().infoImageView) << "the dimmed screens take no touch";

  ASSERT_TRUE(app.root.gallery()->actions().call("creditAction"));
  ASSERT_TRUE(app.root.alerts().visible());
  EXPECT_TRUE(isWithin(screen.hitTest(aside).get(), *app.root.alerts().layer())) << "the dialog is in front";
  const auto& layers = screen.subviews();
  auto place = [&](const View* layer) {
    return std::ranges::find_if(layers, [layer](const auto& shown) { return shown.get() == layer; }) - layers.begin();
  };
  EXPECT_LT(place(app.root.hintLayer()), place(app.root.alerts().layer().get()));
  EXPECT_LT(place(app.root.hintLayer()), place(app.root.hud().layer().get()));

  ASSERT_TRUE(app.root.alerts().press("Close"));
  app.queue.advance(6);
  EXPECT_FALSE(app.carousel().isSwipeInfoRunning());
  EXPECT_FALSE(holdsHint(screen));
  EXPECT_TRUE(isWithin(screen.hitTest(aside).get(), *app.root.gallery()->view())) << "the empty layer lets touches by";
}

TEST(SwipeHintLayer, TheEditorOrAnotherScreenEndsTheHintWhereverItHasGot) {
  const struct {
    const char* what;
    double after;  // seconds after the launch
    std::function<void(HintedApp&)> cover;
  } cases[] = {
      {"a stored project opens", 1.6,
       [](HintedApp& app) {
         ASSERT_TRUE(app.root.openProject(app.root.gallery()->drawings[0].filename().string()));
       }},
      {"a new project opens before the hint shows", 0.2,
       [](HintedApp& app) { ASSERT_TRUE(app.root.openNewProject({1080, 1080})); }},
      {"a new project opens as the hand moves", 3.0,
       [](HintedApp& app) { ASSERT_TRUE(app.root.gallery()->actions().call("openNewProjectBox")); }},
      {"the share ring opens", 1.6,
       [](HintedApp& app) { ASSERT_TRUE(app.root.gallery()->actions().call("carousel:setUpShare:", {"1"})); }},
      {"the window is resized", 1.6, [](HintedApp& app) { app.root.setScreen(Screen::desktop({900, 700}, 1)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HintedApp app;
    app.queue.advance(c.after);
    ASSERT_TRUE(app.carousel().isSwipeInfoRunning());
    c.cover(app);
    EXPECT_FALSE(holdsHint(*app.root.root())) << "gone at once";
    EXPECT_FALSE(app.carousel().isSwipeInfoRunning());
    app.queue.advance(6);
    EXPECT_FALSE(holdsHint(*app.root.root())) << "and no step of it brings it back";
  }
}

}  // namespace
}  // namespace quorlith
