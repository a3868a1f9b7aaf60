// Closing the app's window over an editor: nothing unsaved closes at once; unsaved work is asked
// about in the window's own drawn dialog, and the window goes only when nothing would be lost.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <filesystem>

#include "app/app_root.h"
#include "core/project_store.h"
#include "platform/gestures/gesture_router.h"
#include "shell/app_window.h"
#include "tests/support/app_window_harness.h"

namespace quorlith {
namespace {
namespace fs = std::filesystem;

struct WindowClose : testing::AppWindowHarness, ::testing::Test {
  // Before any test the app is launched and shown over the gallery, with three seconds of virtual
  // time for launching to finish.
  WindowClose() {
    // Wired as the app wires it.
    window.onCloseRequested = [this](std::function<void()> closeWindow) {
      root.askBeforeClosingWindow(std::move(closeWindow));
    };
    root.launch();
    window.show();
    queue.advance(3);
  }

  // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only return from void functions.
  MVDrawingViewController& openEditor() {
    EXPECT_TRUE(root.openNewProject({1080, 1080}));
    queue.advance(1);
    MVDrawingViewController* editor = root.visibleEditor();
    EXPECT_NE(editor, nullptr);
    return *editor;
  }

  // Goes through the import flow as a user would: the import action, "Photo Library" in the alert,
  // a picked 400 × 300 image, leaving the editor with unsaved work.
  void placePhoto(MVDrawingViewController& editor) {
    ASSERT_TRUE(editor.actions().call("importAction"));
    ASSERT_TRUE(root.alerts().press("Photo Library"));
    // A zero advance runs what pressing the alert button queued, so the picker is waiting when the
    // image is picked.
    queue.advance(0);
    ASSERT_TRUE(picker.pick(Image::filled(400, 300, Color::fromRGB(0x3366CC))));
    queue.advance(0.5);
  }
};

TEST_F(WindowClose, NothingUnsavedClosesAtOnce) {
  // Over the gallery alone there is nothing to ask about, so the window hides at once.
  window.close();
  EXPECT_FALSE(window.isVisible()) << "the gallery alone";

  window.show();
  MVDrawingViewController& editor = openEditor();
  EXPECT_FALSE(editor.hasUnsavedChanges()) << "a new project nobody touched";
  window.close();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(root.alerts().visible(), nullptr);
}

TEST_F(WindowClose, UnsavedWorkIsAskedAboutAndTheAnswerDecides) {
  // Each row is the dialog answer, whether file writes fail, whether the window should end up
  // closed, and whether the project's files should exist afterwards.
  const struct Case {
    const char* answer;
    bool failingWrites;
    bool closed;
    bool written;
  } cases[] = {
      {"Save", false, true, true},
      {"Save", true, false, false},  // "Project not saved": the work stays open in the editor
      {"Don't Save", false, true, false},
      {"Cancel", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.answer) + (c.failingWrites ? " (failing writes)" : ""));
    window.show();
    MVDrawingViewController& editor = openEditor();
    placePhoto(editor);
    const std::string id = editor.drawingID;
    // With a message set, writes fail with it; Save then cannot write, and the window stays open.
    root.files().failWrites(c.failingWrites ? std::optional<std::string>("No space left on device") : std::nullopt);

    window.close();
    EXPECT_TRUE(window.isVisible()) << "the window waits for the answer";
    ASSERT_NE(root.alerts().visible(), nullptr);
    EXPECT_EQ(root.alerts().visible()->title, "Unsaved Changes");
    ASSERT_TRUE(root.alerts().press(c.answer));
    queue.advance(0.1);
    EXPECT_EQ(window.isVisible(), !c.closed);
    // `layers.txt` exists exactly when a save went through.
    EXPECT_EQ(fs::exists(photoDirectory(id) / "layers.txt"), c.written);
    if (c.written) {
      EXPECT_TRUE(fs::exists(photoDirectory(id) / "flat.png"));
    }
    if (!c.closed) {
      EXPECT_EQ(root.visibleEditor(), &editor) << "the editor stays open with its work";
      EXPECT_TRUE(editor.hasUnsavedChanges());
      if (c.failingWrites) {
        ASSERT_NE(root.alerts().visible(), nullptr);
        EXPECT_EQ(root.alerts().visible()->title, "Project not saved");
      }
    }

    // Back to a fresh window over the gallery for the next case.
    root.files().failWrites(std::nullopt);
    // Clears the failure and the alerts, then leaves any editor still open by discarding its
    // changes, so each case starts from the gallery with no editor.
    root.alerts().dismissAll();
    queue.advance(2);
    if (root.visibleEditor()) {
      ASSERT_TRUE(root.visibleEditor()->actions().call("saveMenuActionExit"));
      ASSERT_TRUE(root.alerts().press("Cancel Changes & Exit"));
    }
    queue.advance(2);
    ASSERT_EQ(root.visibleEditor(), nullptr);
  }
}

}  // namespace
}  // namespace quorlith
