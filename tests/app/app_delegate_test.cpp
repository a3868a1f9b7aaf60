/*
 * Exercises the app delegate against fakes for the window, the gallery, alerts and mail, covering
 * first-launch seeding, the layout chosen per device, the review prompt's counter, feedback mail,
 * foreground reloads and quick actions. FakeScreens records which root layout is shown and hides
 * the gallery whenever an editor is set, while the recording presenters capture prompts and mail
 * drafts. AppFixture builds the delegate lazily from its own members, so a test can change config,
 * defaults or mail before the first app() call. relaunch() rebuilds the delegate over the same
 * preferences file. All delays run on the main queue and are stepped by hand with advance().
 */
#include "app/app_delegate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/project_store.h"
#include "platform/archive/archive_codecs.h"
#include "platform/log/log.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {
namespace fs = std::filesystem;
using testing::EditorFixture;
using testing::TempDir;

// Records each GalleryScreen call by name and in order, so tests can compare the exact sequence
// with an expected vector.
class FakeGallery : public GalleryScreen {
 public:
  std::vector<std::string> calls;
  void openNewProjectBox() override { calls.push_back("openNewProjectBox"); }
  void openNewProjectFlyerPortrait() override { calls.push_back("openNewProjectFlyerPortrait"); }
  void openNewProjectFlyerLandscape() override { calls.push_back("openNewProjectFlyerLandscape"); }
  void reloadCarouselData() override { calls.push_back("reloadCarouselData"); }
  void setupBGAnimation() override { calls.push_back("setupBGAnimation"); }
};

class FakeScreens : public AppScreens {
 public:
  FakeGallery gallery;
  MVDrawingViewController* editor = nullptr;  // in front of the gallery when set
  std::vector<std::string> roots;
  // Counts makeKeyAndVisible calls: tests expect one per launch, one after a handled quick action
  // and none after an unhandled one.
  int keyAndVisible = 0;

  // While an editor is set, no gallery is reported. This is how tests check that foreground
  // reloads and quick actions leave a gallery hidden behind the editor alone.
  GalleryScreen* visibleGallery() override { return editor ? nullptr : &gallery; }
  MVDrawingViewController* visibleEditor() override { return editor; }
  void showRootScreen(const std::string& layoutName) override { roots.push_back(layoutName); }
  void makeKeyAndVisible() override { ++keyAndVisible; }
};

struct AppFixture {
  // Defaults to the iphone6 profile, and the layout test passes its own screens. A feedback
  // address is configured so the prompt's feedback choice is offered unless a test clears it.
  explicit AppFixture(Screen screen = *Screen::profile("iphone6")) : screen(std::move(screen)) {
    config.feedbackAddress = "feedback@example.org";
    config.defaultMainInterface = "TabletDefault";
  }

  // Built on first use, so whatever a test sets on config, mail or defaults beforehand is in place
  // when the delegate is constructed.
  MVAppDelegate& app() {
    if (!delegate)
      delegate = std::make_unique<MVAppDelegate>(
          AppDelegateServices{queue, screen, defaults, alerts, mail, screens, config});
    return *delegate;
  }
  // A fresh process on the same preferences file: what a relaunch sees.
  void relaunch() {
    // The old delegate goes first, so delayed work it queued is dropped with it rather than firing
    // into the new one.
    delegate.reset();
    // Reopens the file, so only what was written to disk survives, as in a real relaunch.
    defaults = UserDefaults(prefs.path() / "preferences.plist");
    // Clears the previous launch's prompt, so promptShowing reflects this launch alone.
    alerts.dismissAll();
    app().didFinishLaunchingWithOptions();
  }
  // The counter as held in memory. Tests that need the stored value read a fresh UserDefaults from
  // the file instead.
  std::int64_t counter() const { return defaults.integerForKey(AppDefaults::kRateValueCounter); }
  bool promptShowing() const { return alerts.visible() && alerts.visible()->title == "Your opinion matters"; }

  // Declaration order matters. prefs precedes defaults, which opens a file inside it, and queue
  // precedes the ScopedMainQueue that installs it. delegate is last, so it is destroyed before
  // everything it was given.
  TempDir prefs;
  MainQueue queue;
  ScopedMainQueue installed{queue};
  Screen screen;
  UserDefaults defaults{prefs.path() / "preferences.plist"};
  RecordingAlertPresenter alerts;
  RecordingMailComposer mail;
  FakeScreens screens;
  AppConfiguration config;
  std::unique_ptr<MVAppDelegate> delegate;
};

