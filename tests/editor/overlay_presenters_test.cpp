/*
 * Tests the overlay alert presenter and progress HUD, which are drawn as layers over a screen. The
 * OverlayScreen fixture stacks a full-screen content button, then the HUD layer, then the alerts
 * layer in one root view. Injected touches are routed through a GestureRouter, and taps that reach
 * the content are counted. Tests find drawn buttons and text views by walking the alerts layer,
 * then check that taps and typing reach the dialog, that the dialog's backdrop blocks touches
 * below it, and that the HUD lets touches pass and hides on its own.
 */
#include "editor/overlay_presenters.h"

#include <gtest/gtest.h>

#include "platform/gestures/gesture_router.h"
#include "platform/gestures/touch_injector.h"
#include "platform/view/button.h"
#include "platform/view/text_input.h"

namespace quorlith {
namespace {

// Dialogs over a screen whose content counts the taps that reach it.
struct OverlayScreen : ::testing::Test {
  MainQueue queue;
  Screen screen = *Screen::profile("iphone6");
  OverlayAlertPresenter alerts{screen};
  OverlayProgressHud hud{queue, screen};
  std::shared_ptr<View> root = std::make_shared<View>(screen.boundsRect());
  std::shared_ptr<Button> content = std::make_shared<Button>(screen.boundsRect());
  GestureRouter router{queue, root};
  TouchInjector fingers{router};
  // This counts only taps that get past both overlay layers to the content button.
  int contentTaps = 0;

  OverlayScreen() {
    content->setAction("content", [this] { ++contentTaps; });
    root->addSubview(content);
    // The order of addition puts the alerts layer above the HUD and the HUD above the content, so
    // a tap is tested against the alerts layer first.
    root->addSubview(hud.layer());
    root->addSubview(alerts.layer());
  }

