#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QFile>
#include <QFileDialog>
#include <QPixmap>
#include <QScreen>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <memory>

#include "app/app_delegate_desktop_entry.h"
#include "app/app_root.h"
#include "app/window_actions.h"
#include "cli/desktop_url_opener.h"
#include "cli/desktop_window.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "platform/gestures/gesture_router.h"
#include "platform/image/picture_file.h"
#include "platform/instance/single_instance.h"
#include "platform/log/log.h"
#include "platform/paths/paths.h"
#include "platform/ui/xdg_mail_composer.h"
#include "platform/runloop/main_queue.h"
#include "shell/app_window.h"
#include "shell/drop_and_paste.h"
#include "shell/desktop_sinks.h"
#include "shell/print_panel.h"
#include "shell/qt_camera.h"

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

// The photo library of the desktop: a file chooser. The chosen file goes to the screen unread
// when it takes files (the editor checks it at once and decodes it on a worker, so the window
// stays responsive); otherwise it is read here, and one that is not a readable picture is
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
      // The user chose this file, so a link to a picture is followed; the name goes to the file
      // system as its bytes, not as UTF-8 text.
      const QByteArray name = QFile::encodeName(path);
      const std::filesystem::path file(std::string(name.constData(), static_cast<size_t>(name.size())));
      if (shared->onPickedFile) {
        shared->onPickedFile(file);
        return;
      }
      // Its header is checked first: a file that is not a picture is refused unread.
      Result<Image> picture = readPictureFile(file);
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

// "--action NAME" performs a quick action at start (or hands it to the running app);
// "--install-desktop-entry" writes the user's desktop entry for this program.
struct LaunchChoice {
  std::optional<QuickAction> action;
  bool installDesktopEntry = false;
};

std::optional<LaunchChoice> takeLaunchChoice(Args& args, std::ostream& err) {
  LaunchChoice choice;
  Args rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--action") {
      auto value = optionValue(args, i, err);
      if (!value) return std::nullopt;
      choice.action = quickActionNamed(*value);
      if (!choice.action) {
        err << "quorlith: --action takes FlyerPortrait, FlyerLandscape or NewProjectBox, not '" << *value << "'\n";
        return std::nullopt;
      }
    } else if (args[i] == "--install-desktop-entry") {
      choice.installDesktopEntry = true;
    } else {
      rest.push_back(args[i]);
    }
  }
  args = rest;
  return choice;
}

int installEntry(std::ostream& out, std::ostream& err) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    err << "quorlith: cannot tell where this program is: " << error.message() << "\n";
    return kExitFailure;
  }
  Result<std::filesystem::path> written = installDesktopEntry(self);
  if (!written) {
    err << "quorlith: cannot write the desktop entry: " << written.error().message << "\n";
    return kExitFailure;
  }
  out << "Wrote the desktop entry " << written->string() << " (it runs " << self.string() << ")\n";
  return kExitOk;
}

// "--project ID" and "--size WxH" choose what the editor opens; the rest are window options.
struct EditorChoice {
  std::optional<std::string> project;
  std::optional<Size> size;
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
      choice.size = Size{static_cast<double>(width), static_cast<double>(height)};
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
  auto launch = takeLaunchChoice(args, err);
  if (!launch) return kExitUsage;
  auto options = parseWindowOptions(args, err);
  if (!options) return kExitUsage;
  if (options->listDevices) return listDevices(out);
  if (launch->installDesktopEntry) return installEntry(out, err);

  // One running app per app home: a second start hands its quick action over and ends.
  const std::vector<std::string> actionNames(kQuickActionNames.begin(), kQuickActionNames.end());
  std::unique_ptr<SingleInstance> instance;
  if (Result<InstanceClaim> claim = SingleInstance::claim(Paths::appHome(), actionNames); !claim) {
    diagnostic("running without the single-instance socket: " + claim.error().message);
  } else if (claim->instance) {
    instance = std::move(claim->instance);
  } else {
    if (!launch->action) {
      err << "quorlith: the app is running already for " << Paths::appHome().string()
          << " (quorlith --action NAME hands it a quick action)\n";
      return kExitFailure;
    }
    Result<HandOver> handed = SingleInstance::handOver(Paths::appHome(), quickActionName(*launch->action), actionNames);
    if (!handed) {
      err << "quorlith: cannot hand the action to the running app: " << handed.error().message << "\n";
      return kExitFailure;
    }
    if (*handed == HandOver::Delivered) {
      out << "Handed " << quickActionName(*launch->action) << " to the running app\n";
      return kExitOk;
    }
    // The running app ended meanwhile: this start becomes the app.
    if (Result<InstanceClaim> again = SingleInstance::claim(Paths::appHome(), actionNames); again && again->instance)
      instance = std::move(again->instance);
  }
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

  // Without --device a large desktop gets the resizable window, at the frame it last had.
  const shell::WindowGeometry remembered(Paths::appHome() / "window.ini");
  const std::optional<QRect> desktopFrame = desktopWindowFrame(*options, remembered);
  const double zoom = desktopFrame ? options->zoom.value_or(1) : options->zoom.value_or(fittingZoom(options->screen));
  if (desktopFrame) options->screen = desktopScreen(*desktopFrame, zoom);