TEST(AppLaunch, FirstLaunchSeedsThePreferencesOnceAndStoresThem) {
  AppFixture f;
  EXPECT_TRUE(f.app().didFinishLaunchingWithOptions());
  UserDefaults stored(f.prefs.path() / "preferences.plist");
  EXPECT_TRUE(stored.boolForKey(AppDefaults::kHasLaunchedOnce));
  // findInteger tells a stored zero apart from an absent key, so this checks that the tutorial
  // value was actually written.
  EXPECT_EQ(stored.findInteger(AppDefaults::kTutorial), 0);
  std::optional<Bytes> archived = stored.findData(AppDefaults::kProjectBackgroundColor);
  ASSERT_TRUE(archived);
  Result<Color> grey = unarchiveColorPreference(*archived);
  ASSERT_TRUE(grey) << grey.error().message;
  // The seeded background is a grey with red and blue at one third, and its alpha is exactly 1.
  EXPECT_NEAR(grey->red, 1.0 / 3.0, 1e-6);
  EXPECT_NEAR(grey->blue, 1.0 / 3.0, 1e-6);
  EXPECT_EQ(grey->alpha, 1.0);

  // What the user changed since is never seeded over.
  f.defaults.setInteger(AppDefaults::kTutorial, 3);
  f.defaults.setData(AppDefaults::kProjectBackgroundColor, archiveColorPreference(Color::white(1)));
  // Written to disk so the fresh UserDefaults that relaunch opens sees the change.
  ASSERT_TRUE(f.defaults.synchronize());
  f.relaunch();
  EXPECT_EQ(f.defaults.integerForKey(AppDefaults::kTutorial), 3);
  // Red at 1.0 means white survived; a reseed would have put back one third.
  EXPECT_EQ(unarchiveColorPreference(*f.defaults.findData(AppDefaults::kProjectBackgroundColor))->red, 1.0);
}

// Phones from 375 points wide take the 6+ layout and narrower ones the 4/5 layout, and an
// unspecified idiom follows the phone rules. Pads 1024 wide get the PRO layout; narrower pads get
// config.defaultMainInterface, set to "TabletDefault" by the fixture.
TEST(AppLaunch, TheLayoutFollowsTheDeviceClass) {
  struct Case {
    Idiom idiom;
    Size bounds;
    std::string layout;
  };
  for (const Case& c : std::vector<Case>{
           {Idiom::Phone, {375, 667}, "MVMivora_iPhone6+"},
           {Idiom::Phone, {414, 896}, "MVMivora_iPhone6+"},
           {Idiom::Phone, {370, 640}, "MVMivora_iPhone45"},
           {Idiom::Phone, {320, 568}, "MVMivora_iPhone45"},
           {Idiom::Unspecified, {375, 812}, "MVMivora_iPhone6+"},
           {Idiom::Pad, {1024, 1366}, "MVMivora_iPadPRO"},
           {Idiom::Pad, {834, 1194}, "TabletDefault"},
           {Idiom::Pad, {768, 1024}, "TabletDefault"},
       }) {
    // nativeBounds equals bounds, so only the idiom and the size vary between cases.
    Screen screen{.name = "test", .bounds = c.bounds, .scale = 2, .nativeBounds = c.bounds, .idiom = c.idiom};
    AppFixture f(screen);
    f.app().didFinishLaunchingWithOptions();
    EXPECT_EQ(f.screens.roots, std::vector<std::string>{c.layout}) << c.bounds.width << " × " << c.bounds.height;
    // Exactly one root layout and one makeKeyAndVisible per launch.
    EXPECT_EQ(f.screens.keyAndVisible, 1);
  }
}

