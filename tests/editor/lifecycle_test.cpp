/*
 * Tests how the editor ends and opens a project. Each test drives EditorFixture by calling a named
 * editor action, answering any confirmation through the alert presenter, and advancing the
 * fixture's queue so delayed work runs. It then checks what the gallery was told, whether the
 * editor was torn down, the started-editing flag in the defaults, and what the project's photo
 * folder holds on disk. Stored projects are made by the fixture and snapshotted before opening, so
 * a save can be compared with the folder as it was.
 */
#include <gtest/gtest.h>

#include "core/project_files.h"
#include "core/uuid.h"
#include "tests/core/project_test_support.h"
#include "tests/editor/editor_fixture.h"

namespace quorlith::testing {
namespace {

namespace fs = std::filesystem;

// The tests expect this flag to be false as soon as a leaving action is called, and true again
// once a confirmation is cancelled.
bool startedEditing(EditorFixture& f) { return f.defaults.boolForKey(EditorDefaults::kIsStartedEditing); }

// How each way of leaving ends, for new and stored projects with and without changes.
TEST(EditorLifecycle, EndingsAskWhenTheyShouldAndLeaveTheRightFolders) {
  enum class Project { New, Stored };
  enum class Edit { None, Reorder, Photo };
  // One row per ending. Its name goes to SCOPED_TRACE so that a failed expectation names the row.
  struct Case {
    const char* name;
    Project project;
    Edit edit;
    const char* action;
    const char* confirmation;  // the dialog's title, or null when it leaves at once
    // The title of the alert button pressed to answer the dialog. It is null when no dialog is
    // expected.
    const char* answer;
    // The one call the gallery must have received after the queue runs, such as "cancel" for an
    // untouched new project.
    const char* told;
    // NoFolder expects the photo folder not to exist. Unchanged expects its snapshot to equal the
    // one taken before opening. Written expects layers.txt and a 1080-wide flat.png.
    enum { NoFolder, Unchanged, Written } folder;
  };
  const Case cases[] = {
      {"save, new, untouched", Project::New, Edit::None, "saveMenuActionSave", nullptr, nullptr, "cancel", Case::NoFolder},
      {"save, stored, only reordered", Project::Stored, Edit::Reorder, "saveMenuActionSave", nullptr, nullptr, "cancel",
       Case::Unchanged},
      {"save, new, with a photo", Project::New, Edit::Photo, "saveMenuActionSave", nullptr, nullptr, "save", Case::Written},
      {"exit, new, with a photo", Project::New, Edit::Photo, "saveMenuActionExit", "Canceling Changes",
       "Cancel Changes & Exit", "cancel", Case::NoFolder},
      {"exit, stored, with a photo", Project::Stored, Edit::Photo, "saveMenuActionExit", "Canceling Changes",
       "Cancel Changes & Exit", "cancel", Case::Unchanged},
      {"delete, stored, unchanged", Project::Stored, Edit::None, "saveMenuActionDelete", "Deleting Drawing",
       "Delete Drawing", "delete", Case::NoFolder},
      {"delete, new, untouched", Project::New, Edit::None, "saveMenuActionDelete", nullptr, nullptr, "delete",
       Case::NoFolder},
  };
  // A fresh fixture per row keeps one row's gallery calls, dismissals and alerts out of the next
  // row's checks.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorFixture f;
    std::string id;
    std::map<std::string, std::string> before;
    if (c.project == Project::Stored) {
      id = f.storedProject(2);
      // The snapshot is taken before open, so Unchanged compares against the folder as stored and
      // not as the editor may rewrite it.
      before = snapshot(photoDirectory(id));
      f.open({1080, 1080}, id);
    } else {
      f.open();
      // A new project's id exists only after open, so it is read back from the editor.
      id = f.editor->drawingID;
    }
    if (c.edit == Edit::Photo) f.placePhoto(64, 48);
    if (c.edit == Edit::Reorder) {
      // A reorder is a change that adds no photo. The first layer must move from index 0 to 1;
      // otherwise the "only reordered" row would test nothing.
      const auto front = f.editor->layerStack().layers[0];
      f.call("sendLayerBack");
      ASSERT_EQ(f.editor->layerStack().layers[1], front);
    }

    f.call(c.action);
    // The flag is cleared as soon as the action is called, before any dialog is answered.
    EXPECT_FALSE(startedEditing(f));
    if (c.confirmation) {
      ASSERT_TRUE(f.presenters.alerts.visible());
      EXPECT_EQ(f.presenters.alerts.visible()->title, c.confirmation);
      // While the dialog waits, nothing may reach the gallery.
      EXPECT_TRUE(f.gallery.calls.empty());
      ASSERT_TRUE(f.presenters.alerts.press(c.answer));
    } else {
      EXPECT_FALSE(f.presenters.alerts.visible());
    }
    // 1.5 s lets the delayed save and teardown run on a phone. The tablet test below shows a
    // tablet needs longer.
    f.queue.advance(1.5);
    EXPECT_EQ(f.gallery.calls, std::vector<std::string>{c.told});
    EXPECT_TRUE(f.editor->isTornDown());
    // The gallery is dismissed exactly once, whichever ending ran.
    EXPECT_EQ(f.gallery.dismissals, 1);
    switch (c.folder) {
      case Case::NoFolder: EXPECT_FALSE(fs::exists(photoDirectory(id))); break;
      case Case::Unchanged: EXPECT_EQ(snapshot(photoDirectory(id)), before); break;
      case Case::Written:
        EXPECT_TRUE(fs::exists(photoDirectory(id) / "layers.txt"));
        EXPECT_EQ(Image::probeFile(photoDirectory(id) / "flat.png")->width, 1080);
        break;
    }
  }
}

// Cancelling either confirmation must restore the started-editing flag. Afterwards a second of
// queue time shows that no ending was scheduled behind the dialog.
TEST(EditorLifecycle, ConfirmationCancelKeepsTheEditorOpenAndMarkedOpen) {
  EditorFixture f;
  f.open();
  f.placePhoto();
  for (const char* action : {"saveMenuActionExit", "saveMenuActionDelete"}) {
    f.call(action);
    EXPECT_FALSE(startedEditing(f));
    ASSERT_TRUE(f.presenters.alerts.press("Cancel"));
    EXPECT_TRUE(startedEditing(f)) << action;
  }
  f.queue.advance(1);
  EXPECT_TRUE(f.gallery.calls.empty());
  EXPECT_FALSE(f.editor->isTornDown());
}

// An injected file failure makes the save report "Project not saved" with the reason in the
// message. The editor, its layers, its change flag and the stored folder all stay as they were;
// once the failure is cleared, the same changes save.
TEST(EditorLifecycle, FailedSaveTellsWhyKeepsTheEditorOpenAndLosesNothing) {
  EditorFixture f;
  const std::string id = f.storedProject();
  const auto before = snapshot(photoDirectory(id));
  f.open({1080, 1080}, id);
  f.placePhoto(80, 60, Color::fromRGB(0xCC3300));
  const size_t layers = f.editor->layerStack().layers.size();

  f.files.failure = "No space left on device";
  f.call("saveMenuActionSave");
  f.queue.advance(1.5);
  ASSERT_TRUE(f.presenters.alerts.visible());
  EXPECT_EQ(f.presenters.alerts.visible()->title, "Project not saved");
  EXPECT_NE(f.presenters.alerts.visible()->message.find("No space left on device"), std::string::npos);
  EXPECT_TRUE(f.gallery.calls.empty()) << "the gallery hears of no save";
  EXPECT_FALSE(f.editor->isTornDown());
  EXPECT_TRUE(startedEditing(f));
  // The busy HUD shown for the save must be gone once the error is up.
  EXPECT_FALSE(f.presenters.hud.isVisible());
  EXPECT_TRUE(f.editor->layerStack().didUserMakeChanges);
  EXPECT_EQ(f.editor->layerStack().layers.size(), layers);
  EXPECT_EQ(snapshot(photoDirectory(id)), before) << "the stored project is as it was";

  // Once the disk has room again the same changes save.
  ASSERT_TRUE(f.presenters.alerts.press("OK"));
  // Clearing the injected failure lets the next write through.
  f.files.failure.reset();
  f.call("saveMenuActionSave");
  f.queue.advance(1.5);
  EXPECT_EQ(f.gallery.calls, std::vector<std::string>{"save"});
  EXPECT_NE(snapshot(photoDirectory(id)), before);
}

// Two presses before the queue runs must still produce a single "save" for the gallery.
TEST(EditorLifecycle, SavePressedTwiceTellsTheGalleryOnce) {
  EditorFixture f;
  f.open();
  f.placePhoto();
  f.call("saveMenuActionSave");
  f.call("saveMenuActionSave");
  f.queue.advance(2);
  EXPECT_EQ(f.gallery.calls, std::vector<std::string>{"save"});
}

// The "ipad" profile delays the ending. At 0.5 s the files are written but the gallery has heard
// nothing. By 1.1 s the gallery is told but the editor is still up. By 1.3 s the editor is torn
// down.
TEST(EditorLifecycle, TabletEndsItsSaveASecondLater) {
  EditorFixture f("ipad");
  f.open();
  f.placePhoto();
  f.call("saveMenuActionSave");
  f.queue.advance(0.5);
  EXPECT_TRUE(f.gallery.calls.empty());
  EXPECT_TRUE(fs::exists(photoDirectory(f.editor->drawingID) / "layers.txt")) << "written already";
  f.queue.advance(0.6);
  EXPECT_EQ(f.gallery.calls, std::vector<std::string>{"save"});
  EXPECT_FALSE(f.editor->isTornDown());
  f.queue.advance(0.2);
  EXPECT_TRUE(f.editor->isTornDown());
}

// The quick action treats a new project with a photo as discarded: the gallery hears "cancel" and
// the folder is removed within half a second.
TEST(EditorLifecycle, QuickActionExitDiscardsANewProject) {
  EditorFixture f;
  f.open();
  f.placePhoto();
  const std::string id = f.editor->drawingID;
  f.call("saveCurrentDrawingXA");
  f.queue.advance(0.5);
  EXPECT_EQ(f.gallery.calls, std::vector<std::string>{"cancel"});
  EXPECT_TRUE(f.editor->isTornDown());
  EXPECT_FALSE(fs::exists(photoDirectory(id)));
}

// Four openings on one fixture leave the tutorial count at 3. The stale file put in the vector
// backup folder is gone, while the folder itself remains.
TEST(EditorLifecycle, OpeningCountsTutorialsAndResetsTheVectorBackup) {
  EditorFixture f;
  fs::create_directories(vectorBackupDirectory());
  writeText(vectorBackupDirectory() / "stroke.png", "old");
  for (int i = 0; i < 4; ++i) f.open();
  EXPECT_EQ(f.defaults.integerForKey(EditorDefaults::kTutorial), 3) << "offered on the first three openings";
  EXPECT_TRUE(fs::is_directory(vectorBackupDirectory()));
  EXPECT_TRUE(fs::is_empty(vectorBackupDirectory()));
  EXPECT_TRUE(startedEditing(f));
  EXPECT_EQ(f.editor->undoManager().levelsOfUndo(), 99u);
}

// A path that climbs out of the projects folder and an id with no folder both raise "Project not
// opened". After Cancel, the editor holds a fresh new project with a canonical UUID id and one
// layer.
TEST(EditorLifecycle, UnusableProjectIdentifiersOpenANewProjectInstead) {
  EditorFixture f;
  for (const char* id : {"../../outside", "not-a-project-here"}) {
    f.open({1080, 1080}, std::string(id));
    ASSERT_TRUE(f.presenters.alerts.visible()) << id;
    EXPECT_EQ(f.presenters.alerts.visible()->title, "Project not opened");
    ASSERT_TRUE(f.presenters.alerts.cancel());
    EXPECT_TRUE(f.editor->isNewDrawing);
    EXPECT_TRUE(isCanonicalUuid(f.editor->drawingID));
    EXPECT_EQ(f.editor->layerStack().layers.size(), 1u);
  }
}

}  // namespace
}  // namespace quorlith::testing