  MainQueue queue(ClockKind::Steady);
  ScopedMainQueue installed(queue);
  UserDefaults defaults;
  FileChooserImagePicker picker;
  XdgMailComposer mail(queue);
  DesktopUrlOpener urls;
  // The share sheet, the PDF menu and printing end in the desktop's own dialogs and services.
  shell::QtSaveFileChooser saveChooser;
  shell::QtClipboard clipboard;
  shell::QtFileLauncher launcher;
  shell::QtPrintPanel printPanel;
  // The import offers "Camera" while Qt Multimedia finds a video input.
  shell::QtCamera camera(queue);
  AppRoot root(AppRootServices{queue, options->screen, defaults, picker, mail, urls, AppConfiguration::standard(), {},
                               DesktopSinks{saveChooser, clipboard, launcher}, &printPanel, &camera});
  picker.setAlerts(&root.alerts());
  root.launch();
  // --project and --size open the editor at once, over the gallery.
  if (choice->project || choice->size) {
    Result<void> opened = choice->project ? root.openProject(*choice->project) : root.openNewProject(*choice->size);
    if (!opened) {
      err << "quorlith: " << opened.error().message << "\n";
      return kExitUsage;
    }
  }
  for (const std::string& action : options->calls) {
    MVDrawingViewController* editor = root.visibleEditor();
    ActionTable* actions = editor ? &editor->actions() : root.gallery() ? &root.gallery()->actions() : nullptr;
    Result<void> done = actions ? actions->call(action) : Result<void>(Error{"no screen is open"});
    if (!done) {
      err << "quorlith: --call " << action << ": " << done.error().message << "\n";
      return kExitUsage;
    }
  }
  root.onEditorClosed = [&](EditorOutcome outcome, const std::string& drawingID) {
    if (outcome == EditorOutcome::Saved)
      out << "Saved the project " << drawingID << " (quorlith --project " << drawingID << " opens it again)\n";
  };
  GestureRouter router(queue, root.root());
  shell::AppWindow window(queue, router, {options->screen, zoom, "Quorlith",
                                          desktopFrame ? shell::WindowSizing::FollowsWindow : shell::WindowSizing::Fixed});
  if (desktopFrame) {
    window.setGeometry(*desktopFrame);
    window.onScreenChanged = [&](const Screen& screen) { root.setScreen(screen); };
  }
  picker.setParent(&window);
  saveChooser.setParent(&window);
  printPanel.setParent(&window);
  window.onReturnToForeground = [&] { root.appDelegate().applicationWillEnterForeground(); };
  // Keys and Ctrl+wheel run the actions of the screen in view by name, as scripts do.
  window.onAction = [&](const std::string& action, const std::vector<std::string>& args) {
    if (Result<void> done = runWindowAction(root, action, args); !done) diagnostic(done.error().message);
  };
  // Files dropped on the window, Ctrl+V and Ctrl+C outside typing; the system clipboard.
  shell::DropAndPaste dropAndPaste(window, queue);
  // Closing the window over unsaved work asks first, in the window's own drawn dialog.
  window.onCloseRequested = [&](std::function<void()> closeWindow) {
    root.askBeforeClosingWindow(std::move(closeWindow));
  };
  window.show();
  // Quick actions: the one this start was asked for, and those later starts hand over.
  auto performQuickAction = [&](QuickAction action) {
    MVAppDelegate& app = root.appDelegate();
    app.performActionForShortcutItem(app.shortcutItemForAction(action), [action](bool handled) {
      if (!handled) diagnostic("the quick action " + std::string(quickActionName(action)) + " was not handled");
    });
  };
  if (launch->action) performQuickAction(*launch->action);
  std::unique_ptr<QSocketNotifier> handedOver;
  if (instance) {
    handedOver = std::make_unique<QSocketNotifier>(instance->fileDescriptor(), QSocketNotifier::Read);
    QObject::connect(handedOver.get(), &QSocketNotifier::activated, &window, [&] {
      for (const std::string& name : instance->readPendingActions()) {
        if (auto action = quickActionNamed(name)) {
          window.raise();
          window.activateWindow();
          performQuickAction(*action);
        }
      }
    });
  }
  if (!options->screenshot.empty()) {
    // Half a second lets the window manager map and the first frame reach the display.
    QTimer::singleShot(static_cast<int>(options->screenshotDelay * 1000), &window, [&] {
      QPixmap shot = window.screen()->grabWindow(window.winId());
      bool saved = shot.save(QString::fromStdString(options->screenshot), "PNG");
      if (saved)
        out << "Saved a screenshot of the window to " << options->screenshot << "\n";
      else
        err << "quorlith: cannot save the screenshot to " << options->screenshot << "\n";
      application.exit(saved ? kExitOk : kExitFailure);
    });
  }
  const int exitCode = application.exec();
  if (desktopFrame) remembered.save(window.geometry());
  return exitCode;
}

}  // namespace quorlith::cli
