#include <QApplication>
#include <QFileDialog>
#include <QPixmap>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <memory>

#include "cli/app_stage.h"
#include "cli/commands.h"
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

// The photo library of the desktop: a file chooser. A file that is not a readable picture is
// reported and leaves the project as it was.
class FileChooserImagePicker final : public ImagePicker {
 public:
  void setParent(QWidget* parent) { parent_ = parent; }
  void setAlerts(AlertPresenter* alerts) { alerts_ = alerts; }

  bool isSourceAvailable(PickerSource source) const override { return source == PickerSource::PhotoLibrary; }

  void present(PickerRequest request) override {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    auto* dialog = new QFileDialog(parent_, "Choose a photo", pictures,
                                   "Pictures (*.jpg *.jpeg *.png *.bmp *.gif *.webp *.tif *.tiff);;All files (*)");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    auto shared = std::make_shared<PickerRequest>(std::move(request));
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [this, shared](const QString& path) {
      Result<Image> picture = Image::decodeFile(path.toStdString());
      if (!picture) {
        if (alerts_) alerts_->present(Alert::plain("Photo not imported", picture.error().message, {{"OK", ButtonStyle::Cancel}}));
        if (shared->onCancel) shared->onCancel();
        return;
      }
      if (shared->onPicked) shared->onPicked(std::move(picture).value());
    });
    QObject::connect(dialog, &QDialog::rejected, dialog, [shared] {
      if (shared->onCancel) shared->onCancel();
    });
    dialog->open();
  }

 private:
  QWidget* parent_ = nullptr;
  AlertPresenter* alerts_ = nullptr;
};

// "--project ID" and "--size WxH" choose what the editor opens; the rest are window options.
struct EditorChoice {
  std::optional<std::string> project;
  Size size{1080, 1080};
};

std::optional<EditorChoice> takeEditorChoice(Args& args, std::ostream& err) {
  EditorChoice choice;
  Args rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--project") {
      auto value = optionValue(args, i, err);
      if (!value) return std::nullopt;
      choice.project = *value;
    } else if (args[i] == "--size") {
      auto value = optionValue(args, i, err);
      if (!value) return std::nullopt;
      int width = 0, height = 0;
      const char* begin = value->data();
      const char* end = begin + value->size();
      auto [afterWidth, widthError] = std::from_chars(begin, end, width);
      bool ok = widthError == std::errc() && afterWidth < end && (*afterWidth == 'x' || *afterWidth == 'X');
      if (ok) {
        auto [afterHeight, heightError] = std::from_chars(afterWidth + 1, end, height);
        ok = heightError == std::errc() && afterHeight == end;
      }
      if (!ok || width < 200 || height < 200 || width > 3500 || height > 3500) {
        err << "quorlith: --size takes WIDTHxHEIGHT in pixels, 200 to 3500 each, not '" << *value << "'\n";
        return std::nullopt;
      }
      choice.size = {static_cast<double>(width), static_cast<double>(height)};
    } else {
      rest.push_back(args[i]);
    }
  }
  args = rest;
  return choice;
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

int runAppWindow(const Args& arguments, std::ostream& out, std::ostream& err) {
  Args args = arguments;
  auto choice = takeEditorChoice(args, err);
  if (!choice) return kExitUsage;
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
  UserDefaults defaults;
  FileChooserImagePicker picker;
  AppStage stage(queue, options->screen, picker, defaults);
  picker.setAlerts(&stage.alerts());
  Result<void> opened = choice->project ? stage.openProject(*choice->project) : stage.openNewProject(choice->size);
  if (!opened) {
    err << "quorlith: " << opened.error().message << "\n";
    return kExitUsage;
  }
  // Until the gallery exists, a closed editor makes way for the next: the saved project again,
  // or a new one.
  stage.onEditorClosed = [&](EditorOutcome outcome, const std::string& drawingID) {
    Result<void> next = outcome == EditorOutcome::Saved && !drawingID.empty() ? stage.openProject(drawingID)
                                                                               : stage.openNewProject(choice->size);
    if (!next) err << "quorlith: " << next.error().message << "\n";
    if (outcome == EditorOutcome::Saved) {
      out << "Saved the project " << drawingID << " (quorlith --project " << drawingID << " opens it again)\n";
      stage.hud().show(HudMessage::success("Project saved"));
    }
  };
  GestureRouter router(queue, stage.root());
  shell::AppWindow window(queue, router, {options->screen, options->zoom.value_or(fittingZoom(options->screen)), "Quorlith"});
  picker.setParent(&window);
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
