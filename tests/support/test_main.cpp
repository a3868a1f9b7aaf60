// Test entry point: Qt's offscreen platform (fonts and painting need a GUI application; window
// tests get a widget application), and a temporary app home so no test touches the user's projects or preferences.
#include <gtest/gtest.h>

#ifdef QUORLITH_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif
#include <cstdlib>

#include "platform/paths/paths.h"
#include "tests/support/temp_dir.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TestApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  quorlith::testing::TempDir home;
  quorlith::Paths::setAppHome(home.path());
  quorlith::Paths::setPhotoAlbum(home.path() / "Pictures" / "Quorlith");
  return RUN_ALL_TESTS();
}