// The counter starts absent, so launches 1 to 3 store 1, 2 and 3. The fourth launch finds 3,
// prompts and stores 0.
TEST(ReviewPrompt, TheFourthLaunchAsksAndResetsTheCounter) {
  AppFixture f;
  for (int launch = 1; launch <= 3; ++launch) {
    f.relaunch();
    EXPECT_FALSE(f.promptShowing()) << "launch " << launch;
    EXPECT_EQ(UserDefaults(f.prefs.path() / "preferences.plist").integerForKey(AppDefaults::kRateValueCounter), launch)
        << "each launch is stored";
  }
  f.relaunch();
  ASSERT_TRUE(f.promptShowing());
  EXPECT_EQ(f.alerts.visible()->message, "Do you like our app? Want to send a feedback?");
  EXPECT_EQ(f.alerts.visible()->buttonTitles(),
            (std::vector<std::string>{"I don't like it. Send Feedback", "Yes, love it!", "Close"}));
  EXPECT_EQ(f.alerts.visible()->button("Close")->style, ButtonStyle::Cancel);
  EXPECT_EQ(f.counter(), 0);
}

// From 3 the counter resets to 0 and the prompt follows. Lower values just go up by one, including
// the negative value left after "Yes, love it!", with no prompt.
TEST(ReviewPrompt, ReturningToTheForegroundCountsAndAsksOneSecondLater) {
  struct Case {
    std::int64_t before;
    std::int64_t after;
    bool prompt;
  };
  for (const Case& c : std::vector<Case>{{3, 0, true}, {2, 3, false}, {-4, -3, false}, {0, 1, false}}) {
    AppFixture f;
    f.defaults.setInteger(AppDefaults::kRateValueCounter, c.before);
    f.app().applicationWillEnterForeground();
    EXPECT_EQ(UserDefaults(f.prefs.path() / "preferences.plist").integerForKey(AppDefaults::kRateValueCounter), c.after)
        << "stored at once, from " << c.before;
    // Stepping 0.99 s and then 0.02 s brackets the one-second delay: no prompt at 0.99 s, a prompt
    // at 1.01 s.
    f.queue.advance(0.99);
    EXPECT_FALSE(f.promptShowing()) << c.before;
    f.queue.advance(0.02);
    EXPECT_EQ(f.promptShowing(), c.prompt) << c.before;
  }
}

// "Yes, love it!" stores -4. Events 1 to 7 then raise the counter to 3, and event 8 finds 3 and
// prompts.
TEST(ReviewPrompt, AfterLovingItTheNextPromptComesAtTheEighthEvent) {
  AppFixture f;
  f.defaults.setInteger(AppDefaults::kRateValueCounter, 3);
  f.app().didFinishLaunchingWithOptions();
  ASSERT_TRUE(f.promptShowing());
  // Started after the prompt appears, so only what the button press logs is captured.
  LogCapture log;
  ASSERT_TRUE(f.alerts.press("Yes, love it!"));
  EXPECT_EQ(UserDefaults(f.prefs.path() / "preferences.plist").integerForKey(AppDefaults::kRateValueCounter), -4);
  EXPECT_TRUE(log.contains("no store rating prompt")) << "no store here: nothing is shown";
  EXPECT_FALSE(f.alerts.visible());

  // Launches and foreground returns are events on the same counter.
  for (int event = 1; event <= 8; ++event) {
    // Odd events return to the foreground and even events relaunch, so both paths are shown to
    // share one counter.
    if (event % 2) f.app().applicationWillEnterForeground();
    else f.relaunch();
    // 1.5 s covers the one-second delay before a foreground prompt.
    f.queue.advance(1.5);
    EXPECT_EQ(f.promptShowing(), event == 8) << "event " << event;
  }
  ASSERT_TRUE(f.alerts.press("Close"));
  // Close leaves the counter at the 0 set when the prompt opened and drafts no mail.
  EXPECT_EQ(f.counter(), 0);
  EXPECT_TRUE(f.mail.history().empty());
}

