/*
 * Checks the share ring that ShareTargets opens over an export screen, driving it through
 * ShareFixture's fake host, fake export tools, virtual queue clock and simulated finger taps.
 * Tapping share opens a ring of bubbles with a centred close button and, on editor screens, a
 * fading overlay. A known bubble identifier logs a line, calls prepareShareChoice and then an
 * export tool, a fullscreen preview, or an album save followed by a web URL. Time passes only
 * through queue.advance, so the order of taps, closes and advances in each test fixes the state
 * being asserted. Mail sharing and the named actions used by scripts come last.
 */
#include "export/share_targets.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/paths/paths.h"
#include "tests/export/share_fixture.h"

namespace quorlith {
namespace {

using testing::ShareFixture;

// The identifiers shareRingState reports, in ring order, so restingCentre(4) below is identifier
// 203, the PNG bubble.
const std::vector<int> kRingOrder{0, 1, 11, 202, 203, 204, 205, 206, 207};

// Radius depends on both device and screen kind: on iphone5 both kinds get 145, on iphone6 the
// gallery ring is 20 larger than the editor's, and the larger devices get 170, while every bubble
// keeps a radius of 30.
TEST(ShareRing, RadiusFollowsTheScreenAndTheScreenKind) {
  struct Case {
    ExportScreenKind kind;
    const char* device;
    double radius;
  };
  const Case cases[] = {
      {ExportScreenKind::Editor, "iphone5", 145},     {ExportScreenKind::Gallery, "iphone5", 145},
      {ExportScreenKind::Editor, "iphone6", 150},     {ExportScreenKind::Gallery, "iphone6", 170},
      {ExportScreenKind::Editor, "iphone6plus", 170}, {ExportScreenKind::Gallery, "ipad", 170},
  };
  for (const Case& c : cases) {
    // A fresh fixture per case, so each ring opens on its own host and is centred on that device's
    // centre.
    ShareFixture f(c.kind, c.device);
    f.share.shareDrawingTapped();
    const ShareRingState state = f.share.shareRingState();
    EXPECT_TRUE(state.showing) << c.device;
    EXPECT_EQ(state.ringRadius, c.radius) << c.device;
    EXPECT_EQ(state.bubbleRadius, 30) << c.device;
    EXPECT_EQ(state.centre, f.host.centre) << c.device;
    EXPECT_EQ(state.bubbles, kRingOrder) << c.device;
  }
}

// A second tap 0.1 s into the opening must reuse the ring rather than stack a second menu, overlay
// or close button.
TEST(ShareRing, OpeningTwiceLeavesOneRingAndOneOverlay) {
  ShareFixture f;
  f.share.shareDrawingTapped();
  f.host.queue.advance(0.1);
  f.share.shareDrawingTapped();
  EXPECT_EQ(f.countNamed("shareBubblesMenu"), 1u);
  EXPECT_EQ(f.countNamed("shareOverlay"), 1u);
  EXPECT_EQ(f.countNamed("shareCloseButton"), 1u);
  // The host is asked to hide its border on each tap, so two taps give 2 even though one ring
  // exists.
  EXPECT_EQ(f.host.borderHidden, 2);
  // The close button and the ring stay in front of the overlay.
  const auto& subviews = f.host.view->subviews();
  EXPECT_EQ(subviews.back(), f.share.closeButton());
  EXPECT_EQ(subviews[subviews.size() - 2], f.share.menu());
}

// Editor screens get an overlay and a close button that starts at 3 × 3 points; gallery screens
// get no overlay and a 1 × 1 start.
TEST(ShareRing, CloseButtonGrowsFromTheCentreAndShrinksAwayWithTheOverlay) {
  struct Case {
    ExportScreenKind kind;
    double startSide;
    bool overlay;
  };
  for (const Case& c : {Case{ExportScreenKind::Editor, 3, true}, Case{ExportScreenKind::Gallery, 1, false}}) {
    ShareFixture f(c.kind);
    f.share.shareDrawingTapped();
    const auto& button = f.share.closeButton();
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->isHidden());
    const double now = f.host.queue.now();
    // Right after opening, the animated values read through presentation(now) still hold the
    // starting size and the host centre.
    EXPECT_EQ(button->presentation(now).bounds.size, Size(c.startSide, c.startSide));
    EXPECT_EQ(button->presentation(now).center, f.host.centre);
    // The overlay starts fully transparent over the whole host view and reaches 0.8 alpha once 0.2
    // s have passed.
    ASSERT_EQ(f.share.overlay() != nullptr, c.overlay);
    if (c.overlay) {
      EXPECT_EQ(f.share.overlay()->presentation(now).alpha, 0);
      EXPECT_EQ(f.share.overlay()->frame(), f.host.view->bounds());
    }
    f.host.queue.advance(0.2);
    // The 44-point button is centred by subtracting 22 from each coordinate: a centre of (100,
    // 200) gives the frame (78, 178, 44, 44).
    EXPECT_EQ(button->frame(), Rect::make(f.host.centre.x - 22, f.host.centre.y - 22, 44, 44));
    if (c.overlay) {
      EXPECT_DOUBLE_EQ(f.share.overlay()->alpha(), 0.8);
    }

    // Captured from here, so only the close's output is checked, not the opening's.
    LogCapture log;
    f.share.closeShareBubble();
    // The menu reports not showing at once, before the closing animation has run out.
    EXPECT_FALSE(f.share.isShareMenuShowing());
    f.host.queue.advance(1);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"All Bubbles hidden"});
    EXPECT_TRUE(button->isHidden());
    // The button is hidden and shrunk back to 1 × 1 rather than removed, while the ring and
    // overlay are taken out of the view tree.
    EXPECT_EQ(button->frame().size, Size(1, 1));
    EXPECT_EQ(f.countNamed("shareBubblesMenu"), 0u);
    EXPECT_EQ(f.countNamed("shareOverlay"), 0u);
    EXPECT_EQ(f.share.overlay(), nullptr);
    EXPECT_FALSE(f.share.shareRingState().showing);
  }
}

