/*
 * Builds and drives one screen's share ring. shareDrawingTapped replaces any earlier ring, adds
 * the editor's overlay and grows a close button. As the menu's delegate, this class routes each
 * tapped identifier through one table to a social hand-off, an ExportTools export or the
 * full-screen preview. When the ring reports it has hidden, the overlay fades out and the close
 * button shrinks. Work that runs later checks the shared alive_ flag, and closeButtonTurn_ lets a
 * newer ring keep its button visible. actions() exposes the same entry points to scripts, and
 * shareRingState() reports the open ring.
 */
#include "export/share_targets.h"

#include <charconv>

#include "export/share_artwork.h"
#include "export/share_tool.h"
#include "platform/gestures/tap_gesture_recognizer.h"
#include "platform/log/log.h"

namespace quorlith {
namespace {

// The custom bubbles after the built-ins, in ring order.
struct CustomBubble {
  const char* icon;
  int identifier;
};
// The array order is the ring order, since addCustomBubble is called over it front to back. Each
// identifier must match an entry of the table in shareMenuTappedBubbleWithType, or its tap does
// nothing.
constexpr CustomBubble kCustomBubbles[] = {
    {"jpegExport", 202}, {"pngExport", 203},  {"pdfExport", 204},
    {"customExport", 205}, {"iconExport", 206}, {"iconFullscreen", 207},
};

// The square of the given side centred on the point; squareOn({100, 200}, 44) gives origin (78,
// 178) and size 44 by 44.
Rect squareOn(Point centre, double side) {
  return Rect::make(centre.x - side / 2, centre.y - side / 2, side, side);
}

Result<int> parseIdentifier(const std::vector<std::string>& args) {
  if (args.size() != 1) return Error{"expects one bubble identifier"};
  int value = 0;
  const std::string& text = args[0];
  // from_chars skips no whitespace and takes no leading plus, and the end check rejects trailing
  // text. "204" gives 204, while " 204", "+204", "204x", "" and values beyond int all give an
  // error.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return Error{"not a bubble identifier: " + text};
  return value;
}

}  // namespace

std::unique_ptr<ShareTools> makeShareTargets(ExportHost& host, ExportTools& exports) {
  return std::make_unique<ShareTargets>(host, exports);
}

// Small screens get the smallest ring whatever the kind, and the editor gets 150 only at a height
// of exactly 667. Traced: (Editor, 568) gives 145, (Editor, 667) gives 150, (any other kind, 667)
// gives 170, (Editor, 736) gives 170.
double shareRingRadius(ExportScreenKind kind, double screenHeight) {
  if (screenHeight <= 568) return 145;
  if (kind == ExportScreenKind::Editor && screenHeight == 667) return 150;
  return 170;
}

ShareTargets::ShareTargets(ExportHost& host, ExportTools& exports) : host_(host), exports_(exports) {}

// The flag is cleared first, so work already queued through whileAlive finds it false. Completions
// holding only a weak_ptr find it expired once the member itself is destroyed.
ShareTargets::~ShareTargets() {
  *alive_ = false;
  if (menu_) {
    // The menu view may still be held elsewhere after this object goes, so it must stop calling
    // back here.
    menu_->setDelegate(nullptr);
    menu_->removeFromSuperview();
  }
  if (overlay_) overlay_->removeFromSuperview();
  if (closeButton_) closeButton_->removeFromSuperview();
  closeFullscreen();
}

// The weak_ptr lets the queued closure outlive this object without keeping the flag alive. The
// work runs only if the flag still exists and is still true.
std::function<void()> ShareTargets::whileAlive(std::function<void()> work) {
  return [alive = std::weak_ptr<bool>(alive_), work = std::move(work)] {
    if (auto token = alive.lock(); token && *token) work();
  };
}

// --- Opening and closing the ring ---

void ShareTargets::shareDrawingTapped() {
  // Only the editor hides its resize border and dims the screen behind the ring.
  const bool editor = host_.exportScreenKind() == ExportScreenKind::Editor;
  if (editor) {
    host_.hideResizeBorder();
    addOverlay();
  }
  // The old ring is detached before the new one is made, so its later hide callback cannot reach
  // this delegate or touch the new ring's views.
  dropMenu();
  const Point centre = host_.shareMenuCentre();
  menu_ = ShareBubblesMenu::make(host_.mainQueue(), centre,
                                 shareRingRadius(host_.exportScreenKind(), host_.screen().bounds.height),
                                 kBubbleRadius, host_.screen().scale);
  menu_->setDelegate(this);
  for (int builtIn : {ShareBubblesMenu::kFacebook, ShareBubblesMenu::kTwitter, ShareBubblesMenu::kInstagram})
    menu_->showBuiltIn(builtIn);
  for (const CustomBubble& bubble : kCustomBubbles)
    menu_->addCustomBubble(bubble.icon, customBubbleColor(), bubble.identifier);
  // show() comes after every showBuiltIn and addCustomBubble call, because the menu takes no
  // bubbles once shown. growCloseButton runs after it, so the button is added above the menu view.
  menu_->show(*host_.hostView());
  growCloseButton(centre);
}

void ShareTargets::addOverlay() {
  // A ring opened over a ring still on screen takes the old overlay's place rather than piling up.
  if (overlay_) overlay_->removeFromSuperview();
  const auto& view = host_.hostView();
  // The overlay covers the host's bounds and starts transparent; growCloseButton fades it in.
  overlay_ = std::make_shared<View>(view->bounds());
  overlay_->setName("shareOverlay");
  overlay_->setBackgroundColor(Color::white(1.0 / 3.0));  // dark grey
  overlay_->setAlpha(0);
  view->addSubview(overlay_);
}

void ShareTargets::dropMenu() {
  if (!menu_) return;
  menu_->setDelegate(nullptr);
  menu_->removeFromSuperview();
  menu_.reset();
}

void ShareTargets::growCloseButton(Point centre) {
  const auto& view = host_.hostView();
  // The button is made once and reused by every later ring; each opening changes only its frame,
  // its visibility and the overlay.
  if (!closeButton_) {
    closeButton_ = std::make_shared<Button>(squareOn(centre, kCloseButtonSide));
    closeButton_->setName("shareCloseButton");
    closeButton_->setBackgroundColor(Color::white(0.15, 0.85));
    closeButton_->setCornerRadius(kCloseButtonSide / 2);
    closeButton_->setImageName("closeShare");
    closeButton_->setImage(shareIcon("closeShare", kCloseButtonSide * 0.6, host_.screen().scale));
    closeButton_->setAction("closeShareBubble", [this] { closeShareBubble(); });
  }
  const bool editor = host_.exportScreenKind() == ExportScreenKind::Editor;
  // The button starts as a tiny square on the centre (3 points in the editor, 1 elsewhere) and
  // grows to 44 over 0.2 s.
  closeButton_->setFrame(squareOn(centre, editor ? 3 : 1));
  view->addSubview(closeButton_);  // in front of the ring
  closeButton_->setHidden(false);
  // The turn is bumped on every opening, so an older ring's shrink completion sees a different
  // turn and leaves this button visible.
  ++closeButtonTurn_;
  closeButton_->animate(host_.mainQueue(), {kGrowDuration, 0}, [&] {
    closeButton_->setFrame(squareOn(centre, kCloseButtonSide));
  });
  // The dark overlay fades in to 0.8 alongside the button; with no overlay, only the button grows.
  if (overlay_) overlay_->animate(host_.mainQueue(), {kGrowDuration, 0}, [&] { overlay_->setAlpha(kOverlayAlpha); });
}

void ShareTargets::closeShareBubble() {
  // This only starts the menu's closing; the overlay and button go when the menu reports
  // shareMenuDidHide.
  if (menu_) menu_->hide();
}

bool ShareTargets::isShareMenuShowing() const { return menu_ && menu_->isShowing(); }

void ShareTargets::shareMenuTappedBubble(ShareBubblesMenu& menu, int identifier) {
  // Taps from a ring that has since been replaced are ignored.
  if (&menu == menu_.get()) shareMenuTappedBubbleWithType(identifier);
}

void ShareTargets::shareMenuDidHide(ShareBubblesMenu& menu) {
  if (&menu != menu_.get()) return;  // a ring that was replaced leaves the new one's views alone
  diagnostic("All Bubbles hidden");
  const Point centre = menu.menuCentre();
  // menu_ is cleared at once, so isShareMenuShowing turns false and a new ring can open during the
  // fade.
  menu_.reset();
  if (auto overlay = overlay_) {
    overlay->animate(host_.mainQueue(), {kOverlayFadeOut, 0}, [&] { overlay->setAlpha(0); },
                     [this, overlay, alive = std::weak_ptr<bool>(alive_)](Finished) {
                       if (alive.expired()) return;
                       overlay->removeFromSuperview();
                       if (overlay_ == overlay) overlay_.reset();
                     });
  }
  shrinkCloseButton(centre);
}

void ShareTargets::shrinkCloseButton(Point centre) {
  if (!closeButton_) return;
  // The turn is captured so it can be compared when the 0.1 s shrink ends. If growCloseButton ran
  // meanwhile, the turns differ and the button stays shown.
  const unsigned turn = closeButtonTurn_;
  closeButton_->animate(host_.mainQueue(), {kShrinkDuration, 0},
                        [&] { closeButton_->setFrame(squareOn(centre, 1)); },
                        [this, turn, alive = std::weak_ptr<bool>(alive_)](Finished) {
                          if (alive.expired() || turn != closeButtonTurn_) return;
                          closeButton_->setHidden(true);
                        });
}

// --- The bubbles' targets ---

void ShareTargets::shareMenuTappedBubbleWithType(int identifier) {
  using Target = void (*)(ShareTargets&, const Image&);
  struct Entry {
    int identifier;
    const char* logLine;
    Target run;
  };
  static const Entry kTable[] = {
      {0, "Facebook", [](ShareTargets& s, const Image& p) { s.shareToFacebook(p); }},
      {1, "Twitter", [](ShareTargets& s, const Image& p) { s.shareToTwitter(p); }},
      {11, "Instagram", [](ShareTargets& s, const Image& p) { s.shareToInstagram(p); }},
      {202, "jpeg Export", [](ShareTargets& s, const Image&) { s.exports_.shareJPGDrawingTapped(); }},
      {203, "png Export", [](ShareTargets& s, const Image&) { s.exports_.pngShareDrawingTapped(); }},
      {204, "pdf Export", [](ShareTargets& s, const Image&) { s.exports_.PdfSave(); }},
      {205, "Custom Export", [](ShareTargets& s, const Image&) { s.exports_.customSizeAction(); }},
      {206, "Save Doc", [](ShareTargets& s, const Image& p) { s.exports_.saveToPhotoAlbum(p); }},
      {207, "Fullscreen", [](ShareTargets& s, const Image& p) { s.showFullscreen(p); }},
  };
  const Entry* entry = nullptr;
  // The scan finds the entry with the identifier. An unknown identifier returns before the picture
  // is fetched, so nothing is prepared or logged.
  for (const Entry& e : kTable) {
    if (e.identifier == identifier) entry = &e;
  }
  if (!entry) return;
  Result<Image> source = host_.exportSourceImage();
  // A missing picture stops here, before prepareShareChoice, so that call is only made for a tap
  // that will run its target.
  if (!source) {
    diagnostic("nothing to share: " + source.error().message);
    return;
  }
  exports_.prepareShareChoice();  // the gallery takes its project's size in points here
  diagnostic(entry->logLine);
  entry->run(*this, *source);
}

void ShareTargets::openAfterAlbum(const Image& picture, std::string url) {
  Presenters presenters = host_.presenters();
  UrlOpener& urls = presenters.urls;
  // The url is opened in the completion whether the write succeeded or failed; a failure is only
  // logged.
  presenters.album.write(picture, [&urls, url = std::move(url)](Result<std::filesystem::path> saved) {
    if (!saved) diagnostic("the picture did not reach the album: " + saved.error().message);
    urls.open(url);
  });
}

void ShareTargets::shareToFacebook(const Image& picture) {
  // The web page takes no picture: the user attaches the one just put into the album.
  openAfterAlbum(picture, kFacebookPage);
}

void ShareTargets::shareToTwitter(const Image& picture) {
  const bool editor = host_.exportScreenKind() == ExportScreenKind::Editor;
  const char* text = editor ? "Check out my creation! :)" : "Check out my new creation! :)";
  // urlEncoded percent-encodes spaces and punctuation: "Check out" becomes "Check%20out", "!"
  // becomes "%21", ":" becomes "%3A" and ")" becomes "%29".
  openAfterAlbum(picture, kTwitterIntent + urlEncoded(text));
}

void ShareTargets::shareToInstagram(const Image& picture) {
  // The album file's URL goes along when the write has finished by the time the link is made;
  // the hand-off does not wait for it, and without it the link's AssetPath is empty.
  auto saved = std::make_shared<std::string>();
  host_.presenters().album.write(picture, [saved](Result<std::filesystem::path> path) {
    if (path) *saved = fileUrl(*path);
  });
  // *saved is read after 0.1 s whatever state the album write is in. whileAlive drops the hand-off
  // if this object is gone by then.
  host_.mainQueue().runAfter(kInstagramDelay, whileAlive([this, picture, saved] {
    SharePhoto photo;
    photo.image = picture;
    photo.imageAssetLibraryURL = *saved;
    ShareTool::sharePhoto(photo, host_.presenters().urls, SharePlatform::Instagram);
  }));
}

void ShareTargets::showFullscreen(const Image& picture) {
  // Any earlier preview is removed first, so at most one sits on the host view.
  closeFullscreen();
  const auto& view = host_.hostView();
  fullscreen_ = std::make_shared<ImageView>(view->bounds());
  fullscreen_->setName("shareFullscreen");
  fullscreen_->setBackgroundColor(Color::white(1));
  fullscreen_->setClipsToBounds(true);
  fullscreen_->setUserInteractionEnabled(true);
  fullscreen_->setContentMode(ContentMode::ScaleToFill);
  fullscreen_->setImage(picture);
  // The preview starts transparent and fades in over 0.4 s; a recognised tap on it removes it.
  fullscreen_->setAlpha(0);
  fullscreenTap_ = std::make_shared<TapGestureRecognizer>(
      [this](GestureRecognizer& g) { if (g.state() == GestureState::Recognized) closeFullscreen(); });
  fullscreenTap_->setName("closeFullscreen:");
  fullscreen_->addGestureRecognizer(fullscreenTap_);
  view->addSubview(fullscreen_);
  fullscreen_->animate(host_.mainQueue(), {kFullscreenDuration, 0}, [&] { fullscreen_->setAlpha(1); });
}

void ShareTargets::closeFullscreen() {
  if (!fullscreen_) return;
  // The members are emptied before the view is removed, so a second call, such as from the tap
  // recognizer or the destructor, finds fullscreen_ null and returns.
  auto view = std::move(fullscreen_);
  auto tap = std::move(fullscreenTap_);
  if (tap) view->removeGestureRecognizer(*tap);
  view->removeFromSuperview();
}

// --- Mail ---

void ShareTargets::saveMenuActionEmail() {
  diagnostic("Email");
  // The border is hidden even when the mail turns out not to be sent.
  host_.hideResizeBorder();
  Result<Image> picture = host_.exportSourceImage();
  if (!picture) {
    diagnostic("nothing to mail: " + picture.error().message);
    return;
  }
  Presenters presenters = host_.presenters();
  // This is checked before encoding, so a device without mail shows the alert without making the
  // PNG.
  if (!presenters.mail.canSendMail()) {
    presenters.alerts.present(Alert::plain("Oops", kMailRefusal, {{"OK"}}));
    return;
  }
  Result<std::vector<uint8_t>> png = picture->encode(ImageFormat::Png);
  if (!png) {
    diagnostic("cannot mail the picture: " + png.error().message);
    return;
  }
  MailDraft draft;
  draft.attachments.push_back({std::move(*png), "image/png", "Drawing.png"});
  draft.completion = [](MailResult, const std::string&) {};  // the composer closes itself
  presenters.mail.present(std::move(draft));
}

// --- Scripts and dumps ---

std::vector<ExportToolAction> ShareTargets::actions() {
  // Adapts a no-argument entry point into a script action that ignores its arguments and always
  // succeeds.
  auto plain = [](std::function<void()> work) {
    return [work = std::move(work)](const std::vector<std::string>&) -> Result<void> {
      work();
      return {};
    };
  };
  return {
      {"shareDrawingTapped", "", plain([this] { shareDrawingTapped(); })},
      {"closeShareBubble", "", plain([this] { closeShareBubble(); })},
      {"shareMenu:tappedBubbleWithType:", "IDENTIFIER",
       [this](const std::vector<std::string>& args) -> Result<void> {
         // Only this action takes an argument. A bad one comes back as the action's error without
         // touching the ring.
         Result<int> identifier = parseIdentifier(args);
         if (!identifier) return identifier.error();
         shareMenuTappedBubbleWithType(*identifier);
         return {};
       }},
      {"closeFullscreen:", "", plain([this] { closeFullscreen(); })},
      {"saveMenuActionEmail", "", plain([this] { saveMenuActionEmail(); })},
  };
}

ShareRingState ShareTargets::shareRingState() const {
  ShareRingState state;
  // The full-screen flag is reported even with no ring. The ring fields stay default unless the
  // menu is in its Showing phase, so a ring still drawing its bubbles back reports as not showing.
  state.fullscreen = fullscreen_ != nullptr;
  if (!menu_ || !menu_->isShowing()) return state;
  state.showing = true;
  state.centre = menu_->menuCentre();
  state.ringRadius = menu_->ringRadius();
  state.bubbleRadius = menu_->bubbleRadius();
  for (const ShareBubble& bubble : menu_->bubbles()) state.bubbles.push_back(bubble.identifier);
  return state;
}

}  // namespace quorlith
