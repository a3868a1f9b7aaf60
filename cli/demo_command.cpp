#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "cli/commands.h"
#include "cli/demo_scene.h"
#include "cli/options.h"
#include "platform/gestures/gesture_router.h"
#include "platform/gestures/touch_injector.h"
#include "platform/paths/paths.h"
#include "platform/render/renderer.h"
#include "platform/runloop/main_queue.h"

namespace quorlith::cli {

// Builds the demo scene, plays a few gestures on it with the virtual clock (drag the star, twist
// the card, press the colour button) and writes what the screen then shows as a PNG.
int runDemoCommand(const Args& args, std::ostream& out, std::ostream& err) {
  std::filesystem::path output = Paths::appHome() / "demo.png";
  Args windowArgs;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--out") {
      auto value = optionValue(args, i, err);
      if (!value) return kExitUsage;
      output = *value;
    } else if (args[i] == "--help") {
      out << "Usage: quorlith demo [--out FILE] [--device NAME]\n";
      return kExitOk;
    } else {
      windowArgs.push_back(args[i]);
    }
  }
  auto options = parseWindowOptions(windowArgs, err);
  if (!options) return kExitUsage;

  std::unique_ptr<QGuiApplication> application;
  if (!QGuiApplication::instance()) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "quorlith";
    static char* argv[] = {name, nullptr};
    application = std::make_unique<QGuiApplication>(argc, argv);
  }

  MainQueue queue(ClockKind::Virtual);
  ScopedMainQueue installed(queue);
  auto scene = makeDemoScene(options->screen);
  GestureRouter router(queue, scene->root);
  TouchInjector fingers(router);
  auto centreOf = [&](const std::shared_ptr<View>& view) { return view->superview()->convertPointTo(view->center(), nullptr); };
  Point star = centreOf(scene->pictures[2]);
  fingers.drag(star, star + Point{-40, -150});
  fingers.rotate(centreOf(scene->pictures[0]), 80, 0.35);
  fingers.tap(centreOf(scene->colourButton));
  queue.advance(1);

  Image screen = renderView(*scene->root, options->screen.scale, Opacity::Opaque);
  std::error_code ec;
  if (output.has_parent_path()) std::filesystem::create_directories(output.parent_path(), ec);
  if (auto written = screen.writeFile(output, ImageFormat::Png); !written) {
    err << "quorlith: cannot write " << output.string() << ": " << written.error().message << "\n";
    return kExitFailure;
  }
  out << "Rendered the demo scene (" << screen.pixelWidth() << "x" << screen.pixelHeight() << " pixels, "
      << options->screen.name << ") to " << output.string() << "\n";
  return kExitOk;
}

}  // namespace quorlith::cli