namespace quorlith::testing {
namespace {

// Until the text tool makes real labels, a stored text layer's label is kept as it was read, so a
// save writes it back rather than losing the text.
TEST(EditorLifecycle, SavingAStoredProjectKeepsItsTextLabels) {
  EditorFixture f;
  const fs::path folder = drawingsDirectory() / "phone-project";
  fs::create_directories(drawingsDirectory());
  // The copied fixture project contains the text layer whose label file is read below.
  fs::copy(fixture("projects/phone-project"), folder, fs::copy_options::recursive);
  const std::string textLayer = "5E8D4C1B-7A2F-4B3E-9D6C-0F1E2D3C4B5A";
  LoadNotes notes;
  const LabelStateRecord base;  // a named base keeps GCC 12 from a false uninitialised warning
  // The label is read straight from disk before opening, so the comparison after saving does not
  // depend on what the editor loaded.
  auto before = readLabelStateFile(folder, textLayer, base, notes);
  ASSERT_TRUE(before && *before);

  f.open({720, 720}, "phone-project");
  // 2.5 s lets the stored project finish loading before its labels are counted.
  f.queue.advance(2.5);
  ASSERT_EQ(f.editor->layerStack().labels.size(), 1u);
  EXPECT_EQ(f.editor->layerStack().labels[0]->text(), (*before)->text);
  f.call("resizeOKButtonPressed");  // counts as a change, moves nothing
  f.call("saveMenuActionSave");
  f.queue.advance(1.5);
  ASSERT_EQ(f.gallery.calls, std::vector<std::string>{"save"});
  auto after = readLabelStateFile(folder, textLayer, base, notes);
  ASSERT_TRUE(after && *after);
  // The whole record must match, not just the text.
  EXPECT_EQ(**after, **before);
}

}  // namespace
}  // namespace quorlith::testing
