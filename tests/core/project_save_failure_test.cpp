#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/project_store.h"
#include "tests/core/project_test_support.h"
#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {

using testing::CanvasFixture;
using testing::SampleProject;
using testing::snapshot;
namespace fs = std::filesystem;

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
      {"setting the previous version aside", "rename", 1, ""},
      {"creating the new folder", "mkdir", 2, ""},
      {"the first record", "write", 1, ""},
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
    EXPECT_EQ(snapshot(project.home.path()), project.before);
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
    if (c.left == Left::NoBackup) testing::writeText(project / "title.txt", "new");
    if (c.left == Left::UnfinishedSave) {
      fs::create_directories(project);
      testing::writeText(project / "title.txt", "new");
    }
    if (c.left == Left::FinishedSave) {
      ASSERT_TRUE(saveDrawingToDirectory(canvas.stack, project, FlatCopy::No, "new"));
      fs::copy(project, backup);  // as if the removal never ran
    }

    recoverInterruptedSaves(drawings);
    EXPECT_FALSE(fs::exists(backup));
    EXPECT_EQ(loadDrawingTitle(project), c.expectedTitle);
    EXPECT_TRUE(fs::exists(project / "layers.txt"));
  }
}

TEST(ProjectRecovery, SavingOverALeftoverBackupSettlesItFirst) {
  testing::TempDir home;
  const fs::path project = home.path() / "P";
  CanvasFixture canvas;
  canvas.stack.addNewLayer();
  ASSERT_TRUE(saveDrawingToDirectory(canvas.stack, home.path() / "P_bak", FlatCopy::No, "old"));
  ASSERT_TRUE(saveDrawingToDirectory(canvas.stack, project, FlatCopy::No, "new"));
  EXPECT_FALSE(fs::exists(home.path() / "P_bak"));
  EXPECT_EQ(loadDrawingTitle(project), "new");
}

TEST(ProjectDelete, RemovesTheFolderAndItsBackupButNothingALinkPointsTo) {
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
