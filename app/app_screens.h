#pragma once
// What the app delegate needs from the screens it does not own: the gallery (the root of the
// navigation stack) and whatever stands in for the window's root navigation stack. The app root
// implements AppScreens; the gallery screen implements GalleryScreen. Tests use small fakes.
//
//   if (GalleryScreen* gallery = screens.visibleGallery()) gallery->reloadCarouselData();
//   screens.showRootScreen("MVMivora_iPhone6+");  screens.makeKeyAndVisible();

#include <string>

namespace quorlith {

class MVDrawingViewController;

// The gallery's operations the app delegate calls: the three quick-action openings and the
// refresh on a return to the foreground.
class GalleryScreen {
 public:
  virtual ~GalleryScreen() = default;
  virtual void openNewProjectBox() = 0;             // 1080 × 1080
  virtual void openNewProjectFlyerPortrait() = 0;   // 816 × 1056
  virtual void openNewProjectFlyerLandscape() = 0;  // 1056 × 816
  virtual void reloadCarouselData() = 0;
  virtual void setupBGAnimation() = 0;
};

// The window's root navigation stack as the app delegate sees it.
class AppScreens {
 public:
  virtual ~AppScreens() = default;
  // The gallery when it is the visible screen of the stack; null when another screen is in front.
  virtual GalleryScreen* visibleGallery() = 0;
  // The editor when it is the visible screen of the stack; null otherwise.
  virtual MVDrawingViewController* visibleEditor() = 0;
  // Loads the named layout variant and makes its initial screen (the gallery) the window's root.
  virtual void showRootScreen(const std::string& layoutName) = 0;
  virtual void makeKeyAndVisible() = 0;
};

}  // namespace quorlith
