#pragma once
// MVAppDelegate: starts the app and answers the app-level events. On launch it seeds the
// preferences once, picks the layout variant for the device and shows the window, counts the
// launch towards the review prompt and says whether the social kit is configured. Launches and
// returns to the foreground are events on one counter ("rateValueCounter"): every fourth shows
// the review prompt ("Yes, love it!" restarts the counter at −4, so the next comes at the eighth).
// The three quick actions open a new project of a fixed size on the gallery, closing an open
// editor first; when its project has unsaved changes the user is asked first (Save, Don't Save,
// Cancel), and Cancel keeps the editor and drops the action.
//
//   MVAppDelegate app(AppDelegateServices{queue, screen, defaults, alerts, mail, screens, config});
//   app.didFinishLaunchingWithOptions();  …  app.performActionForShortcutItem(item, done);
//
// The window calls applicationWillEnterForeground() when it comes back after being away
// (restored from minimised, or shown again after being hidden; switching windows does not count). The other application events do nothing and are here so that the
// window can forward every event. All work runs on the main queue; the one-second and
// 0.1-second delays are main-queue timers, dropped when the delegate goes away.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/app_configuration.h"
#include "app/app_screens.h"
#include "platform/defaults/user_defaults.h"
#include "platform/device/screen.h"
#include "platform/runloop/main_queue.h"
#include "platform/ui/alert.h"
#include "platform/ui/mail_composer.h"

namespace quorlith {

// The preference keys the app delegate owns or reads.
namespace AppDefaults {
inline constexpr std::string_view kHasLaunchedOnce = "HasLaunchedOnce";
inline constexpr std::string_view kProjectBackgroundColor = "projectBackgroundColor";
inline constexpr std::string_view kTutorial = "Tutorial";
inline constexpr std::string_view kRateValueCounter = "rateValueCounter";
inline constexpr std::string_view kIsStartedEditing = "isStartedEditing";
}  // namespace AppDefaults

// The quick actions, by the name that follows the bundle identifier in their type
// ("org.quorlith.Quorlith.FlyerPortrait") and that `quorlith --action NAME` takes.
enum class QuickAction { FlyerPortrait, FlyerLandscape, NewProjectBox };
inline constexpr std::array<std::string_view, 3> kQuickActionNames = {"FlyerPortrait", "FlyerLandscape",
                                                                      "NewProjectBox"};
std::string_view quickActionName(QuickAction action);
std::optional<QuickAction> quickActionNamed(std::string_view name);

// A home-screen shortcut item: only its type matters here.
struct ShortcutItem {
  std::string type;
  std::string localizedTitle{};
};

// What the delegate works with. The window (or a test) owns all of it.
struct AppDelegateServices {
  MainQueue& queue;
  Screen screen;
  UserDefaults& defaults;
  AlertPresenter& alerts;  // presents on the window's root screen
  MailComposer& mail;      // presents on the top-most screen
  AppScreens& screens;
  AppConfiguration configuration;
};

class MVAppDelegate {
 public:
  static constexpr double kForegroundPromptDelay = 1.0;
  static constexpr double kEditorCloseDelay = 1.0;
  static constexpr double kShortcutOpenDelay = 0.1;
  static constexpr int kPromptAtCounter = 4;
  static constexpr int kCounterAfterLove = -4;

  explicit MVAppDelegate(AppDelegateServices services);
  ~MVAppDelegate();
  MVAppDelegate(const MVAppDelegate&) = delete;
  MVAppDelegate& operator=(const MVAppDelegate&) = delete;

  // --- Application events ---
  // Seeds the first launch, shows the layout for the device, counts the launch, reports the
  // social kit. Returns true.
  bool didFinishLaunchingWithOptions();
  void applicationWillEnterForeground();
  void applicationDidBecomeActive() {}
  void applicationWillResignActive() {}
  void applicationDidEnterBackground() {}
  void applicationWillTerminate() {}
  // The social kit's log-in return would come here; there is no such kit on this desktop.
  bool openURL(std::string_view url);

  // --- Review prompt and feedback ---
  void DisplayReviewController();
  // The platform's store rating prompt; this desktop has no store, so only a diagnostic.
  void DisplayReviewControllerShow();
  // Opens the feedback mail; nothing when mail cannot be sent or no feedback address is set.
  void mailIt();
  void mailComposeControllerDidFinishWithResult(MailResult result, const std::string& errorText);

  // --- Quick actions ---
  // Closes an open editor first, then handles the item one second later; the completion gets
  // handleShortCutItem's answer. Over unsaved changes the editor asks first: Save closes it once
  // saved, Don't Save discards them, Cancel keeps the editor and answers false (a failed save too).
  void performActionForShortcutItem(const ShortcutItem& item, std::function<void(bool handled)> completionHandler);
  // Opens the matching new project on the gallery 0.1 seconds later; false for an unknown type.
  bool handleShortCutItem(const ShortcutItem& item);
  // The item `quorlith --action NAME` stands for: "<bundle identifier>.NAME".
  ShortcutItem shortcutItemForAction(QuickAction action) const;

  // The layout chosen at launch (empty before it).
  const std::string& layoutName() const { return layoutName_; }
  const AppConfiguration& configuration() const { return services_.configuration; }

 private:
  void seedFirstLaunch();
  void chooseLayout();
  void startTwitterKit();
  void synchronize();
  void later(double delay, std::function<void()> work);

  AppDelegateServices services_;
  std::string layoutName_;
  // Deferred work holds a weak reference: work due after the delegate has gone is dropped.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace quorlith