// The address stays configured and only the canSend flag varies, so the draft depends on whether
// mail can be sent.
TEST(ReviewPrompt, SendFeedbackDraftsTheMailWhenItCan) {
  struct Case {
    bool canSend;
    std::string address;
    bool drafted;
  };
  for (const Case& c : std::vector<Case>{{true, "feedback@example.org", true},
                                         {false, "feedback@example.org", false}}) {
    AppFixture f;
    f.config.feedbackAddress = c.address;
    f.mail.setCanSendMail(c.canSend);
    // Shows the prompt directly, without going through the counter.
    f.app().DisplayReviewController();
    LogCapture log;
    ASSERT_TRUE(f.alerts.press("I don't like it. Send Feedback"));
    // "Mail it" is logged whether or not a draft can open.
    EXPECT_TRUE(log.contains("Mail it"));
    ASSERT_EQ(f.mail.visible() != nullptr, c.drafted) << c.canSend << " " << c.address;
    if (!c.drafted) continue;
    EXPECT_EQ(f.mail.visible()->recipients, std::vector<std::string>{"feedback@example.org"});
    EXPECT_EQ(f.mail.visible()->subject, "Feedback for Quorlith");
    EXPECT_EQ(f.mail.visible()->body, "Here is my feedback: ");
    EXPECT_FALSE(f.mail.visible()->bodyIsHtml);
    // The draft finishes as Failed with an error text, which the delegate appends to its failure
    // log line.
    ASSERT_TRUE(f.mail.finish(MailResult::Failed, "no route"));
    EXPECT_TRUE(log.contains("Mail sent failure: no route"));
  }
}

// As shipped no feedback address is configured: the prompt offers no choice that could only do
// nothing, and the other two still work.
TEST(ReviewPrompt, WithoutAFeedbackAddressTheFeedbackChoiceIsNotOffered) {
  AppFixture f;
  f.config.feedbackAddress = "";
  f.app().DisplayReviewController();
  ASSERT_TRUE(f.promptShowing());
  EXPECT_EQ(f.alerts.visible()->buttonTitles(), (std::vector<std::string>{"Yes, love it!", "Close"}));
  ASSERT_TRUE(f.alerts.press("Yes, love it!"));
  // Even with only two buttons, "Yes, love it!" still stores -4.
  EXPECT_EQ(f.counter(), -4);
  EXPECT_TRUE(f.mail.history().empty());
}

// One fixture serves all three results, and each result must log exactly one line.
TEST(ReviewPrompt, MailResultsAreLogged) {
  AppFixture f;
  for (auto [result, line] : std::vector<std::pair<MailResult, std::string>>{{MailResult::Cancelled, "Mail cancelled"},
                                                                          {MailResult::Saved, "Mail saved"},
                                                                          {MailResult::Sent, "Mail sent"}}) {
    LogCapture log;
    f.app().mailComposeControllerDidFinishWithResult(result, "");
    EXPECT_EQ(log.lines(), std::vector<std::string>{line});
  }
}

TEST(AppForeground, TheVisibleGalleryReloadsAndRestartsItsAnimation) {
  AppFixture f;
  f.app().applicationWillEnterForeground();
  // The reload comes before the animation restart.
  EXPECT_EQ(f.screens.gallery.calls, (std::vector<std::string>{"reloadCarouselData", "setupBGAnimation"}));

  EditorFixture editor;
  editor.open();
  f.screens.gallery.calls.clear();
  // With an editor in front, FakeScreens reports no gallery, so a foreground return makes no
  // gallery call.
  f.screens.editor = editor.editor.get();
  f.app().applicationWillEnterForeground();
  EXPECT_TRUE(f.screens.gallery.calls.empty()) << "the gallery is behind the editor";
}

// Only a flag line is logged. Each line is searched for the start of both configured values to
// show that neither is written out.
TEST(SocialKit, OnlyWhetherItIsConfiguredIsLogged) {
  AppFixture f;
  f.config.twitterConsumerKey = "K3yK3yK3yK3yK3yK3yK3yK3yK";
  f.config.twitterConsumerSecret = "S3cr3tS3cr3tS3cr3tS3cr3tS3cr3tS3cr3tS3cr3tS3cr3tS3";
  LogCapture log;
  f.app().didFinishLaunchingWithOptions();
  EXPECT_TRUE(log.contains("Twitter kit: consumer key and secret configured"));
  for (const std::string& line : log.lines()) {
    EXPECT_EQ(line.find("K3yK3y"), std::string::npos) << line;
    EXPECT_EQ(line.find("S3cr3t"), std::string::npos) << line;
  }
  // This callback URL is not handled: openURL returns false.
  EXPECT_FALSE(f.app().openURL("twitterkit-abc://callback?token=x"));
}

