// The carousel under the finger: drags, flicks, taps, the delete and share swipes, the swipe
// hint and the feedback buttons.
#include <cmath>

#include "tests/app/gyrandel_test_fixture.h"

namespace quorlith::testing {
namespace {

TEST_F(GyrandelTest, DragMovesTwoItemsPerItemWidthAndStiffensBeyondTheEnds) {
  open(3, "iphone6");
  settleAt(1);
  // The drag begins once the finger has moved 10 points; what came before is not counted.
  int finger = fingers->down({200, 360});
  fingers->wait(0.5);
  fingers->move(finger, {180, 360});
  EXPECT_TRUE(carousel->isDragging());
  EXPECT_DOUBLE_EQ(carousel->scrollOffset(), 1);
  fingers->wait(0.5);
  fingers->move(finger, {150, 360});  // 30 points left: 2 × 30 / 300 items forward
  EXPECT_NEAR(carousel->scrollOffset(), 1.2, 1e-12);

  // Back to the first item, then on beyond it: each step counts for less.
  struct Step {
    double dx;
    double offset;
  } steps[] = {
      {180, 0},             // 2 × 180 / 300 = 1.2 back
      {75, -0.5},           // still inside when it starts: full weight
      {75, -0.75},          // half a bounce out: half weight
      {75, -0.875},         // three quarters out: a quarter
  };
  double x = 150;
  for (const auto& s : steps) {
    x += s.dx;
    fingers->wait(0.5);
    fingers->move(finger, {x, 360});
    EXPECT_NEAR(carousel->scrollOffset(), s.offset, 1e-12) << x;
  }
  // A slow release springs back to the first item in 0.4 s.
  fingers->wait(0.5);
  fingers->up(finger);
  EXPECT_FALSE(carousel->isDecelerating());
  EXPECT_TRUE(carousel->isScrolling());
  queue.advance(0.45);  // the first tick at or after 0.4 s ends it
  EXPECT_DOUBLE_EQ(carousel->scrollOffset(), 0);
  EXPECT_FALSE(carousel->isTicking());
}

TEST_F(GyrandelTest, FlickDeceleratesOnTheTimerToAWholeItem) {
  open(12, "ipad");
  settleAt(2);
  // 1200 points per second to the left: 4 items per second forward.
  fingers->drag({600, 500}, {420, 500}, 0.15, 9);
  ASSERT_TRUE(carousel->isDecelerating());
  ASSERT_TRUE(carousel->deceleration());
  const GyrandelDeceleration d = *carousel->deceleration();
  EXPECT_NEAR(d.velocity, 4, 0.05);
  EXPECT_EQ(d.end, std::ceil(d.start + d.velocity / 3));
  EXPECT_NEAR(d.duration, std::fabs((d.end - d.start) / (d.velocity / 2)), 1e-12);
  EXPECT_TRUE(carousel->isTicking());

  // Each 1/60 s tick puts the offset on the curve.
  for (int ticks : {6, 15, 30}) {
    double t = ticks / 60.0;
    queue.advance(d.startTime + t + 1e-6 - queue.now());
    if (t < d.duration) {
      EXPECT_NEAR(carousel->scrollOffset(), Gyrandel::offsetDuringDeceleration(d, t), 1e-6) << ticks;
    }
  }
  queue.advance(d.startTime + d.duration + 0.1 - queue.now());
  EXPECT_DOUBLE_EQ(carousel->scrollOffset(), d.end);
  EXPECT_EQ(carousel->currentItemIndex(), int(d.end));
  EXPECT_FALSE(carousel->isTicking());
}

TEST_F(GyrandelTest, TapOnASideItemScrollsItToTheCentreAndSelectsItAtOnce) {
  open(4, "ipad");  // neighbours show on a tablet
  settleAt(0);
  Point sideItem = centreOfItem(1);
  EXPECT_GT(sideItem.x, 768 / 2.0 + 200);
  fingers->tap(sideItem);
  EXPECT_EQ(gallery.selected, std::vector<int>{1});
  EXPECT_TRUE(carousel->isScrolling());
  queue.advance(0.2 + 1e-6);
  EXPECT_NEAR(carousel->scrollOffset(), 0.5, 1e-6);  // f(0.5) = 0.5
  queue.advance(0.25);
  EXPECT_DOUBLE_EQ(carousel->scrollOffset(), 1);
  EXPECT_FALSE(carousel->isTicking());

  // The centred item selects too; a tap beside the items selects nothing.
  fingers->tap({768 / 2.0, carousel->contentYPoint()});
  fingers->tap({768 / 2.0, 980});
  EXPECT_EQ(gallery.selected, (std::vector<int>{1, 1}));
}

TEST_F(GyrandelTest, SwipeUpOffersDeleteAndATouchElsewhereTakesTheButtonAway) {
  open(6, "ipad");
  settleAt(2);
  Point item3 = centreOfItem(3);
  int finger = fingers->down(item3);
  fingers->wait(0.05);
  fingers->move(finger, {item3.x, item3.y - 60});  // a swipe from here on
  // The swiped item is being scrolled to the centre as the button starts its slide in from
  // beyond the right edge.
  EXPECT_TRUE(carousel->isScrolling());
  EXPECT_EQ(carousel->deleteButtonState(), DeleteButtonState::SlidingIn);
  EXPECT_GT(carousel->deleteButton->presentation(queue.now()).center.x, 768 + 200);
  EXPECT_EQ(carousel->deleteButton->alpha(), 1);
  fingers->up(finger);
  queue.advance(0.65);
  EXPECT_DOUBLE_EQ(carousel->scrollOffset(), 3);
  EXPECT_EQ(carousel->deleteButtonState(), DeleteButtonState::Visible);
  Rect button = carousel->deleteButton->frame();
  EXPECT_DOUBLE_EQ(button.maxX(), 768);
  EXPECT_DOUBLE_EQ(button.midY(), carousel->contentYPoint());

  // A second swipe while it shows changes nothing.
  Point centre = centreOfItem(3);
  fingers->drag({centre.x - 100, centre.y}, {centre.x - 100, centre.y - 120}, 0.2, 6);
  EXPECT_EQ(carousel->deleteButtonState(), DeleteButtonState::SlidingOut);  // the touch took it away

  queue.advance(0.5);
  EXPECT_EQ(carousel->deleteButtonState(), DeleteButtonState::Hidden);
  EXPECT_FALSE(carousel->cancelingDelete);
  EXPECT_EQ(carousel->deleteButton->alpha(), 0);
  EXPECT_TRUE(recording.alerts.history().empty());
  EXPECT_TRUE(gallery.deleted.empty());
}

TEST_F(GyrandelTest, TouchElsewhereSlidesTheButtonAwayWhileCancelingDelete) {
  open(4, "iphone6");
  settleAt(1);
  fingers->drag({187, 360}, {187, 240}, 0.2, 6);
  queue.advance(0.6);
  ASSERT_EQ(carousel->deleteButtonState(), DeleteButtonState::Visible);
  fingers->tap({40, 600});
  EXPECT_EQ(carousel->deleteButtonState(), DeleteButtonState::SlidingOut);
  EXPECT_TRUE(carousel->cancelingDelete);
  queue.advance(0.5);
  EXPECT_EQ(carousel->deleteButtonState(), DeleteButtonState::Hidden);
  EXPECT_FALSE(carousel->cancelingDelete);
  EXPECT_TRUE(gallery.selected.empty());
}

TEST_F(GyrandelTest, ConfirmedDeleteTellsTheGalleryAndRemovesTheItemTogether) {
  open(5, "iphone6");
  settleAt(3);
  fingers->drag({187, 360}, {187, 240}, 0.2, 6);
  queue.advance(0.6);
  auto doomed = carousel->itemViewAtIndex(3);
  auto follower = carousel->itemViewAtIndex(4);

  // Tapping the button asks first.
  Rect button = carousel->deleteButton->frame();
  fingers->tap({button.midX(), button.midY()});
  const Alert* warning = recording.alerts.visible();
  ASSERT_TRUE(warning);
  EXPECT_EQ(warning->title, "Deleting Project");
  EXPECT_EQ(warning->message, "Are you sure you want to delete your Project?");
  EXPECT_EQ(warning->buttonTitles(), (std::vector<std::string>{"Delete", "Cancel"}));
  EXPECT_EQ(carousel->deleteButtonState(), DeleteButtonState::Visible);

  // The gallery hears first and drops the project, so the tiles that fill the gap come from its
  // list as it is after the delete.
  ASSERT_TRUE(recording.alerts.press("Delete"));
  EXPECT_EQ(gallery.deleted, std::vector<int>{3});
  EXPECT_EQ(carousel->numberOfItems(), 4);
  EXPECT_NE(carousel->itemViewAtIndex(3), doomed);
  EXPECT_EQ(carousel->itemViewAtIndex(3), follower);  // the next one moves up into its place
  EXPECT_TRUE(carousel->cancelingDelete);

  queue.advance(0.5);
  EXPECT_EQ(carousel->deleteButtonState(), DeleteButtonState::Hidden);
  EXPECT_EQ(carousel->deleteButton->alpha(), 0);
  EXPECT_EQ(doomed->superview(), nullptr);
  EXPECT_EQ(follower->layerTransform(), carousel->transformForItemAtOffset(0));
}

// The carousel's items follow the gallery's list whatever the gallery did when told: kept the
// project (its folder could not be removed), or reloaded the carousel itself. Either way every
// tile keeps to its item.
TEST_F(GyrandelTest, AfterADeleteTheItemsAreWhatTheGalleryLists) {
  struct Case {
    const char* what;
    bool keeps;
    bool reloads;
    int items;
  } cases[] = {{"keeps the project", true, false, 5}, {"reloads the carousel", false, true, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gallery = {};
    gallery.keepDeleted = c.keeps;
    gallery.reloadsOnDelete = c.reloads;
    open(5, "iphone6");
    settleAt(3);
    fingers->drag({187, 360}, {187, 240}, 0.2, 6);
    queue.advance(0.6);
    carousel->deleteEmoji();
    EXPECT_EQ(gallery.deleted, std::vector<int>{3});
    EXPECT_EQ(carousel->numberOfItems(), c.items);
    queue.advance(1);
    for (int index : carousel->indexesForVisibleItems()) EXPECT_EQ(carousel->itemViewAtIndex(index)->tag(), 100 + index);
    EXPECT_EQ(carousel->currentItemIndex(), 3);
  }
}

TEST_F(GyrandelTest, SwipeDownSharesTheSwipedProject) {
  open(4, "ipad");
  settleAt(1);
  Point item2 = centreOfItem(2);
  fingers->drag(item2, {item2.x, item2.y + 120}, 0.2, 6);
  EXPECT_EQ(gallery.shared, std::vector<int>{2});
  queue.advance(0.6);
  EXPECT_DOUBLE_EQ(carousel->scrollOffset(), 2);
  // Not from beside the items, nor from the new-project tile.
  fingers->drag({384, 880}, {384, 1000}, 0.2, 6);
  settleAt(0);
  Point tile = centreOfItem(0);
  fingers->drag(tile, {tile.x, tile.y + 120}, 0.2, 6);
  EXPECT_EQ(gallery.shared, std::vector<int>{2});
}

TEST_F(GyrandelTest, WithOnlyTheNewProjectTileSwipesDoNothingAndNoHintShows) {
  open(1, "iphone6", Hint::NotYetSeen);
  Point tile = centreOfItem(0);
  fingers->drag(tile, {tile.x, tile.y - 120}, 0.2, 6);
  fingers->drag(tile, {tile.x, tile.y + 120}, 0.2, 6);
  queue.advance(6);
  EXPECT_EQ(carousel->deleteButtonState(), DeleteButtonState::Hidden);
  EXPECT_TRUE(gallery.shared.empty());
  EXPECT_FALSE(carousel->isSwipeInfoVisible());
  EXPECT_FALSE(defaults->boolForKey(Gyrandel::kShowSwipeInfoOnce));
}

TEST_F(GyrandelTest, SwipeHintShowsOnceWithTheSecondItem) {
  open(1, "iphone6", Hint::NotYetSeen);
  gallery.count = 2;  // the first project arrives
  recording.hud.show(HudMessage::busy());
  carousel->reloadData();
  EXPECT_TRUE(UserDefaults(defaults->file()).boolForKey(Gyrandel::kShowSwipeInfoOnce));  // stored at once

  queue.advance(0.1);
  EXPECT_FALSE(recording.hud.isVisible());
  EXPECT_TRUE(carousel->isScrolling());
  queue.advance(0.4);
  ASSERT_TRUE(carousel->isSwipeInfoVisible());
  const auto& overlay = carousel->infoImageView;
  EXPECT_EQ(overlay->backgroundColor(), Color::fromRGB(0x2b2b2b).withAlpha(0.6));
  EXPECT_EQ(overlay->frame(), carousel->view()->bounds());
  EXPECT_LT(overlay->presentation(queue.now()).center.x, 0);  // coming in from the left

  queue.advance(1.0);
  EXPECT_DOUBLE_EQ(carousel->scrollOffset(), 1);
  ASSERT_TRUE(carousel->handCaption);
  EXPECT_EQ(carousel->handCaption->text(), "SHARE");
  queue.advance(1.6);
  EXPECT_EQ(carousel->handCaption->text(), "DELETE");
  queue.advance(5);
  EXPECT_FALSE(carousel->isSwipeInfoVisible());
  EXPECT_FALSE(carousel->handView);

  // Never again, whatever the carousel holds later.
  gallery.count = 5;
  carousel->reloadData();
  queue.advance(3);
  EXPECT_FALSE(carousel->isSwipeInfoVisible());
}

TEST_F(GyrandelTest, FeedbackSheetMailAndCredits) {
  open(2, "iphone6");
  queue.advance(1);  // the buttons have slid in
  Rect feedback = carousel->feedbackButton->frame();
  EXPECT_DOUBLE_EQ(feedback.maxX(), 375 - 12);
  fingers->tap({feedback.midX(), feedback.midY()});
  const Alert* sheet = recording.alerts.visible();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->kind, AlertKind::ActionSheet);
  EXPECT_EQ(sheet->title, "Options");
  EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"Send Feedback", "Credits", "Close"}));

  ASSERT_TRUE(recording.alerts.press("Send Feedback"));
  const MailDraft* mail = recording.mail.visible();
  ASSERT_TRUE(mail);
  EXPECT_EQ(mail->recipients, std::vector<std::string>{"feedback@example.org"});
  EXPECT_EQ(mail->subject, "Feedback for Quorlith");
  EXPECT_EQ(mail->body, "My feedback: ");
  EXPECT_FALSE(mail->bodyIsHtml);
  ASSERT_TRUE(recording.mail.finish(MailResult::Sent));

  // Without a mail set-up nothing shows.
  recording.mail.setCanSendMail(false);
  carousel->sendEmail();
  EXPECT_EQ(recording.mail.history().size(), 1u);

  carousel->feedbackAction();
  ASSERT_TRUE(recording.alerts.press("Credits"));
  const Alert* credits = recording.alerts.visible();
  ASSERT_TRUE(credits);
  EXPECT_EQ(credits->title, "");
  EXPECT_EQ(credits->message, "Loading animation & VUI Animation made by Orin Vale");
  EXPECT_EQ(credits->buttonTitles(), std::vector<std::string>{"Close"});
}

