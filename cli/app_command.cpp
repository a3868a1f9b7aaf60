#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <iomanip>

#include "cli/commands.h"
#include "cli/demo_scene.h"
#include "cli/options.h"
#include "platform/gestures/gesture_router.h"
#include "platform/runloop/main_queue.h"
#include "shell/app_window.h"

namespace quorlith::cli {
namespace {

bool hasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

// The largest zoom up to 1 at which the whole device screen fits the desktop's free area.
double fittingZoom(const Screen& screen) {
  QScreen* desktop = QGuiApplication::primaryScreen();
  if (!desktop) return 1;
  QRect free = desktop->availableGeometry();
  double zoom = std::min({1.0, (free.height() - 48) / screen.bounds.height, (free.width() - 16) / screen.bounds.width});
  return std::max(0.25, std::floor(zoom * 20) / 20);  // in steps of 5 %
}

}  // namespace

int listDevices(std::ostream& out) {
  out << std::left << std::setw(12) << "name" << std::setw(14) << "points" << std::setw(7) << "scale"
      << std::setw(14) << "pixels" << "idiom\n";
  for (const Screen& s : Screen::profiles()) {
    auto dims = [](Size size) { return std::to_string(std::lround(size.width)) + "x" + std::to_string(std::lround(size.height)); };
    out << std::setw(12) << s.name << std::setw(14) << dims(s.bounds) << std::setw(7) << s.scale
        << std::setw(14) << dims(s.nativeBounds) << (s.idiom == Idiom::Pad ? "pad" : "phone") << "\n";
  }
  return kExitOk;
}

int runAppWindow(const Args& args, std::ostream& out, std::ostream& err) {
  auto options = parseWindowOptions(args, err);
  if (!options) return kExitUsage;
  if (options->listDevices) return listDevices(out);
  if (!hasDisplay()) {
    err << "quorlith: no display is available (DISPLAY and WAYLAND_DISPLAY are unset).\n"
           "Run `quorlith demo` for the headless demo, or start the app under Xvfb.\n";
    return kExitFailure;
  }

  int argc = 1;
  char name[] = "quorlith";
  char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  QApplication::setApplicationName("Quorlith");

  MainQueue queue(ClockKind::Steady);
  ScopedMainQueue installed(queue);
  auto scene = makeDemoScene(options->screen);
  GestureRouter router(queue, scene->root);
  shell::AppWindow window(queue, router, {options->screen, options->zoom.value_or(fittingZoom(options->screen)), "Quorlith"});
  window.show();
  if (!options->screenshot.empty()) {
    // Half a second lets the window manager map and the first frame reach the display.
    QTimer::singleShot(500, &window, [&] {
      QPixmap shot = window.screen()->grabWindow(window.winId());
      bool saved = shot.save(QString::fromStdString(options->screenshot), "PNG");
      if (saved)
        out << "Saved a screenshot of the window to " << options->screenshot << "\n";
      else
        err << "quorlith: cannot save the screenshot to " << options->screenshot << "\n";
      application.exit(saved ? kExitOk : kExitFailure);
    });
  }
  return application.exec();
}

}  // namespace quorlith::cli