  // The centre of the drawn button with that title, in screen points.
  Point buttonCentre(const std::string& title) {
    // A std::function lets the lambda call itself. The search is depth-first and returns the first
    // button with that title, or null.
    std::function<std::shared_ptr<Button>(const std::shared_ptr<View>&)> find = [&](const std::shared_ptr<View>& v) {
      if (auto* b = dynamic_cast<Button*>(v.get()); b && b->title() == title) return std::static_pointer_cast<Button>(v);
      for (const auto& child : v->subviews())
        if (auto found = find(child)) return found;
      return std::shared_ptr<Button>();
    };
    auto button = find(alerts.layer());
    EXPECT_TRUE(button) << title;
    // A null target converts the point out of the button's own coordinates into screen points,
    // where the injected finger taps.
    return button ? button->convertPointTo(button->bounds().center(), nullptr) : Point{};
  }
};

TEST_F(OverlayScreen, TappingADrawnButtonAnswersTheDialogLikePressingItsTitle) {
  std::vector<std::string> answers;
  alerts.present(Alert::warning("Deleting Drawing", "Are you sure?",
                                {{"Delete Drawing", [&] { answers.push_back("delete"); }},
                                 {"Cancel", ButtonStyle::Cancel, [&] { answers.push_back("cancel"); }}}));
  EXPECT_FALSE(alerts.layer()->isHidden());
  // (20, 20) falls on the backdrop and on no button, so the tap must reach neither the content nor
  // an answer.
  fingers.tap({20, 20});
  EXPECT_EQ(contentTaps, 0) << "the dimmed backdrop keeps touches off the screen below";
  EXPECT_TRUE(answers.empty());

  fingers.tap(buttonCentre("Delete Drawing"));
  EXPECT_EQ(answers, std::vector<std::string>{"delete"});
  EXPECT_FALSE(alerts.visible());
  EXPECT_TRUE(alerts.layer()->isHidden());
  fingers.tap({20, 20});
  EXPECT_EQ(contentTaps, 1) << "with no dialog, touches reach the screen again";

  // An action that presents the next dialog shows that one.
  alerts.present(Alert::plain("First", "", {{"Next", [&] { alerts.present(Alert::plain("Second", "", {{"OK"}})); }}}));
  fingers.tap(buttonCentre("Next"));
  ASSERT_TRUE(alerts.visible());
  EXPECT_EQ(alerts.visible()->title, "Second");
  EXPECT_TRUE(alerts.press("OK"));
  // Once nothing is presented, press finds no dialog and returns false.
  EXPECT_FALSE(alerts.press("OK")) << "nothing left to answer";
}

TEST_F(OverlayScreen, TypingInADrawnFieldReachesTheDialogsFieldAndItsRewrite) {
  auto width = std::make_shared<TextField>("Width: 750 pixels");
  width->onEdit = [](TextField& field) {
    // This rewrites any text longer than four bytes. Typing "12345" (five bytes) therefore becomes
    // "3500" in both the model and the drawn field.
    if (field.text.size() > 4) field.text = "3500";
  };
  alerts.present(Alert{.title = "Custom Size", .buttons = {{"Create"}}, .textFields = {width}});
  auto field = focusedTextView(*root);
  ASSERT_TRUE(field) << "the first field has the keyboard";
  insertText(*field, "12345");
  EXPECT_EQ(width->text, "3500");
  EXPECT_EQ(field->text(), "3500") << "the dialog's rewrite shows in the field";
}

TEST_F(OverlayScreen, ANumberPadFieldOnScreenRefusesWhatIsNotADigit) {
  auto width = std::make_shared<TextField>("Width: 750 pixels", KeyboardType::NumberPad);
  alerts.present(Alert{.title = "Custom Size", .buttons = {{"Create"}}, .textFields = {width}});
  auto field = focusedTextView(*root);
  ASSERT_TRUE(field);
  // The insertions "x" and "-3" are refused whole, so the 3 never arrives and the text ends as
  // "124".
  insertText(*field, "12");
  insertText(*field, "x");
  insertText(*field, "-3");
  insertText(*field, "4");
  EXPECT_EQ(field->text(), "124");
  EXPECT_EQ(width->text, "124");
}

// The window resized under a dialog: it is drawn again centred on the new screen, and the field
// being typed in keeps the keyboard and its caret rather than the first field taking them.
TEST_F(OverlayScreen, ADialogDrawnAgainForANewScreenKeepsTheFieldBeingTypedIn) {
  auto width = std::make_shared<TextField>("Width", KeyboardType::NumberPad);
  auto height = std::make_shared<TextField>("Height", KeyboardType::NumberPad);
  alerts.present(Alert{.title = "Custom Size", .buttons = {{"Create"}}, .textFields = {width, height}});
  auto fields = [&] {
    std::vector<std::shared_ptr<TextView>> found;
    std::function<void(const std::shared_ptr<View>&)> walk = [&](const std::shared_ptr<View>& v) {
      if (auto field = std::dynamic_pointer_cast<TextView>(v)) found.push_back(field);
      for (const auto& child : v->subviews()) walk(child);
    };
    walk(alerts.layer());
    return found;
  };
  ASSERT_EQ(fields().size(), 2u);
  fields()[1]->beginEditing();  // as a tap on the second field does
  insertText(*fields()[1], "640");
  // Moving the caret left from the end of "640" puts it at location 2, which must survive the
  // redraw.
  moveCaret(*fields()[1], CaretMove::Left);

  // A 900 by 700 desktop screen at scale 1 has its centre at (450, 350).
  alerts.setScreen(Screen::desktop({900, 700}, 1));
  auto typing = focusedTextView(*root);
  ASSERT_EQ(typing, fields()[1]) << "the second field still has the keyboard";
  EXPECT_EQ(typing->text(), "640");
  EXPECT_EQ(typing->selectedRange().location, 2u);
  auto card = alerts.layer()->subviews().back();
  EXPECT_EQ(card->center(), (Point{450, 350})) << "centred on the new screen";

  alerts.present(Alert{.title = "Other", .buttons = {{"Ok"}}, .textFields = {std::make_shared<TextField>("Name")}});
  // fields() walks whatever dialog is current, so index 0 here is the new dialog's Name field.
  EXPECT_EQ(focusedTextView(*root), fields()[0]) << "another dialog starts on its first field";
}

TEST_F(OverlayScreen, HudShowsAboveEverythingWithoutTakingTouchesAndGoesByItself) {
  hud.show(HudMessage::busy());
  EXPECT_FALSE(hud.layer()->isHidden());
  // A tap on the centre of the screen reaches the content while the busy HUD is up.
  fingers.tap({187, 333});
  EXPECT_EQ(contentTaps, 1);
  hud.show(HudMessage::success("Project saved"));
  ASSERT_TRUE(hud.current());
  EXPECT_EQ(hud.current()->text, "Project saved");
  // After 5 s the success message has gone by itself and the layer is hidden.
  queue.advance(5);
  EXPECT_FALSE(hud.current());
  EXPECT_TRUE(hud.layer()->isHidden());
}

}  // namespace
}  // namespace quorlith