TEST(ShareRing, ARingOpenedWhileTheLastOneTidiesUpKeepsItsOverlayAndCloseButton) {
  // Whichever closing phase is still running when the ring reopens, its completion must not remove
  // or hide what the new ring set up.
  for (double reopenAfter : {0.1, 0.5, 0.55}) {  // bubbles going back; overlay fading; button shrinking
    ShareFixture f;
    f.share.shareDrawingTapped();
    f.host.queue.advance(1);
    f.share.closeShareBubble();
    f.host.queue.advance(reopenAfter);
    f.share.shareDrawingTapped();
    f.host.queue.advance(1);
    EXPECT_TRUE(f.share.isShareMenuShowing()) << reopenAfter;
    ASSERT_TRUE(f.share.overlay()) << reopenAfter;
    // The overlay the share object holds must be the one still attached to the host view, not a
    // detached leftover.
    EXPECT_EQ(f.share.overlay()->superview(), f.host.view) << reopenAfter;
    EXPECT_EQ(f.countNamed("shareOverlay"), 1u) << reopenAfter;
    EXPECT_FALSE(f.share.closeButton()->isHidden()) << reopenAfter;
    EXPECT_EQ(f.share.closeButton()->frame().size, Size(44, 44)) << reopenAfter;
  }
}