// As shipped no feedback address is configured: the sheet keeps the credits but offers no mail,
// and no mail without a recipient can be opened.
TEST_F(GyrandelTest, WithoutAFeedbackAddressTheSheetOffersNoMail) {
  open(1, "iphone6");
  Gyrandel plain(queue, screen, screen.boundsRect(), recording.presenters(), *defaults, GyrandelLinks{});
  plain.feedbackAction();
  const Alert* sheet = recording.alerts.visible();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"Credits", "Close"}));
  plain.sendEmail();
  EXPECT_TRUE(recording.mail.history().empty());
}

TEST_F(GyrandelTest, AppsButtonOpensOnlyAWebStorePage) {
  open(1, "iphonex");
  queue.advance(1);
  Rect apps = carousel->appsButton->frame();
  EXPECT_DOUBLE_EQ(apps.minX(), 12);
  EXPECT_DOUBLE_EQ(apps.minY(), 28 + 35);  // lower on a tall phone
  fingers->tap({apps.midX(), apps.midY()});
  EXPECT_EQ(recording.urls.opened(), std::vector<std::string>{"https://example.org/apps"});

  struct Case {
    const char* page;
    bool opens;
  } cases[] = {{"https://example.org/developer", true}, {"file:///etc/passwd", false},
               {"somescheme://run", false}, {"", false}};
  for (const auto& c : cases) {
    Gyrandel other(queue, screen, screen.boundsRect(), recording.presenters(), *defaults, {"", c.page});
    std::size_t before = recording.urls.requested().size();
    EXPECT_EQ(other.appsButton->isHidden(), !c.opens) << "a button that opens nothing is not shown: " << c.page;
    other.seeMoreApps();
    EXPECT_EQ(recording.urls.requested().size() - before, c.opens ? 1u : 0u) << c.page;
  }
}

}  // namespace
}  // namespace quorlith::testing
