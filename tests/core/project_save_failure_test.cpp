#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "core/project_catalogue.h"
#include "core/project_folders.h"
#include "core/project_store.h"
#include "tests/core/project_test_support.h"
#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {

using testing::CanvasFixture;
using testing::SampleProject;
using testing::snapshot;
namespace fs = std::filesystem;

// The names in a folder, for failure messages (snapshots of whole projects are too long to read).
std::string fileNames(const fs::path& folder) {
  std::string names;
  for (const auto& [name, bytes] : snapshot(folder)) names += name + " (" + std::to_string(bytes.size()) + ") ";
  return names;
}

// A file system that fails one chosen step: the n-th call of one operation, or every write of
// one file name.
class FailingFileSystem : public ProjectFileSystem {
 public:
  std::string operation;  // "write", "mkdir", "rename", "remove", "sync"
  int failOnCall = 1;     // 1 = the first call of that operation
  std::string fileName;   // for "write": fail on this name instead of counting

  Result<void> writeFile(const fs::path& file, std::span<const uint8_t> bytes) override {
    if (operation == "write" && (fileName.empty() ? hit() : file.filename() == fileName)) return Error{"disk full"};
    return ProjectFileSystem::writeFile(file, bytes);
  }
  Result<void> createDirectories(const fs::path& folder) override {
    if (operation == "mkdir" && hit()) return Error{"read-only file system"};
    return ProjectFileSystem::createDirectories(folder);
  }
  Result<void> rename(const fs::path& from, const fs::path& to) override {
    if (operation == "rename" && hit()) return Error{"busy"};
    return ProjectFileSystem::rename(from, to);
  }
  Result<void> removeTree(const fs::path& entry) override {
    if (operation == "remove" && hit()) return Error{"busy"};
    return ProjectFileSystem::removeTree(entry);
  }
  Result<void> syncDirectory(const fs::path& folder) override {
    if (operation == "sync" && hit()) return Error{"I/O error"};
    return ProjectFileSystem::syncDirectory(folder);
  }

 private:
  bool hit() { return ++calls_ == failOnCall; }
  int calls_ = 0;
};

struct SavedProject {
  testing::TempDir home;
  fs::path folder = home.path() / "drawings" / "PROJECT";
  CanvasFixture canvas;
  SampleProject sample{canvas};
  std::map<std::string, std::string> before;

  SavedProject() {
    EXPECT_TRUE(saveDrawingToDirectory(canvas.stack, folder, FlatCopy::Yes, sample.title));
    // An edit that the failing save would have written.
    canvas.stack.activeTabName = "";
    canvas.stack.addNewLayer();
    canvas.stack.activeImageView()->setImage(Image::filled(8, 8, Color::black()));
    before = snapshot(home.path());
  }
};

TEST(ProjectSaveFailure, AnyFailingStepLeavesThePreviousProjectIntactAndSaysSo) {
  struct Case {
    const char* name;
    const char* operation;
    int call;
    const char* file;
  } cases[] = {
      {"marking the previous version as the save's backup", "write", 1, ""},
      {"setting the previous version aside", "rename", 1, ""},
      {"creating the new folder", "mkdir", 2, ""},
      {"the first record", "write", 2, ""},
      {"a picture", "write", 0, "flat.png"},
      {"the layer list", "write", 0, "layers.txt"},
      {"flushing the folder", "sync", 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SavedProject project;
    FailingFileSystem files;
    files.operation = c.operation;
    files.failOnCall = c.call;
    files.fileName = c.file;
    Result<void> saved = saveDrawingToDirectory(project.canvas.stack, project.folder, FlatCopy::Yes,
                                                project.sample.title, files);
    ASSERT_FALSE(saved);
    EXPECT_NE(saved.error().message.find("could not be saved"), std::string::npos) << saved.error().message;
    EXPECT_TRUE(snapshot(project.home.path()) == project.before) << fileNames(project.home.path());
  }
}

TEST(ProjectSaveFailure, WhenEvenTheRollBackFailsTheNextOpeningRestoresThePreviousVersion) {
  SavedProject project;
  struct BrokenRollBack : FailingFileSystem {
    Result<void> removeTree(const fs::path&) override { return Error{"busy"}; }
  } broken;
  broken.operation = "write";
  broken.fileName = "layers.txt";
  Result<void> saved = saveDrawingToDirectory(project.canvas.stack, project.folder, FlatCopy::Yes, std::nullopt, broken);
  ASSERT_FALSE(saved);
  EXPECT_NE(saved.error().message.find("PROJECT_bak"), std::string::npos) << saved.error().message;

  CanvasFixture reopened;
  ASSERT_TRUE(loadDrawingLayers(reopened.stack, project.folder));
  EXPECT_EQ(reopened.stack.layers.size(), 5u);  // the previous save, not the unfinished one
  EXPECT_EQ(snapshot(project.home.path()), project.before);
}

TEST(ProjectSaveFailure, AReadOnlyParentFailsCleanly) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  SavedProject project;
  const fs::path drawings = project.folder.parent_path();
  ASSERT_EQ(chmod(drawings.c_str(), 0555), 0);
  Result<void> saved = saveDrawingToDirectory(project.canvas.stack, project.folder, FlatCopy::Yes, std::nullopt);
  chmod(drawings.c_str(), 0755);
  EXPECT_FALSE(saved);
  EXPECT_EQ(snapshot(project.home.path()), project.before);
}

