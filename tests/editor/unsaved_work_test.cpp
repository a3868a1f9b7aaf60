// Asking before unsaved work is lost, when two things want the editor gone at once (the window
// closing while a quick action waits, or two quick actions).
#include <gtest/gtest.h>

#include "tests/editor/editor_fixture.h"

namespace quorlith::testing {
namespace {

// With the first question still on screen, a second askAboutUnsavedWork call adds no alert of its
// own. One press of "Don't Save" must answer both callbacks with Discard, and although each of
// them then calls saveCurrentDrawingXA, the gallery is expected to hear a single "cancel" and the
// editor to end torn down.
TEST(UnsavedWork, QuestionsAskedWhileOneShowsShareItsAnswerAndTheEditorLeavesOnce) {
  EditorFixture f;
  f.open();
  f.placePhoto();
  ASSERT_TRUE(f.editor->hasUnsavedChanges());
  std::vector<UnsavedWorkAnswer> answers;
  auto leaveIfAllowed = [&](UnsavedWorkAnswer answer) {
    answers.push_back(answer);
    if (answer == UnsavedWorkAnswer::Discard) f.editor->saveCurrentDrawingXA();
  };
  f.editor->askAboutUnsavedWork(leaveIfAllowed);
  f.editor->askAboutUnsavedWork(leaveIfAllowed);
  EXPECT_EQ(f.presenters.alerts.visibleStack().size(), 1u) << "one question on screen";

  ASSERT_TRUE(f.presenters.alerts.press("Don't Save"));
  EXPECT_EQ(answers, (std::vector<UnsavedWorkAnswer>{UnsavedWorkAnswer::Discard, UnsavedWorkAnswer::Discard}));
  f.queue.advance(1);
  EXPECT_EQ(f.gallery.calls, std::vector<std::string>{"cancel"}) << "told once";
  EXPECT_TRUE(f.editor->isTornDown());
}

// Runs once with working writes and once with f.files.failure set. After Save is chosen, the
// question shows no alert and holds its callback until the write ends 0.1 s later, then answers
// Saved, or Stay when the write failed.
TEST(UnsavedWork, AskedWhileASaveIsUnderWayItAnswersWhenTheSaveEnds) {
  for (const bool failing : {false, true}) {
    SCOPED_TRACE(failing ? "failing writes" : "writes");
    EditorFixture f;
    f.open();
    f.placePhoto();
    if (failing) f.files.failure = "No space left on device";
    std::vector<UnsavedWorkAnswer> answers;
    f.call("saveMenuActionSave");
    f.editor->askAboutUnsavedWork([&](UnsavedWorkAnswer answer) { answers.push_back(answer); });
    EXPECT_TRUE(answers.empty()) << "nothing goes before the changes are written";
    EXPECT_EQ(f.presenters.alerts.visible(), nullptr) << "and nothing is asked: Save was chosen";
    f.queue.advance(0.1);
    EXPECT_EQ(answers, std::vector<UnsavedWorkAnswer>{failing ? UnsavedWorkAnswer::Stay : UnsavedWorkAnswer::Saved});
  }
}

}  // namespace
}  // namespace quorlith::testing
