#include "cli/headless_application.h"

#include <cstdlib>

#include <QGuiApplication>

namespace quorlith::cli {

std::unique_ptr<QCoreApplication> makeHeadlessApplication(HeadlessNeeds needs) {
  if (QCoreApplication::instance()) return nullptr;
  // Qt keeps the argument vector for the application's whole life.
  static int argc = 1;
  static char name[] = "quorlith";
  static char* argv[] = {name, nullptr};
  if (needs == HeadlessNeeds::Pictures) return std::make_unique<QCoreApplication>(argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace quorlith::cli