TEST(ProjectSaveFailure, AFolderThatCannotBeCreatedIsReported) {
  testing::TempDir home;
  testing::writeText(home.path() / "drawings", "not a folder");
  CanvasFixture canvas;
  canvas.stack.addNewLayer();
  Result<void> saved = saveDrawingToDirectory(canvas.stack, home.path() / "drawings" / "P", FlatCopy::No, std::nullopt);
  EXPECT_FALSE(saved);
}

// What a crash at each point of a save leaves behind, and what the next listing makes of it.
TEST(ProjectRecovery, ALeftoverBackupIsRestoredOrRemoved) {
  enum class Left { BackupOnly, UnfinishedSave, FinishedSave, NoBackup };
  struct Case {
    const char* name;
    Left left;
    const char* expectedTitle;
  } cases[] = {
      {"crash after setting the previous version aside", Left::BackupOnly, "old"},
      {"crash while writing the new folder", Left::UnfinishedSave, "old"},
      {"crash before removing the backup", Left::FinishedSave, "new"},
      {"nothing to recover", Left::NoBackup, "new"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir home;
    const fs::path drawings = home.path() / "drawings";
    const fs::path project = drawings / "P";
    const fs::path backup = drawings / "P_bak";
    CanvasFixture canvas;
    canvas.stack.addNewLayer();
    ASSERT_TRUE(saveDrawingToDirectory(canvas.stack, c.left == Left::NoBackup ? project : backup, FlatCopy::No, "old"));
    if (c.left != Left::NoBackup) testing::writeText(backup / kSaveBackupMarker, "P");
    if (c.left == Left::NoBackup) testing::writeText(project / "title.txt", "new");
    if (c.left == Left::UnfinishedSave) {
      fs::create_directories(project);
      testing::writeText(project / "title.txt", "new");
    }
    if (c.left == Left::FinishedSave) {
      ASSERT_TRUE(saveDrawingToDirectory(canvas.stack, project, FlatCopy::No, "new"));
      fs::copy(project, backup);  // as if the removal never ran
      testing::writeText(backup / kSaveBackupMarker, "P");
    }

    recoverInterruptedSaves(drawings);
    EXPECT_FALSE(fs::exists(backup));
    EXPECT_EQ(loadDrawingTitle(project), c.expectedTitle);
    EXPECT_TRUE(fs::exists(project / "layers.txt"));
  }
}

// A file system whose power goes after a number of operations: nothing after that reaches the
// disk, not even the roll-back, so the folders stay exactly as the cut left them.
class PowerCut : public ProjectFileSystem {
 public:
  explicit PowerCut(int operations) : left_(operations) {}
  bool happened() const { return left_ < 0; }

  Result<void> writeFile(const fs::path& file, std::span<const uint8_t> bytes) override {
    return on() ? ProjectFileSystem::writeFile(file, bytes) : off();
  }
  Result<void> createDirectories(const fs::path& folder) override {
    return on() ? ProjectFileSystem::createDirectories(folder) : off();
  }
  Result<void> rename(const fs::path& from, const fs::path& to) override {
    return on() ? ProjectFileSystem::rename(from, to) : off();
  }
  Result<void> removeTree(const fs::path& entry) override {
    return on() ? ProjectFileSystem::removeTree(entry) : off();
  }
  Result<void> syncDirectory(const fs::path& folder) override {
    return on() ? ProjectFileSystem::syncDirectory(folder) : off();
  }

 private:
  bool on() { return --left_ >= 0; }
  static Error off() { return Error{"the power went"}; }
  int left_;
};

// A power cut after every step of a save in turn. Whatever it leaves, the next listing (or the
// next save, which settles first) finds exactly one project, the old version or the new, with no
// backup or marker left over and nothing for the orphan cleanup to take.
TEST(ProjectRecovery, APowerCutAtAnyStepOfASaveSettlesToExactlyOneProject) {
  testing::TempDir home;
  const fs::path drawings = home.path() / "drawings";
  const fs::path project = drawings / "P";
  CanvasFixture canvas({20, 20}, 1);  // small, so that the many saves stay quick
  canvas.stack.addNewLayer();
  canvas.stack.activeImageView()->setImage(Image::filled(8, 8, Color::black()));
  auto save = [&](const char* title, ProjectFileSystem& files = ProjectFileSystem::standard()) {
    return saveDrawingToDirectory(canvas.stack, project, FlatCopy::Yes, title, files);
  };
  ASSERT_TRUE(save("new"));
  const auto newVersion = snapshot(drawings);
  fs::remove_all(drawings);
  ASSERT_TRUE(save("old"));
  const auto oldVersion = snapshot(drawings);

  enum class Next { Listing, Save };
  for (int steps = 0;; ++steps) {
    ASSERT_LT(steps, 100) << "the save never finished";
    bool cut = false;
    for (Next next : {Next::Listing, Next::Save}) {
      SCOPED_TRACE("power cut after " + std::to_string(steps) + " steps, then the next " +
                   (next == Next::Listing ? "listing" : "save"));
      fs::remove_all(drawings);
      ASSERT_TRUE(save("old"));
      PowerCut files(steps);
      const bool finished = bool(save("new", files));
      cut = files.happened();
      if (next == Next::Listing) {
        ProjectCatalogue catalogue(drawings);
        EXPECT_EQ(catalogue.populateDrawings(), std::vector<fs::path>{project});
        catalogue.cleanupOrphanedDrawings();
        const auto after = snapshot(drawings);
        EXPECT_TRUE(after == newVersion || (after == oldVersion && !finished)) << fileNames(drawings);
      } else {
        // A marker the cut left in P must not come along into the new save.
        ASSERT_TRUE(save("new"));
        EXPECT_TRUE(snapshot(drawings) == newVersion) << fileNames(drawings);
      }
    }
    if (!cut) break;
  }
}

TEST(ProjectRecovery, SavingOverALeftoverBackupSettlesItFirst) {
  testing::TempDir home;
  const fs::path project = home.path() / "P";
  CanvasFixture canvas;
  canvas.stack.addNewLayer();
  ASSERT_TRUE(saveDrawingToDirectory(canvas.stack, home.path() / "P_bak", FlatCopy::No, "old"));
  testing::writeText(home.path() / "P_bak" / kSaveBackupMarker, "P");
  ASSERT_TRUE(saveDrawingToDirectory(canvas.stack, project, FlatCopy::No, "new"));
  EXPECT_FALSE(fs::exists(home.path() / "P_bak"));
  EXPECT_EQ(loadDrawingTitle(project), "new");
}

// Folders that someone else left: a save that wrote its layer list first and crashed (P
// incomplete, P_bak whole), and two projects that happen to be named "Summer" and "Summer_bak".
// Neither is ours to settle: both folders list, open and survive, and deleting one keeps the other.
TEST(ProjectRecovery, ABackupNameWeDidNotWriteIsAProjectOfItsOwn) {
  struct Case {
    const char* name;
    const char* project;
    bool projectComplete;
  } cases[] = {
      {"a save that wrote its layer list first and crashed", "P", false},
      {"two projects with twin names", "Summer", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir home;
    const fs::path drawings = home.path() / "drawings";
    const fs::path project = drawings / c.project;
    const fs::path twin = drawings / (std::string(c.project) + "_bak");
    CanvasFixture canvas;
    canvas.stack.addNewLayer();
    ASSERT_TRUE(saveDrawingToDirectory(canvas.stack, twin, FlatCopy::Yes, "whole"));
    if (c.projectComplete) {
      ASSERT_TRUE(saveDrawingToDirectory(canvas.stack, project, FlatCopy::Yes, "twin"));
    } else {
      fs::create_directories(project);
      fs::copy_file(twin / "layers.txt", project / "layers.txt");
    }
    const auto before = snapshot(drawings);

    std::vector<fs::path> listed = ProjectCatalogue(drawings).populateDrawings();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<fs::path>{project, twin}));
    for (const fs::path& folder : {project, twin}) {
      CanvasFixture opened;
      EXPECT_TRUE(loadDrawingLayers(opened.stack, folder)) << folder.filename();
    }
    EXPECT_TRUE(snapshot(drawings) == before) << fileNames(drawings);

    // Saving P sets its previous version aside under the hidden name, leaving the twin alone.
    const auto twinBefore = snapshot(twin);
    ASSERT_TRUE(saveDrawingToDirectory(canvas.stack, project, FlatCopy::Yes, "new"));
    EXPECT_EQ(loadDrawingTitle(project), "new");
    EXPECT_TRUE(snapshot(twin) == twinBefore) << fileNames(twin);
    EXPECT_FALSE(fs::exists(hiddenSaveBackupFolderOf(project)));

    // A save cut short there is settled from the hidden backup, and the twin stays as it was.
    fs::rename(project, hiddenSaveBackupFolderOf(project));
    testing::writeText(hiddenSaveBackupFolderOf(project) / kSaveBackupMarker, c.project);
    fs::create_directories(project);
    testing::writeText(project / "flat.png", "half");
    listed = ProjectCatalogue(drawings).populateDrawings();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<fs::path>{project, twin}));
    EXPECT_EQ(loadDrawingTitle(project), "new");
    EXPECT_FALSE(fs::exists(hiddenSaveBackupFolderOf(project)));
    EXPECT_FALSE(fs::exists(project / kSaveBackupMarker));
    EXPECT_TRUE(snapshot(twin) == twinBefore) << fileNames(twin);

    EXPECT_TRUE(deleteDrawingFolder(project));
    EXPECT_FALSE(fs::exists(project));
    EXPECT_EQ(loadDrawingTitle(twin), "whole");
    EXPECT_TRUE(fs::exists(twin / "layers.txt"));
  }
}

