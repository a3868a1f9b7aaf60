/*
 * Checks RecordingProgressHud against a MainQueue clock. A busy spinner stays until dismissed.
 * Messages that close themselves leave after a stay worked out from their kind, their text and the
 * appearance's minimum. Each show and each hide is kept in history with its queue time.
 */
#include "platform/ui/progress_hud.h"

#include <gtest/gtest.h>

namespace quorlith {
namespace {

TEST(RecordingProgressHud, BusyStaysUntilDismissedAndEveryShowAndHideIsRecorded) {
  MainQueue queue;
  RecordingProgressHud hud(queue);
  hud.show(HudMessage::busy());
  queue.advance(60);
  EXPECT_TRUE(hud.isVisible());
  EXPECT_EQ(hud.current()->variant(), HudVariant::Spinner);

  hud.dismiss();
  hud.dismiss();  // already hidden: nothing more to record
  ASSERT_EQ(hud.history().size(), 2u);
  EXPECT_EQ(hud.history()[0].kind, RecordingProgressHud::Event::Kind::Shown);
  EXPECT_EQ(hud.history()[1].kind, RecordingProgressHud::Event::Kind::Hidden);
  // The hide is stamped with the queue clock, which advance moved to 60.
  EXPECT_EQ(hud.history()[1].time, 60);
}

TEST(RecordingProgressHud, MessagesThatGoByThemselvesLeaveOnTheQueueClock) {
  struct Case {
    HudMessage message;
    double minimum;
    double expectedStay;
  };
  // Worked stays: a 13-letter success gets 1.5 + 0.05 × 13 = 2.15 s; 200 letters would give 11.5 s
  // but the stay is held to 5 s; a minimum of 6 raises a 14-letter success from 2.2 s to 6 s;
  // given durations are kept as they are.
  const Case cases[] = {
      {HudMessage::picture("hud_error.png", "Not Found", 2.0), 0, 2.0},
      {HudMessage::success("Project saved"), 0, 1.5 + 0.05 * 13},
      {HudMessage::error(std::string(200, 'x')), 0, 5.0},
      {HudMessage::success("Image Exported"), 6.0, 6.0},
      {HudMessage::textOnly("Saved", 0.5), 0, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.text.substr(0, 20));
    MainQueue queue;
    RecordingProgressHud hud(queue);
    hud.setAppearance({Color::fromRGB(0x404040), Color::white(1), 0, c.minimum});
    hud.show(c.message);
    // The message must still show a millisecond before its stay ends and be gone exactly at it.
    queue.advance(c.expectedStay - 0.001);
    EXPECT_TRUE(hud.isVisible());
    queue.advance(0.001);
    EXPECT_FALSE(hud.isVisible());
  }
}

TEST(RecordingProgressHud, ANewMessageReplacesTheOldOneAndItsTimer) {
  MainQueue queue;
  RecordingProgressHud hud(queue);
  hud.show(HudMessage::success("Image Exported"));
  // At 1 s the success, due to leave at 2.2 s, is still up when it is replaced.
  queue.advance(1);
  hud.show(HudMessage::busy("Saving"));  // the success's self-dismissal must not close this
  queue.advance(10);
  ASSERT_TRUE(hud.isVisible());
  EXPECT_EQ(hud.current()->text, "Saving");
}

}  // namespace
}  // namespace quorlith
