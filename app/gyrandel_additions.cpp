// The gallery's additions to the carousel: delete and share by swiping, the one-time swipe hint,
// the feedback and apps buttons, the background picture.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/carousel_guard.h"
#include "app/gyrandel.h"
#include "core/device_check.h"
#include "platform/log/log.h"
#include "platform/paths/paths.h"

namespace quorlith {

namespace {

// Seconds the two corner buttons take to slide in from the sides in didMoveToWindow.
constexpr double kButtonSlideDuration = 0.6;
constexpr double kButtonMargin = 12;
constexpr double kButtonTop = 28;
constexpr double kTallPhoneDrop = 35;  // below the taller status bar
constexpr Size kCornerButtonSize{104, 36};

// Hint choreography, in seconds after the overlay has slid in.
constexpr double kOverlaySlideIn = 0.9;
// Seconds the overlay takes to slide back out to the left at the end of the hint.
constexpr double kOverlaySlideOut = 0.6;
constexpr double kHandStroke = 140;  // points the hand travels for one swipe

// Builds one pill-shaped corner button with a white bold title on 35 % black. The radius is half
// the height (18), so the ends are fully round. The frame starts at the origin and callers place
// it.
std::shared_ptr<Button> cornerButton(const std::string& title) {
  auto button = std::make_shared<Button>(Rect{{0, 0}, kCornerButtonSize});
  button->setTitle(title);
  button->setTitleColor(Color::white(1));
  button->setTitleFont(Font{"Helvetica-Bold", 15});
  button->setBackgroundColor(Color::fromRGB(0x000000).withAlpha(0.35));
  button->setCornerRadius(kCornerButtonSize.height / 2);
  return button;
}

}  // namespace

// A name without an extension gets ".png" ("deleteButton" becomes deleteButton.png, while
// "Background.jpg" stays as it is). A missing file returns nullopt silently. A file that exists
// but fails to decode is logged and also returns nullopt, so callers simply leave their image
// unset.
std::optional<Image> Gyrandel::resourcePicture(std::string_view name) const {
  std::filesystem::path file = Paths::resources() / std::string(name);
  if (!file.has_extension()) file += ".png";
  // The error_code overload keeps is_regular_file from throwing on an unreadable path; such a path
  // just counts as no file.
  std::error_code missing;
  if (!std::filesystem::is_regular_file(file, missing)) return std::nullopt;  // drawn as nothing
  auto picture = Image::decodeFile(file);
  if (!picture) {
    diagnostic("Gyrandel: cannot read " + file.string() + ": " + picture.error().message);
    return std::nullopt;
  }
  return *picture;
}

// --- Buttons and background ---

void Gyrandel::setUpButtons() {
  appsButton = cornerButton("More Apps");
  appsButton->setName("appsButton");
  // Every callback in this file that captures this goes through whileAlive with the shared alive_
  // flag, as this button action does.
  appsButton->setAction("seeMoreApps", whileAlive(alive_, [this] { seeMoreApps(); }));
  feedbackButton = cornerButton("Feedback");
  feedbackButton->setName("feedbackButton");
  feedbackButton->setAction("feedbackAction", whileAlive(alive_, [this] { feedbackAction(); }));
  // The apps button is hidden unless the store page is an http(s) address. The feedback button
  // always shows, because its sheet still offers Credits.
  appsButton->setHidden(!links_.offersStorePage());
  view_->addSubview(appsButton);
  view_->addSubview(feedbackButton);
  // Off screen until the carousel is placed on screen.
  appsButton->setFrame(Rect{{-kCornerButtonSize.width, kButtonTop}, kCornerButtonSize});
  // The feedback button starts just past the right edge (x equals the view width), mirroring the
  // apps button at x = −104.
  feedbackButton->setFrame(Rect{{view_->bounds().size.width, kButtonTop}, kCornerButtonSize});
}

// The background is made only once and inserted at index 0, behind every other subview. Each call
// recomputes the button rests and slides both buttons in again from off screen.
void Gyrandel::didMoveToWindow() {
  const Size size = view_->bounds().size;
  if (!backgroundView) {
    backgroundView = std::make_shared<ImageView>(Rect{{0, 0}, screen_.bounds});
    backgroundView->setName("Background");
    backgroundView->setContentMode(ContentMode::ScaleAspectFill);
    if (auto picture = resourcePicture("Background.jpg")) backgroundView->setImage(*picture);
    view_->insertSubview(backgroundView, 0);
  }
  CurrentDeviceCheck device(screen_);
  // On a tall phone top = 28 + 35 = 63. On a tablet or a shorter phone it stays 28.
  double top = kButtonTop + (!device.isTablet() && device.isTall() ? kTallPhoneDrop : 0);
  Rect appsRest{{kButtonMargin, top}, kCornerButtonSize};
  // Flush against the right margin: on a 375-point-wide view, x = 375 − 12 − 104 = 259.
  Rect feedbackRest{{size.width - kButtonMargin - kCornerButtonSize.width, top}, kCornerButtonSize};
  appsButton->setFrame(Rect{{-kCornerButtonSize.width, top}, kCornerButtonSize});
  feedbackButton->setFrame(Rect{{size.width, top}, kCornerButtonSize});
  auto apps = appsButton;
  auto feedback = feedbackButton;
  // Both frames change in one block, so the buttons arrive together after 0.6 s. The block
  // captures the buttons themselves, not this.
  view_->animate(queue_, AnimationTiming{kButtonSlideDuration}, [=] {
    apps->setFrame(appsRest);
    feedback->setFrame(feedbackRest);
  });
}

// A null view is ignored. appsButton is dereferenced, so setUpButtons must already have run.
void Gyrandel::insertBehindAppsButton(std::shared_ptr<View> view) {
  if (!view) return;
  view_->insertSubviewBelow(std::move(view), *appsButton);
}

// --- Delete ---

Rect Gyrandel::deleteButtonRestFrame() const {
  // The button sits flush with the right edge, centred on the content line. For example, on a
  // phone with contentYPoint_ 300, the frame is 64×220 at y = 300 − 110 = 190.
  CurrentDeviceCheck device(screen_);
  Size size = device.isTablet() ? Size{84, 300} : Size{64, 220};
  return Rect{{view_->bounds().size.width - size.width, contentYPoint_ - size.height / 2}, size};
}

Rect Gyrandel::deleteButtonAwayFrame() const {
  Rect rest = deleteButtonRestFrame();
  // Shifts minX to width + 200. With width 375 and rest minX 311, the offset is 264, so the button
  // lies at x = 575, well off screen.
  return rest.offsetBy(view_->bounds().size.width + kDeleteButtonSlideDistance - rest.minX(), 0);
}

// The button is created once and left invisible. Later calls only re-derive its frame: the away
// frame while Hidden, otherwise the rest frame, so it follows changes to the bounds or to
// contentYPoint_.
void Gyrandel::setUpDeleteButton() {
  if (!deleteButton) {
    deleteButton = std::make_shared<Button>(deleteButtonRestFrame());
    deleteButton->setName("deleteButton");
    deleteButton->setImageName("deleteButton");
    if (auto picture = resourcePicture("deleteButton")) deleteButton->setImage(*picture);
    deleteButton->setContentMode(ContentMode::ScaleAspectFit);
    deleteButton->setAction("showDeletePopUp", whileAlive(alive_, [this] { showDeletePopUp(); }));
    deleteButton->setAlpha(0);
    view_->addSubview(deleteButton);
  }
  deleteButton->setFrame(deleteButtonState_ == DeleteButtonState::Hidden ? deleteButtonAwayFrame()
                                                                         : deleteButtonRestFrame());
}

void Gyrandel::carouselSwipewipeHandlerDelete(Point location) {
  // Swipes are ignored unless the button is Hidden, so a second swipe cannot restart a slide in
  // progress.
  if (deleteButtonState_ != DeleteButtonState::Hidden) return;
  int index = indexOfItemAtPoint(location);
  if (index < 0) return;
  // The swiped item is brought to the centre even when no button follows, as for tile 0.
  scrollToItemAtIndex(index, kSwipeScrollDuration);
  if (index == 0) return;  // the new-project tile stays
  // No delete button appears while at most one item view is loaded.
  if (visibleItemViews().size() <= 1) return;
  setUpDeleteButton();
  deleteButton->setFrame(deleteButtonAwayFrame());
  deleteButton->setAlpha(1);
  deleteButtonState_ = DeleteButtonState::SlidingIn;
  // Each slide takes a new move number. Its completion only changes state if no later slide has
  // begun, so an early slide-out is not overwritten by the slide-in finishing as Visible.
  int move = ++deleteButtonMoves_;
  auto button = deleteButton;
  Rect rest = deleteButtonRestFrame();
  button->animate(queue_, AnimationTiming{kDeleteButtonSlideDuration}, [button, rest] { button->setFrame(rest); },
                  whileAlive(alive_, [this, move](Finished) {
                    if (move == deleteButtonMoves_) deleteButtonState_ = DeleteButtonState::Visible;
                  }));
}

void Gyrandel::showDeletePopUp() {
  presenters_.alerts.present(Alert::warning(
      "Deleting Project", "Are you sure you want to delete your Project?",
      {AlertButton("Delete", whileAlive(alive_, [this] { deleteEmoji(); })), AlertButton("Cancel", ButtonStyle::Cancel)}));
}

void Gyrandel::deleteEmoji() {
  // Deletes the item at the centre when the warning is confirmed, not an index remembered from the
  // swipe.
  const int index = currentItemIndex();
  diagnostic("Delete " + std::to_string(index));
  // The new-project tile is never a project: nothing to delete there.
  if (index >= 1) removeDeletedItem(index);
  // The button slides out whether or not anything was deleted.
  if (deleteButtonState_ != DeleteButtonState::Hidden) {
    cancelingDelete = true;
    slideDeleteButtonOut();
  }
}

// Example: with 5 items, deleting index 3 should leave the data source reporting 4, and the tile
// is then removed with animation. A report of 5 (the removal failed) or 3 leads to a full reload
// instead.
void Gyrandel::removeDeletedItem(int index) {
  // The gallery drops the project from its list before the tile goes, so the tiles loaded to
  // fill the gap are made from the list as it is after the delete, never from the old one.
  const int before = numberOfItems_;
  if (delegate_) delegate_->carouselViewControllerDidDeleteDrawing(*this, index);
  if (numberOfItems_ != before) return;  // the delegate reloaded the carousel itself
  // Without a data source the count counts as unchanged, which leads to reloadData.
  const int after = dataSource_ ? dataSource_->numberOfItemsInCarousel(*this) : before;
  if (after == before - 1) {
    removeItemAtIndex(index, Animated::Yes);
  } else {
    // The project stayed (its removal failed) or the list changed otherwise: show it as it is.
    reloadData();
  }
}

void Gyrandel::hideDeleteButton() {
  // Only a button that is showing or arriving is sent away; a Hidden or already leaving button is
  // left alone.
  if (deleteButtonState_ != DeleteButtonState::Visible && deleteButtonState_ != DeleteButtonState::SlidingIn) return;
  cancelingDelete = true;
  slideDeleteButtonOut();
}

void Gyrandel::slideDeleteButtonOut() {
  deleteButtonState_ = DeleteButtonState::SlidingOut;
  int move = ++deleteButtonMoves_;
  auto button = deleteButton;
  Rect away = deleteButtonAwayFrame();
  button->animate(queue_, AnimationTiming{kDeleteButtonSlideDuration}, [button, away] { button->setFrame(away); },
                  whileAlive(alive_, [this, move](Finished) {
                    // Only the latest slide may finish. It makes the button invisible, marks it
                    // Hidden so the next swipe can show it again, and clears cancelingDelete,
                    // which stayed true for the whole slide.
                    if (move != deleteButtonMoves_) return;
                    deleteButton->setAlpha(0);
                    deleteButtonState_ = DeleteButtonState::Hidden;
                    cancelingDelete = false;
                  }));
}

// The location is in window coordinates, which is why it is converted from nullptr.
void Gyrandel::touchLanded(Point rootLocation) {
  if (deleteButtonState_ != DeleteButtonState::Visible && deleteButtonState_ != DeleteButtonState::SlidingIn) return;
  // A touch on the button itself is the user answering it.
  if (deleteButton->pointInside(deleteButton->convertPointFrom(rootLocation, nullptr))) return;
  hideDeleteButton();
}

// --- Share ---

void Gyrandel::carouselSwipewipeHandlerShare(Point location) {
  // Unlike delete, sharing does not wait for the delete button's state. It scrolls first, then
  // asks the delegate, skipping tile 0 and a lone loaded view.
  int index = indexOfItemAtPoint(location);
  if (index < 0) return;
  diagnostic(std::to_string(index));
  scrollToItemAtIndex(index, kSwipeScrollDuration);
  if (index != 0 && visibleItemViews().size() > 1) {
    diagnostic("Share");
    if (delegate_) delegate_->carouselSetUpShare(*this, index);
  }
}

// --- Swipe hint ---

void Gyrandel::checkSwipeInfo() {
  // The hint needs at least two items because it scrolls to item 1. The flag is saved before any
  // step runs, so the hint shows once even if it is ended early. A failed save is only logged.
  if (numberOfItems_ < 2 || defaults_.boolForKey(kShowSwipeInfoOnce)) return;
  defaults_.setBool(kShowSwipeInfoOnce, true);
  if (auto saved = defaults_.synchronize(); !saved) diagnostic("Gyrandel: " + saved.error().message);
  // Timeline: at 0.1 s the HUD is dismissed and a 0.6 s scroll to item 1 begins. At 0.5 s the
  // overlay starts while the scroll still runs.
  hintLater(0.1, [this] {
    presenters_.hud.dismiss();
    scrollToItemAtIndex(1, kSwipeScrollDuration);
    hintLater(0.4, [this] { showSwipeInfo(); });
  });
}

void Gyrandel::setHintLayer(View* layer) {
  // The layer is held weakly, so a layer that goes away falls back to the root view.
  hintLayer_ = layer ? std::weak_ptr<View>(layer->shared_from_this()) : std::weak_ptr<View>();
}

View& Gyrandel::hintLayer() const {
  if (auto given = hintLayer_.lock()) return *given;
  View* layer = view_.get();
  while (auto above = layer->superview()) layer = above.get();
  return *layer;
}

void Gyrandel::hintLater(double delay, std::function<void()> work) {
  // Spent timers are pruned so the list does not grow with every step.
  std::erase_if(hintSteps_, [](const Timer& t) { return !t.isValid(); });
  hintSteps_.push_back(queue_.scheduleTimer(delay, Repeat::No, whileAlive(alive_, std::move(work))));
}

bool Gyrandel::isSwipeInfoRunning() const {
  const bool stepsWaiting = std::ranges::any_of(hintSteps_, [](const Timer& t) { return t.isValid(); });
  return stepsWaiting || infoImageView || handView || handCaption;
}

void Gyrandel::endSwipeInfo() {
  // Steps are dropped before the views go, so no waiting step can run later and touch the hint
  // again.
  hintSteps_.clear();  // dropping a step's timer cancels it
  removeInfoView();
  removeHand();
}

void Gyrandel::showSwipeInfo() {
  // The overlay dims the whole window, the bar above the carousel included.
  View& layer = hintLayer();
  const Rect whole{{0, 0}, layer.bounds().size};
  // The overlay starts one full layer width to the left, then slides over the whole layer.
  infoImageView = std::make_shared<View>(whole.offsetBy(-whole.width(), 0));
  infoImageView->setName("infoImageView");
  infoImageView->setBackgroundColor(Color::fromRGB(0x2b2b2b).withAlpha(0.6));
  layer.addSubview(infoImageView);
  auto overlay = infoImageView;
  overlay->animate(queue_, AnimationTiming{kOverlaySlideIn}, [overlay, whole] { overlay->setFrame(whole); });
  // The hand appears once the overlay has fully slid in.
  hintLater(kOverlaySlideIn, [this] { shareHandAnimation(); });
}

void Gyrandel::shareHandAnimation() {
  View& layer = hintLayer();
  // The carousel's centre on its content line, in layer coordinates, so the hand lines up with the
  // middle item whichever layer is used.
  const Point centre = view_->convertPointTo({view_->bounds().size.width / 2, contentYPoint_}, &layer);
  handView = std::make_shared<ImageView>(Rect::make(0, 0, 72, 72));
  handView->setName("handIcon");
  handView->setContentMode(ContentMode::ScaleAspectFit);
  if (auto picture = resourcePicture("handIcon")) handView->setImage(*picture);
  // With a centre y of 400, the hand starts at 330 and the share stroke ends at 470. The caption
  // sits at 400 + 70 + 70 = 540.
  handView->setCenter({centre.x, centre.y - kHandStroke / 2});
  handView->setAlpha(0);
  handCaption = std::make_shared<Label>(Rect::make(0, 0, 200, 30));
  handCaption->setName("handCaption");
  handCaption->setText("SHARE");
  handCaption->setFont(Font{"Helvetica-Bold", 22});
  handCaption->setTextColor(Color::white(1));
  handCaption->setAlignment(LabelAlignment::Center);
  handCaption->setCenter({centre.x, centre.y + kHandStroke / 2 + 70});
  handCaption->setAlpha(0);
  layer.addSubview(handView);
  layer.addSubview(handCaption);
  auto hand = handView;
  auto caption = handCaption;
  // Hand and caption start transparent and fade in together over 0.3 s.
  layer.animate(queue_, AnimationTiming{0.3}, [hand, caption] {
    hand->setAlpha(1);
    caption->setAlpha(1);
  });

  // Share: press above the centre, stroke down, lift.
  hintLater(0.5, [this] { pressHand(true); });
  // Share stroke: the hand is pressed at 0.5 s, travels down from 0.7 to 1.3 s, and lifts at 1.3
  // s.
  hintLater(0.7, [this, centre] { moveHand({centre.x, centre.y + kHandStroke / 2}, 0.6); });
  hintLater(1.3, [this] { pressHand(false); });
  // Delete: move below the centre, press, stroke up, lift.
  hintLater(1.6, [this, centre] {
    // The caption switches to DELETE while the hand is at the stroke's lower end.
    handCaption->setText("DELETE");
    moveHand({centre.x, centre.y + kHandStroke / 2}, 0.3);
  });
  hintLater(2.1, [this] { pressHand(true); });
  // Delete stroke: the hand travels back up to the upper point from 2.3 to 2.9 s.
  hintLater(2.3, [this, centre] { moveHand({centre.x, centre.y - kHandStroke / 2}, 0.6); });
  hintLater(2.9, [this] { pressHand(false); });
  // The overlay leaves to the left; it goes one second later, the hand and caption after 1.2.
  hintLater(3.2, [this] {
    // If the overlay is already gone, the closing steps are skipped.
    if (!infoImageView) return;
    auto overlay = infoImageView;
    auto hand = handView;
    auto caption = handCaption;
    // One width further left, back off screen.
    Rect away = overlay->frame().offsetBy(-overlay->frame().width(), 0);
    // Animated from the layer they lie in, so the screen shows them sliding and fading.
    hintLayer().animate(queue_, AnimationTiming{kOverlaySlideOut}, [overlay, hand, caption, away] {
      overlay->setFrame(away);
      if (hand) hand->setAlpha(0);
      if (caption) caption->setAlpha(0);
    });
    // Counted from 3.2 s, the overlay is removed at 4.2 s and the hand and caption at 4.4 s, after
    // the 0.6 s slide-out has ended.
    hintLater(1.0, [this] { removeInfoView(); });
    hintLater(1.2, [this] { removeHand(); });
  });
}

void Gyrandel::moveHand(Point to, double duration) {
  // Moves and presses do nothing once the hand has been removed.
  if (!handView) return;
  auto hand = handView;
  hand->animate(queue_, AnimationTiming{duration}, [hand, to] { hand->setCenter(to); });
}

void Gyrandel::pressHand(bool pressed) {
  if (!handView) return;
  // The name follows the pressed state even when the picture is missing.
  handView->setName(pressed ? "handIconTouch" : "handIcon");
  if (auto picture = resourcePicture(pressed ? "handIconTouch" : "handIcon")) handView->setImage(*picture);
}

void Gyrandel::removeInfoView() {
  // A second call does nothing.
  if (!infoImageView) return;
  infoImageView->removeFromSuperview();
  infoImageView = nullptr;
}

void Gyrandel::removeHand() {
  if (handView) handView->removeFromSuperview();
  if (handCaption) handCaption->removeFromSuperview();
  handView = nullptr;
  handCaption = nullptr;
}

// --- Feedback, credits, apps ---

void Gyrandel::feedbackAction() {
  std::vector<AlertButton> choices;
  // Send Feedback is offered only when an address is configured; Credits and Close always are.
  if (links_.offersFeedbackMail()) choices.emplace_back("Send Feedback", whileAlive(alive_, [this] { sendEmail(); }));
  choices.emplace_back("Credits", whileAlive(alive_, [this] { creditAction(); }));
  choices.emplace_back("Close", ButtonStyle::Cancel);
  Alert sheet = Alert::actionSheet("Options", std::move(choices));
  // On tablets the sheet is a popover pointing up at the feedback button, whose bounds are
  // converted to window coordinates.
  if (CurrentDeviceCheck(screen_).isTablet()) {
    sheet.anchor = PopoverAnchor{feedbackButton->convertRectTo(feedbackButton->bounds(), nullptr), ArrowDirection::Up};
  }
  presenters_.alerts.present(std::move(sheet));
}

void Gyrandel::sendEmail() {
  // Nothing shown: no mail set-up, or no one to send it to.
  if (!presenters_.mail.canSendMail() || !links_.offersFeedbackMail()) return;
  MailDraft draft;
  draft.recipients = {links_.feedbackAddress};
  draft.subject = "Feedback for Quorlith";
  draft.body = "My feedback: ";
  // The completion only logs the outcome and captures nothing from the carousel.
  draft.completion = [](MailResult result, const std::string& errorText) {
    switch (result) {
      case MailResult::Cancelled: diagnostic("Mail cancelled"); break;
      case MailResult::Saved: diagnostic("Mail saved"); break;
      case MailResult::Sent: diagnostic("Mail sent"); break;
      case MailResult::Failed: diagnostic("Mail sent failure: " + errorText); break;
    }
  };
  presenters_.mail.present(std::move(draft));
}

void Gyrandel::creditAction() {
  // A plain alert with an empty title and a single Close button.
  presenters_.alerts.present(Alert::plain("", "Loading animation & VUI Animation made by Orin Vale",
                                          {AlertButton("Close", ButtonStyle::Cancel)}));
}

void Gyrandel::seeMoreApps() {
  // The page comes from a configuration file (GyrandelLinks::offersStorePage).
  const std::string& page = links_.storePage;
  // The same http(s) check that hides the apps button. Anything else is logged and nothing is
  // opened.
  if (!links_.offersStorePage()) {
    diagnostic("Gyrandel: no web address for the store page: \"" + page + "\"");
    return;
  }
  presenters_.urls.open(page);
}

}  // namespace quorlith