// Unknown identifiers, including neighbours of known ones such as 2, 12, 201 and 208, must log
// nothing and call nothing, not even prepareShareChoice.
TEST(ShareRing, EachBubbleRunsItsTargetAfterItsLogLine) {
  struct Case {
    int identifier;
    const char* logLine;
    const char* exportCall;  // the export tool it runs, or null
  };
  const Case cases[] = {
      {0, "Facebook", nullptr},
      {1, "Twitter", nullptr},
      {11, "Instagram", nullptr},
      {202, "jpeg Export", "shareJPGDrawingTapped"},
      {203, "png Export", "pngShareDrawingTapped"},
      {204, "pdf Export", "PdfSave"},
      {205, "Custom Export", "customSizeAction"},
      {206, "Save Doc", "saveToPhotoAlbum"},
      {207, "Fullscreen", nullptr},
  };
  for (const Case& c : cases) {
    ShareFixture f;
    LogCapture log;
    f.share.shareMenuTappedBubbleWithType(c.identifier);
    EXPECT_EQ(log.lines(), std::vector<std::string>{c.logLine}) << c.identifier;
    // Every known identifier starts with prepareShareChoice, whether or not an export tool follows
    // it; only 207 creates the fullscreen view.
    std::vector<std::string> expected{"prepareShareChoice"};
    if (c.exportCall) expected.push_back(c.exportCall);
    EXPECT_EQ(f.exports.calls, expected) << c.identifier;
    EXPECT_EQ(f.share.fullscreenView() != nullptr, c.identifier == 207);
  }
  for (int unknown : {2, 12, 201, 208, -1}) {
    ShareFixture f;
    LogCapture log;
    f.share.shareMenuTappedBubbleWithType(unknown);
    EXPECT_TRUE(log.lines().empty()) << unknown;
    EXPECT_TRUE(f.exports.calls.empty()) << unknown;
  }
}

TEST(ShareRing, TheAlbumSaveGetsTheScreensPicture) {
  ShareFixture f;
  f.share.shareMenuTappedBubbleWithType(206);
  // Equal cache keys tie the picture the album save received to the host's source picture.
  EXPECT_EQ(f.exports.saved.cacheKey(), f.host.source.cacheKey());
}

// The web targets save the picture into the album directory first and request their URL on a later
// queue turn; the tweet text differs between editor and gallery screens.
TEST(ShareRing, WebTargetsOpenAfterThePictureIsInTheAlbum) {
  struct Case {
    ExportScreenKind kind;
    int identifier;
    std::string url;
  };
  const Case cases[] = {
      {ExportScreenKind::Editor, 0, "https://www.facebook.com/"},
      {ExportScreenKind::Editor, 1, "https://twitter.com/intent/tweet?text=Check%20out%20my%20creation%21%20%3A%29"},
      {ExportScreenKind::Gallery, 1,
       "https://twitter.com/intent/tweet?text=Check%20out%20my%20new%20creation%21%20%3A%29"},
  };
  for (const Case& c : cases) {
    ShareFixture f(c.kind);
    // The album directory may not exist before the first save, so a missing directory counts as
    // zero files.
    const auto before = std::filesystem::exists(Paths::photoAlbum())
                            ? std::distance(std::filesystem::directory_iterator(Paths::photoAlbum()), {})
                            : 0;
    f.share.shareMenuTappedBubbleWithType(c.identifier);
    EXPECT_TRUE(f.host.recording.urls.requested().empty());  // not before the album has it
    // advance(0) runs the queued work without moving the clock.
    f.host.queue.advance(0);
    // One more file than before shows the save happened by the time the URL was requested.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Paths::photoAlbum()), {}), before + 1);
    EXPECT_EQ(f.host.recording.urls.requested(), std::vector<std::string>{c.url});
  }
}