TEST(ProjectDelete, RemovesTheFolderAndOurBackupOfItButNothingALinkPointsTo) {
  testing::TempDir home;
  const fs::path outside = home.path() / "outside";
  fs::create_directories(outside);
  testing::writeText(outside / "keep.txt", "keep");
  const fs::path project = home.path() / "drawings" / "P";
  CanvasFixture canvas;
  canvas.stack.addNewLayer();
  ASSERT_TRUE(saveDrawingToDirectory(canvas.stack, project, FlatCopy::No, std::nullopt));
  fs::create_directory_symlink(outside, project / "link");
  fs::create_directories(home.path() / "drawings" / "P_bak");
  testing::writeText(home.path() / "drawings" / "P_bak" / kSaveBackupMarker, "P");
  fs::create_directory_symlink(outside, home.path() / "drawings" / "Q");

  EXPECT_TRUE(deleteDrawingFolder(project));
  EXPECT_TRUE(deleteDrawingFolder(home.path() / "drawings" / "Q"));  // a linked project: the link goes
  EXPECT_FALSE(fs::exists(project));
  EXPECT_FALSE(fs::exists(home.path() / "drawings" / "P_bak"));
  EXPECT_FALSE(entryExists(home.path() / "drawings" / "Q"));
  EXPECT_EQ(snapshot(outside).at("keep.txt"), "keep");
  EXPECT_TRUE(deleteDrawingFolder(project));  // already gone is fine
}

}  // namespace
}  // namespace quorlith