// With no editor open, the answer arrives at once, and the gallery call comes 0.1 s later,
// bracketed by steps of 0.09 s and 0.02 s. A type is accepted only with the exact bundle prefix
// and a known action name, so a bare name, another prefix or an unknown action is refused.
TEST(QuickActions, EachTypeOpensItsProjectOnTheGalleryATenthOfASecondLater) {
  struct Case {
    std::string type;
    bool handled;
    std::string call;
  };
  for (const Case& c : std::vector<Case>{
           {"org.quorlith.Quorlith.FlyerPortrait", true, "openNewProjectFlyerPortrait"},
           {"org.quorlith.Quorlith.FlyerLandscape", true, "openNewProjectFlyerLandscape"},
           {"org.quorlith.Quorlith.NewProjectBox", true, "openNewProjectBox"},
           {"org.other.App.NewProjectBox", false, ""},
           {"NewProjectBox", false, ""},
           {"org.quorlith.Quorlith.Square", false, ""},
       }) {
    AppFixture f;
    std::vector<bool> answers;
    f.app().performActionForShortcutItem({c.type}, [&](bool handled) { answers.push_back(handled); });
    EXPECT_EQ(answers, std::vector<bool>{c.handled}) << "answered at once without an editor: " << c.type;
    f.queue.advance(0.09);
    EXPECT_TRUE(f.screens.gallery.calls.empty()) << c.type;
    f.queue.advance(0.02);
    EXPECT_EQ(f.screens.gallery.calls, c.handled ? std::vector<std::string>{c.call} : std::vector<std::string>{})
        << c.type;
    // The window is made key and visible only for a handled action.
    EXPECT_EQ(f.screens.keyAndVisible, c.handled ? 1 : 0);
  }
}

// Shortcut types are the configured bundle identifier plus the action name. Once the identifier
// changes, the old prefix is refused, and quickActionNamed is case-sensitive.
TEST(QuickActions, TheConfiguredBundleIdentifierNamesTheTypes) {
  AppFixture f;
  f.config.bundleIdentifier = "com.example.Flyers";
  EXPECT_EQ(f.app().shortcutItemForAction(QuickAction::FlyerLandscape).type, "com.example.Flyers.FlyerLandscape");
  EXPECT_TRUE(f.app().handleShortCutItem({"com.example.Flyers.FlyerLandscape"}));
  EXPECT_FALSE(f.app().handleShortCutItem({"org.quorlith.Quorlith.FlyerLandscape"}));
  EXPECT_EQ(quickActionNamed("NewProjectBox"), QuickAction::NewProjectBox);
  EXPECT_EQ(quickActionNamed("newprojectbox"), std::nullopt);
}

// The app on the editor's queue and preferences, with the editor's screen in front, as in the
// running app; `answers` collects what each quick action reports.
struct AppOverEditor {
  explicit AppOverEditor(EditorFixture& editor)
      : app(AppDelegateServices{editor.queue, editor.screen, editor.defaults, alerts, mail, screens, {}}) {
    // Puts the editor in front, so a quick action has to close it before the gallery can act.
    screens.editor = editor.editor.get();
  }
  // The item comes from shortcutItemForAction, so its type matches whatever bundle identifier the
  // empty config yields.
  void quickAction(QuickAction action) {
    app.performActionForShortcutItem(app.shortcutItemForAction(action),
                                     [this](bool handled) { answers.push_back(handled); });
  }

  // Declared before app, so screens, alerts and mail already exist when the member initializer
  // builds app from them.
  FakeScreens screens;
  RecordingAlertPresenter alerts;
  RecordingMailComposer mail;
  MVAppDelegate app;
  std::vector<bool> answers;
};