// The hand-off is held back 0.1 s: nothing is requested at 0.09 s, and exactly one URL once the
// last 0.01 s passes.
TEST(ShareRing, InstagramGetsTheAlbumFileATenthOfASecondLater) {
  ShareFixture f;
  f.share.shareMenuTappedBubbleWithType(11);
  f.host.queue.advance(0.09);
  EXPECT_TRUE(f.host.recording.urls.requested().empty());
  f.host.queue.advance(0.01);
  ASSERT_EQ(f.host.recording.urls.requested().size(), 1u);
  const std::string& url = f.host.recording.urls.requested()[0];
  // rfind with a start position of 0 is a starts-with test.
  EXPECT_EQ(url.rfind("instagram://library?AssetPath=file%3A%2F%2F", 0), 0u) << url;
  EXPECT_NE(url.find("Quorlith%2520"), std::string::npos) << url;  // the album file, encoded twice
  EXPECT_TRUE(url.ends_with("&InstagramCaption=%EF%BC%83Lumavex")) << url;
}

// Destroying ShareTargets with a hand-off pending and the ring still closing must take its views
// off the host at once and leave no queued work that could still open a URL.
TEST(ShareRing, LaterWorkIsDroppedWithTheScreen) {
  testing::FakeExportHost host(ExportScreenKind::Editor, "iphone6");
  testing::FakeExportTools exports;
  auto share = std::make_unique<ShareTargets>(host, exports);
  share->shareDrawingTapped();
  share->shareMenuTappedBubbleWithType(11);
  share->closeShareBubble();
  share.reset();  // the screen goes before the hand-off and before the ring has gone
  EXPECT_TRUE(host.view->subviews().empty());
  host.queue.advance(1);
  EXPECT_TRUE(host.recording.urls.requested().empty());
}

// Three rounds on one fixture: a bubble's resting centre runs that bubble and closes the ring, a
// tap far from every bubble only closes it, and a tap on the close button at the centre closes it
// too; the call count staying at 2 shows the last two run no target.
TEST(ShareRing, FingersTapABubbleOrTheRingsOutsideOrTheCloseButton) {
  ShareFixture f;
  f.share.shareDrawingTapped();
  // A second lets the opening animation finish, so the bubbles sit at their resting centres.
  f.host.queue.advance(1);
  const auto& menu = f.share.menu();
  ASSERT_TRUE(menu);
  f.fingers.tap(menu->restingCentre(4));  // the PNG bubble
  EXPECT_EQ(f.exports.calls, (std::vector<std::string>{"prepareShareChoice", "pngShareDrawingTapped"}));
  EXPECT_FALSE(f.share.isShareMenuShowing());
  f.host.queue.advance(1);
  EXPECT_EQ(f.countNamed("shareBubblesMenu"), 0u);

  f.share.shareDrawingTapped();
  f.host.queue.advance(1);
  f.fingers.tap({10, 10});  // far from every bubble
  EXPECT_FALSE(f.share.isShareMenuShowing());
  f.host.queue.advance(1);
  EXPECT_EQ(f.exports.calls.size(), 2u);

  f.share.shareDrawingTapped();
  f.host.queue.advance(1);
  f.fingers.tap(f.host.centre);  // the close button
  EXPECT_FALSE(f.share.isShareMenuShowing());
  EXPECT_EQ(f.exports.calls.size(), 2u);
}

// The preview fills the host bounds, white and clipped, as the topmost subview; a tap at any of
// the three points after 0.4 s must detach it and strip its gesture recognizers.
TEST(ShareRing, ATapAnywhereClosesTheFullScreenPreview) {
  for (Point at : {Point{5, 5}, Point{187, 333}, Point{370, 660}}) {
    ShareFixture f;
    f.share.shareMenuTappedBubbleWithType(207);
    auto preview = f.share.fullscreenView();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->frame(), f.host.view->bounds());
    EXPECT_EQ(preview->backgroundColor(), Color::white(1));
    EXPECT_TRUE(preview->clipsToBounds());
    EXPECT_EQ(preview->contentMode(), ContentMode::ScaleToFill);
    EXPECT_EQ(f.host.view->subviews().back(), preview);
    f.host.queue.advance(0.4);
    f.fingers.tap(at);
    EXPECT_EQ(f.share.fullscreenView(), nullptr);
    EXPECT_EQ(preview->superview(), nullptr);
    EXPECT_TRUE(preview->gestureRecognizers().empty());
  }
}

