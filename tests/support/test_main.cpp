// Test entry point: Qt's offscreen platform (fonts and painting need a GUI application), and a
// temporary app home so no test touches the user's projects or preferences.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>

#include "platform/paths/paths.h"
#include "tests/support/temp_dir.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  quorlith::testing::TempDir home;
  quorlith::Paths::setAppHome(home.path());
  return RUN_ALL_TESTS();
}
