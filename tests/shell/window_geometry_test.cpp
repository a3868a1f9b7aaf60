// Where the desktop window opens: the frame it had, kept in the app home, fitted to the desktop
// it opens on; and which desktops get the resizable window at all.
#include "shell/window_geometry.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_dir.h"

namespace quorlith::shell {
namespace {

TEST(WindowGeometry, TheLastFrameComesBackAndAnUnusableOneIsIgnored) {
  testing::TempDir dir;
  WindowGeometry geometry(dir.path() / "window.ini");
  EXPECT_FALSE(geometry.load()) << "nothing saved yet";
  geometry.save(QRect(120, 80, 1400, 900));
  EXPECT_EQ(geometry.load(), QRect(120, 80, 1400, 900));
  EXPECT_EQ(WindowGeometry(dir.path() / "window.ini").load(), QRect(120, 80, 1400, 900)) << "a later start reads it";

  geometry.save(QRect(0, 0, 40, 30));
  EXPECT_FALSE(geometry.load()) << "too small to use";
  std::ofstream(dir.path() / "window.ini") << "[window]\nframe=garbage\n";
  EXPECT_FALSE(geometry.load());
}

TEST(WindowGeometry, AFrameIsFittedIntoTheDesktopItOpensOn) {
  const QRect desktop(0, 0, 1920, 1040);
  struct Row {
    const char* what;
    std::optional<QRect> saved;
    QRect expected;
  };
  const Row rows[] = {
      {"first start: the default size, centred", std::nullopt, QRect(320, 120, 1280, 800)},
      {"a saved frame that fits stays", QRect(50, 60, 900, 700), QRect(50, 60, 900, 700)},
      {"past the right and bottom edges it moves back", QRect(1700, 900, 800, 600), QRect(1120, 440, 800, 600)},
      {"off the top left it moves in", QRect(-300, -50, 800, 600), QRect(0, 0, 800, 600)},
      {"larger than the desktop it shrinks", QRect(0, 0, 3000, 2000), QRect(0, 0, 1920, 1040)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(WindowGeometry::placeWithin(row.saved, desktop, WindowGeometry::kDefaultSize), row.expected);
  }
  // On a desktop smaller than the default the window takes what there is.
  EXPECT_EQ(WindowGeometry::placeWithin(std::nullopt, QRect(0, 0, 1100, 700), WindowGeometry::kDefaultSize),
            QRect(0, 0, 1100, 700));
}

TEST(WindowGeometry, OnlyDesktopsLargerThanATabletGetTheResizableWindow) {
  EXPECT_TRUE(WindowGeometry::desktopIsLargerThanTablet(QRect(0, 0, 1280, 760)));
  EXPECT_TRUE(WindowGeometry::desktopIsLargerThanTablet(QRect(0, 0, 1366, 728)));
  EXPECT_FALSE(WindowGeometry::desktopIsLargerThanTablet(QRect(0, 0, 1024, 740)));
  EXPECT_FALSE(WindowGeometry::desktopIsLargerThanTablet(QRect(0, 0, 360, 700)));
}

}  // namespace
}  // namespace quorlith::shell