// With mail unavailable, the action logs Email first, hides the border once and shows a plain
// alert with a single OK button; the empty history shows no composer was ever opened.
TEST(ShareMail, WithoutMailTheUserIsToldAndNoComposerOpens) {
  ShareFixture f;
  f.host.recording.mail.setCanSendMail(false);
  LogCapture log;
  f.share.saveMenuActionEmail();
  ASSERT_FALSE(log.lines().empty());
  EXPECT_EQ(log.lines().front(), "Email");
  EXPECT_EQ(f.host.borderHidden, 1);
  const Alert* alert = f.host.recording.alerts.visible();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->kind, AlertKind::Plain);
  EXPECT_EQ(alert->title, "Oops");
  EXPECT_EQ(alert->message,
            "You can't send an email right now. Make sure your device has an Internet connection and you "
            "have at least one email account setup.");
  EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"OK"});
  EXPECT_EQ(f.host.recording.mail.visible(), nullptr);
  EXPECT_TRUE(f.host.recording.mail.history().empty());
}

// The draft has no recipients, subject or body and exactly one PNG attachment, which must decode
// to 600 × 400 pixels; finishing it as cancelled dismisses the composer.
TEST(ShareMail, TheDesignGoesAsDrawingPngAndNothingElse) {
  ShareFixture f;
  f.share.saveMenuActionEmail();
  const MailDraft* draft = f.host.recording.mail.visible();
  ASSERT_TRUE(draft);
  EXPECT_TRUE(draft->recipients.empty());
  EXPECT_TRUE(draft->subject.empty());
  EXPECT_TRUE(draft->body.empty());
  ASSERT_EQ(draft->attachments.size(), 1u);
  const MailAttachment& file = draft->attachments[0];
  EXPECT_EQ(file.fileName, "Drawing.png");
  EXPECT_EQ(file.mimeType, "image/png");
  Result<Image> picture = Image::decode(file.data);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->pixelWidth(), 600);
  EXPECT_EQ(picture->pixelHeight(), 400);
  EXPECT_TRUE(f.host.recording.mail.finish(MailResult::Cancelled));
  EXPECT_EQ(f.host.recording.mail.visible(), nullptr);
}

TEST(ShareTargetsActions, ScriptsDriveTheRingByName) {
  ShareFixture f;
  // Finds the action whose name matches and forwards the string arguments; no match is an error.
  auto run = [&](const std::string& name, std::vector<std::string> args = {}) -> Result<void> {
    for (auto& action : f.share.actions()) {
      if (action.name == name) return action.run(args);
    }
    return Error{"no action " + name};
  };
  ASSERT_TRUE(run("shareDrawingTapped"));
  EXPECT_TRUE(f.share.isShareMenuShowing());
  ASSERT_TRUE(run("shareMenu:tappedBubbleWithType:", {"207"}));
  EXPECT_TRUE(f.share.shareRingState().fullscreen);
  ASSERT_TRUE(run("closeFullscreen:"));
  EXPECT_FALSE(f.share.shareRingState().fullscreen);
  // The bubble argument must parse as a whole number: "207" runs, while "pdf" or no argument at
  // all fails.
  EXPECT_FALSE(run("shareMenu:tappedBubbleWithType:", {"pdf"}));
  EXPECT_FALSE(run("shareMenu:tappedBubbleWithType:", {}));
  ASSERT_TRUE(run("closeShareBubble"));
  EXPECT_FALSE(f.share.isShareMenuShowing());
  f.host.recording.mail.setCanSendMail(false);
  ASSERT_TRUE(run("saveMenuActionEmail"));
  // The mail action still succeeds when mail is unavailable; its outcome shows as the alert.
  EXPECT_EQ(f.host.recording.alerts.visible()->title, "Oops");
}

}  // namespace
}  // namespace quorlith
