#include <gtest/gtest.h>

#include <set>

#include "core/project_catalogue.h"
#include "core/project_store.h"
#include "tests/core/project_test_support.h"
#include "tests/editor/editor_fixture.h"

namespace quorlith::testing {
namespace {

namespace fs = std::filesystem;

// Whatever folder the gallery lists, the editor opens: the same project, not a refusal followed
// by an empty new project. A "_bak" name our own save did not mark is an ordinary project.
TEST(ListedProjectsOpen, EveryFolderTheGalleryListsOpensInTheEditor) {
  EditorFixture f;
  const fs::path stored = photoDirectory(f.storedProject(2));
  const struct {
    std::string name;
    bool listed;
  } rows[] = {
      {"Summer_bak", true},
      {"Caf\xC3\xA9 Flyer", true},
      {std::string(200, 'y'), true},
      {std::string(201, 'x'), false},
      {".hidden", false},
  };
  for (const auto& row : rows) fs::copy(stored, drawingsDirectory() / row.name, fs::copy_options::recursive);

  std::set<std::string> ours{stored.filename().string()};
  for (const auto& row : rows) ours.insert(row.name);
  std::set<std::string> listed;
  for (const fs::path& folder : ProjectCatalogue().populateDrawings()) {
    const std::string id = folder.filename().string();
    if (!ours.contains(id)) continue;  // left by earlier tests in the same app home
    SCOPED_TRACE(id);
    listed.insert(id);
    f.open({1080, 1080}, id);
    EXPECT_FALSE(f.presenters.alerts.visible()) << f.presenters.alerts.visible()->message;
    EXPECT_FALSE(f.editor->isNewDrawing);
    EXPECT_EQ(f.editor->drawingID, id);
    EXPECT_EQ(f.editor->layerStack().layers.size(), 2u);
  }
  for (const auto& row : rows) EXPECT_EQ(listed.contains(row.name), row.listed) << row.name;
  EXPECT_TRUE(listed.contains(stored.filename().string()));
}

}  // namespace
}  // namespace quorlith::testing
