/*
 * Runs the app-level behaviour behind MVAppDelegate: launch seeding and layout, the review-prompt
 * counter kept in the preferences, the feedback mail and the quick actions. Deferred work goes
 * through later() or captures a weak reference to alive_, so timers, dialog buttons and mail
 * completions that fire after the delegate is destroyed do nothing. Quick actions run in two
 * stages: performActionForShortcutItem() closes or asks the open editor first, and
 * handleShortCutItem() then maps the item's type to an action that the gallery carries out a short
 * delay later.
 */
#include "app/app_delegate.h"

#include "app/layout_variant.h"
#include "editor/drawing_view_controller.h"
#include "platform/archive/archive_codecs.h"
#include "platform/log/log.h"

namespace quorlith {

namespace {
constexpr std::string_view kReviewTitle = "Your opinion matters";
constexpr std::string_view kReviewMessage = "Do you like our app? Want to send a feedback?";
constexpr std::string_view kFeedbackSubject = "Feedback for Quorlith";
constexpr std::string_view kFeedbackBody = "Here is my feedback: ";
}  // namespace

// Indexes by the enum's value, so kQuickActionNames must list the names in the enum's order.
std::string_view quickActionName(QuickAction action) { return kQuickActionNames[static_cast<std::size_t>(action)]; }

// The inverse of quickActionName(): the matching position is cast back to the enum; an unknown or
// differently cased name gives nullopt.
std::optional<QuickAction> quickActionNamed(std::string_view name) {
  for (std::size_t i = 0; i < kQuickActionNames.size(); ++i)
    if (kQuickActionNames[i] == name) return static_cast<QuickAction>(i);
  return std::nullopt;
}

MVAppDelegate::MVAppDelegate(AppDelegateServices services) : services_(std::move(services)) {}

MVAppDelegate::~MVAppDelegate() = default;

void MVAppDelegate::later(double delay, std::function<void()> work) {
  // The queued task holds only a weak reference, so work that falls due after the delegate and its
  // alive_ are destroyed is dropped rather than run on a dead this.
  services_.queue.runAfter(delay, [alive = std::weak_ptr<int>(alive_), work = std::move(work)] {
    if (!alive.expired()) work();
  });
}

void MVAppDelegate::synchronize() {
  // A failed store is only logged and never reported to the caller.
  if (Result<void> saved = services_.defaults.synchronize(); !saved)
    diagnostic("preferences not stored: " + saved.error().message);
}

// --- Launch ---

bool MVAppDelegate::didFinishLaunchingWithOptions() {
  seedFirstLaunch();
  chooseLayout();

  UserDefaults& defaults = services_.defaults;
  // A launch counts as one event: with 3 stored the counter becomes 4, 0 is stored and the prompt
  // shows at once; from 1 it becomes 2 and 2 is stored.
  const std::int64_t counter = defaults.integerForKey(AppDefaults::kRateValueCounter) + 1;
  defaults.setInteger(AppDefaults::kRateValueCounter, counter == kPromptAtCounter ? 0 : counter);
  // Stored at once: a desktop process that is killed keeps no unsaved preferences.
  synchronize();
  if (counter == kPromptAtCounter) DisplayReviewController();

  startTwitterKit();
  return true;
}

void MVAppDelegate::seedFirstLaunch() {
  UserDefaults& defaults = services_.defaults;
  // The flag makes the seeding happen once; later launches leave the colour and tutorial values as
  // they were last set.
  if (defaults.boolForKey(AppDefaults::kHasLaunchedOnce)) return;
  defaults.setBool(AppDefaults::kHasLaunchedOnce, true);
  // The editor's workspace colour around the canvas starts as the platform's dark grey.
  defaults.setData(AppDefaults::kProjectBackgroundColor, archiveColorPreference(Color::white(1.0 / 3.0)));
  defaults.setInteger(AppDefaults::kTutorial, 0);
  synchronize();
}

void MVAppDelegate::chooseLayout() {
  layoutName_ = layoutVariantForScreen(services_.screen, services_.configuration.defaultMainInterface);
  diagnostic("layout: " + layoutName_);
  services_.screens.showRootScreen(layoutName_);
  services_.screens.makeKeyAndVisible();
}

void MVAppDelegate::startTwitterKit() {
  // There is no social kit on this desktop; say only whether the keys are there, never what they are.
  diagnostic(services_.configuration.hasTwitterKeys() ? "Twitter kit: consumer key and secret configured"
                                                      : "Twitter kit: not configured");
}

bool MVAppDelegate::openURL(std::string_view) { return false; }

// --- Return to the foreground ---

void MVAppDelegate::applicationWillEnterForeground() {
  UserDefaults& defaults = services_.defaults;
  const std::int64_t counter = defaults.integerForKey(AppDefaults::kRateValueCounter);
  // This is the same counter as at launch, compared one lower because it is tested before the
  // increment. With 3 stored this is the fourth event, so 0 is stored and the prompt comes one
  // second later; from 1 it simply becomes 2.
  if (counter == kPromptAtCounter - 1) {
    defaults.setInteger(AppDefaults::kRateValueCounter, 0);
    later(kForegroundPromptDelay, [this] { DisplayReviewController(); });
  } else {
    defaults.setInteger(AppDefaults::kRateValueCounter, counter + 1);
  }
  synchronize();

  // A null gallery means none is in front, and then nothing is reloaded.
  if (GalleryScreen* gallery = services_.screens.visibleGallery()) {
    gallery->reloadCarouselData();
    gallery->setupBGAnimation();
  }
}

// --- Review prompt and feedback ---

void MVAppDelegate::DisplayReviewController() {
  // The dialog may outlive the delegate on the way out: its buttons then do nothing.
  auto whileAlive = [alive = std::weak_ptr<int>(alive_)](std::function<void()> work) {
    return [alive, work = std::move(work)] {
      if (!alive.expired()) work();
    };
  };
  std::vector<AlertButton> answers;
  // With no feedback address configured the choice could only do nothing: it is not offered.
  if (!services_.configuration.feedbackAddress.empty())
    answers.emplace_back("I don't like it. Send Feedback", whileAlive([this] { mailIt(); }));
  // Stores kCounterAfterLove (−4), so seven more events pass and the eighth brings the next
  // prompt; then the store rating prompt is shown.
  answers.emplace_back("Yes, love it!", whileAlive([this] {
                         services_.defaults.setInteger(AppDefaults::kRateValueCounter, kCounterAfterLove);
                         synchronize();
                         DisplayReviewControllerShow();
                       }));
  answers.emplace_back("Close", ButtonStyle::Cancel);
  services_.alerts.present(Alert::plain(std::string(kReviewTitle), std::string(kReviewMessage), std::move(answers)));
}

void MVAppDelegate::DisplayReviewControllerShow() {
  diagnostic("no store rating prompt on this system: skipped");
}

void MVAppDelegate::mailIt() {
  diagnostic("Mail it");
  const std::string& address = services_.configuration.feedbackAddress;
  // Checked again because mailIt() can be called directly, not only from the dialog button that is
  // offered only when an address is set.
  if (address.empty()) {
    diagnostic("no feedback address configured: no mail");
    return;
  }
  if (!services_.mail.canSendMail()) {
    diagnostic("mail cannot be sent on this system: no mail");
    return;
  }
  services_.mail.present(MailDraft{
      .recipients = {address},
      .subject = std::string(kFeedbackSubject),
      .body = std::string(kFeedbackBody),
      .completion = [alive = std::weak_ptr<int>(alive_), this](MailResult result, const std::string& errorText) {
        if (!alive.expired()) mailComposeControllerDidFinishWithResult(result, errorText);
      }});
}

void MVAppDelegate::mailComposeControllerDidFinishWithResult(MailResult result, const std::string& errorText) {
  switch (result) {
    case MailResult::Cancelled: diagnostic("Mail cancelled"); break;
    case MailResult::Saved: diagnostic("Mail saved"); break;
    case MailResult::Sent: diagnostic("Mail sent"); break;
    case MailResult::Failed: diagnostic("Mail sent failure: " + errorText); break;
  }
}

// --- Quick actions ---

void MVAppDelegate::performActionForShortcutItem(const ShortcutItem& item,
                                                 std::function<void(bool handled)> completionHandler) {
  // finish copies the item and the completion handler, so it can still run later from a timer.
  auto finish = [this, item, completionHandler] {
    const bool handled = handleShortCutItem(item);
    if (completionHandler) completionHandler(handled);
  };
  // With no editor marked open, the item is handled at once; handleShortCutItem() still defers the
  // gallery's work by kShortcutOpenDelay.
  if (!services_.defaults.boolForKey(AppDefaults::kIsStartedEditing)) {
    finish();
    return;
  }
  MVDrawingViewController* editor = services_.screens.visibleEditor();
  // The preference said an editor was open but none is in front: the stale flag is cleared and the
  // item is still handled after the usual close delay.
  if (!editor) {
    diagnostic("quick action: no editor is in front although one was marked open");
    services_.defaults.setBool(AppDefaults::kIsStartedEditing, false);
    later(kEditorCloseDelay, std::move(finish));
    return;
  }
  // Unsaved work is not thrown away unasked: the user saves it, lets it go, or stays.
  editor->askAboutUnsavedWork([this, alive = std::weak_ptr<int>(alive_), finish = std::move(finish),
                               completionHandler](UnsavedWorkAnswer answer) {
    // If the answer comes after the delegate has gone, the completion handler is never called.
    if (alive.expired()) return;
    switch (answer) {
      // Stay answers false directly, without calling handleShortCutItem(), and the action is
      // dropped.
      case UnsavedWorkAnswer::Stay:
        diagnostic("quick action cancelled: the editor stays open");
        if (completionHandler) completionHandler(false);
        return;
      case UnsavedWorkAnswer::Saved:  // the save closes the editor itself
        break;
      case UnsavedWorkAnswer::Discard:
        services_.defaults.setBool(AppDefaults::kIsStartedEditing, false);
        if (MVDrawingViewController* open = services_.screens.visibleEditor())
          open->saveCurrentDrawingXA();  // leaves without saving; a new project's folder goes with it
        break;
    }
    // Both Saved and Discard wait kEditorCloseDelay, one second, before the item is handled.
    later(kEditorCloseDelay, finish);
  });
}

ShortcutItem MVAppDelegate::shortcutItemForAction(QuickAction action) const {
  // With the default identifier, FlyerPortrait gives "org.quorlith.Quorlith.FlyerPortrait", the
  // same form handleShortCutItem() matches.
  return {services_.configuration.bundleIdentifier + "." + std::string(quickActionName(action))};
}

bool MVAppDelegate::handleShortCutItem(const ShortcutItem& item) {
  std::optional<QuickAction> action;
  // The type must equal the configured bundle identifier, a dot and the name exactly; an item
  // built with another identifier matches nothing.
  for (std::string_view name : kQuickActionNames)
    if (item.type == services_.configuration.bundleIdentifier + "." + std::string(name)) action = quickActionNamed(name);
  if (!action) {
    diagnostic("quick action not handled: " + item.type);
    return false;
  }
  // The action is captured by value, and the gallery is looked up only when the timer fires.
  later(kShortcutOpenDelay, [this, action = *action] {
    // Asked when the time comes: the gallery must be the screen in front by then.
    GalleryScreen* gallery = services_.screens.visibleGallery();
    if (!gallery) {
      diagnostic("quick action dropped: the gallery is not in front");
      return;
    }
    switch (action) {
      case QuickAction::FlyerPortrait: gallery->openNewProjectFlyerPortrait(); break;
      case QuickAction::FlyerLandscape: gallery->openNewProjectFlyerLandscape(); break;
      case QuickAction::NewProjectBox: gallery->openNewProjectBox(); break;
    }
  });
  services_.screens.makeKeyAndVisible();
  // True means only that the type was known; the action can still be dropped if the gallery is not
  // in front when the timer fires.
  return true;
}

}  // namespace quorlith