// An editor without changes gets no question. isStartedEditing clears at once and the editor
// cancels within 0.5 s. The answer comes at 1 s and the gallery opens the project at 1.1 s.
TEST(QuickActions, AnOpenEditorClosesWithoutSavingAndTheNewProjectOpensOneSecondLater) {
  // One queue and one set of preferences for the editor and the app, as in the running app.
  EditorFixture editor;
  editor.open();
  const std::string discarded = editor.editor->drawingID;
  ASSERT_TRUE(editor.defaults.boolForKey(AppDefaults::kIsStartedEditing));

  AppOverEditor over(editor);
  FakeScreens& screens = over.screens;
  const std::vector<bool>& answers = over.answers;
  over.quickAction(QuickAction::FlyerPortrait);
  EXPECT_FALSE(editor.presenters.alerts.visible()) << "nothing to lose, nothing to ask";
  EXPECT_FALSE(editor.defaults.boolForKey(AppDefaults::kIsStartedEditing));

  editor.queue.advance(0.5);
  EXPECT_EQ(editor.gallery.calls, std::vector<std::string>{"cancel"}) << "left without saving";
  EXPECT_TRUE(editor.editor->isTornDown());
  EXPECT_FALSE(fs::exists(photoDirectory(discarded))) << "the new project is discarded";
  // FakeScreens does not follow the editor by itself, so the test brings the gallery back to the
  // front by hand.
  screens.editor = nullptr;  // the editor screen has closed: the gallery is in front again

  // 0.5 s plus 0.49 s gives 0.99 s with no answer yet; the next 0.02 s reaches 1.01 s and the
  // answer.
  editor.queue.advance(0.49);
  EXPECT_TRUE(answers.empty());
  editor.queue.advance(0.02);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_TRUE(screens.gallery.calls.empty()) << "the gallery opens it a tenth of a second later";
  editor.queue.advance(0.1);
  EXPECT_EQ(screens.gallery.calls, std::vector<std::string>{"openNewProjectFlyerPortrait"});
}

TEST(QuickActions, UnsavedWorkIsAskedAboutBeforeTheNewProjectOpens) {
  const struct Case {
    const char* answer;
    bool failingWrites;
    std::vector<std::string> told;  // what the editor told its gallery
    bool written;
    bool opens;
  } cases[] = {
      {"Save", false, {"save"}, true, true},
      {"Save", true, {}, false, false},  // "Project not saved": the work stays open
      {"Don't Save", false, {"cancel"}, false, true},
      {"Cancel", false, {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.answer) + (c.failingWrites ? " (failing writes)" : ""));
    EditorFixture editor;
    editor.open();
    // A placed photo makes unsaved changes, so the editor asks before closing.
    editor.placePhoto();
    // With writes failing, "Save" cannot write: nothing reaches the gallery, the editor stays open
    // and the answer is false.
    if (c.failingWrites) editor.files.failure = "No space left on device";
    const std::string id = editor.editor->drawingID;
    AppOverEditor over(editor);
    FakeScreens& screens = over.screens;
    const std::vector<bool>& answers = over.answers;
    over.quickAction(QuickAction::NewProjectBox);
    // Two seconds pass while the question is open, to show that nothing is discarded or answered
    // meanwhile.
    editor.queue.advance(2);
    ASSERT_TRUE(editor.presenters.alerts.visible()) << "the editor asks and nothing is discarded meanwhile";
    EXPECT_EQ(editor.presenters.alerts.visible()->title, "Unsaved Changes");
    EXPECT_TRUE(editor.gallery.calls.empty());
    EXPECT_TRUE(editor.defaults.boolForKey(AppDefaults::kIsStartedEditing));
    EXPECT_TRUE(answers.empty());

    ASSERT_TRUE(editor.presenters.alerts.press(c.answer));
    editor.queue.advance(0.5);
    EXPECT_EQ(editor.gallery.calls, c.told);
    EXPECT_EQ(editor.editor->isTornDown(), c.opens);
    EXPECT_EQ(fs::exists(photoDirectory(id) / "layers.txt"), c.written);
    EXPECT_EQ(editor.defaults.boolForKey(AppDefaults::kIsStartedEditing), !c.opens);
    // In the cases that close the editor, the gallery is brought to the front by hand before the
    // delayed open runs.
    if (c.opens) screens.editor = nullptr;
    editor.queue.advance(1.5);
    EXPECT_EQ(answers, std::vector<bool>{c.opens});
    EXPECT_EQ(screens.gallery.calls,
              c.opens ? std::vector<std::string>{"openNewProjectBox"} : std::vector<std::string>{});
  }
}

// The action is accepted, but the delegate is destroyed before its 0.1 s delay, so advancing a
// full second reaches no gallery.
TEST(QuickActions, DelayedWorkIsDroppedWithTheDelegate) {
  AppFixture f;
  EXPECT_TRUE(f.app().handleShortCutItem({"org.quorlith.Quorlith.NewProjectBox"}));
  f.delegate.reset();
  f.queue.advance(1);
  EXPECT_TRUE(f.screens.gallery.calls.empty());
}

}  // namespace
}  // namespace quorlith
