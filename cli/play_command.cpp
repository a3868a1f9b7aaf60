// quorlith play: runs a session script headless on the virtual clock (see docs/session-scripts.md).
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "cli/app_stage.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "cli/session_dump.h"
#include "cli/test_photo.h"
#include "platform/gestures/gesture_router.h"
#include "platform/gestures/touch_injector.h"
#include "platform/paths/paths.h"
#include "platform/render/renderer.h"
#include "platform/view/button.h"
#include "platform/view/text_input.h"

namespace quorlith::cli {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUsage =
    "Usage: quorlith play SCRIPT.jsonl [--home DIR] [--device NAME] [--stable-ids]\n"
    "  Runs a session script headless on the virtual clock: one JSON step per line.\n"
    "  --home DIR      the app home to work in (projects and preferences)\n"
    "  --device NAME   the device profile to start with (see quorlith --list-devices)\n"
    "  --stable-ids    dumps show identifiers as #1, #2, ... in order of appearance\n"
    "Dumps go to standard output; notes and errors to standard error. See docs/session-scripts.md.\n";

// A step that cannot run: the script is wrong (exit 2) or the machine failed it (exit 1).
struct StepError {
  std::string message;
  int status = kExitUsage;
};
using StepResult = std::optional<StepError>;

StepError bad(std::string message) { return {std::move(message), kExitUsage}; }

std::optional<Point> pointOf(const QJsonValue& value) {
  const QJsonArray pair = value.toArray();
  if (!value.isArray() || pair.size() != 2 || !pair[0].isDouble() || !pair[1].isDouble()) return std::nullopt;
  return Point{pair[0].toDouble(), pair[1].toDouble()};
}

std::string text(const QJsonValue& value) { return value.toString().toStdString(); }

// The frontmost visible button that runs the named action, in the root's coordinates.
std::optional<Point> findButton(const std::shared_ptr<View>& view, const std::string& action) {
  if (view->isHidden() || view->alpha() < 0.01) return std::nullopt;
  const auto& children = view->subviews();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (auto found = findButton(*it, action)) return found;
  if (auto* button = dynamic_cast<Button*>(view.get()); button && button->actionName() == action)
    return view->convertPointTo(view->bounds().center(), nullptr);
  return std::nullopt;
}

class SessionPlayer {
 public:
  SessionPlayer(fs::path script, Screen screen, bool stableIds, std::ostream& out, std::ostream& err)
      : script_(std::move(script)), out_(out), err_(err), aliases_(stableIds), defaults_() {
    installStage(screen);
  }

  int run() {
    std::ifstream in(script_);
    if (!in) {
      err_ << "quorlith play: cannot read " << script_.string() << "\n";
      return kExitFailure;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      if (line.find_first_not_of(" \t\r") == std::string::npos || line.front() == '#') continue;
      if (StepResult failed = runLine(line)) {
        err_ << script_.string() << ":" << number << ": " << failed->message << "\n";
        return failed->status;
      }
      queue_.advance(0);  // work queued for the next turn runs before the next step
    }
    return kExitOk;
  }

 private:
  void installStage(const Screen& screen) {
    fingers_.reset();
    router_.reset();
    stage_ = std::make_unique<AppStage>(queue_, screen, picker_, defaults_);
    router_ = std::make_unique<GestureRouter>(queue_, stage_->root());
    fingers_ = std::make_unique<TouchInjector>(*router_);
  }

  MVDrawingViewController* openEditor() const {
    MVDrawingViewController* editor = stage_->editor();
    return editor && !editor->isTornDown() ? editor : nullptr;
  }

  StepResult runLine(const std::string& line) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(line), &parseError);
    if (parseError.error != QJsonParseError::NoError)
      return bad("not JSON: " + parseError.errorString().toStdString());
    if (!document.isObject()) return bad("a step is a JSON object such as {\"advance\": 0.5}");
    const QJsonObject step = document.object();
    const QStringList keys = step.keys();
    const bool callWithArgs = keys.size() == 2 && step.contains("call") && step.contains("args");
    if (keys.size() != 1 && !callWithArgs) return bad("a step has exactly one name (\"call\" may add \"args\")");
    const QString name = step.contains("call") ? QString("call") : keys.front();
    return runStep(name.toStdString(), step.value(name), step);
  }

  StepResult runStep(const std::string& name, const QJsonValue& value, const QJsonObject& step) {
    if (name == "device") return device(value);
    if (name == "openEditor") return openEditorStep(value);
    if (name == "call") return call(value, step.value("args"));
    if (name == "press") return press(value);
    if (name == "tap") return tap(value);
    if (name == "pan") return panStep(value);
    if (name == "pinch") return pinchStep(value);
    if (name == "rotate") return rotateStep(value);
    if (name == "type") return type(value);
    if (name == "alert") return alert(value);
    if (name == "pick") return pick(value);
    if (name == "camera") return camera(value);
    if (name == "failWrites") return failWrites(value);
    if (name == "advance") return advance(value);
    if (name == "dump") return dump(value);
    if (name == "screenshot") return screenshot(value);
    return bad("unknown step \"" + name + "\"");
  }

  StepResult device(const QJsonValue& value) {
    auto screen = Screen::profile(text(value));
    if (!value.isString() || !screen) return bad("unknown device \"" + text(value) + "\" (see quorlith --list-devices)");
    if (stage_->editor()) return bad("the device is chosen before an editor opens");
    installStage(*screen);
    return std::nullopt;
  }

  StepResult openEditorStep(const QJsonValue& value) {
    const QJsonObject request = value.toObject();
    Result<void> opened = Result<void>::success();
    if (value.isObject() && request.size() == 1 && request.contains("size")) {
      auto pixels = pointOf(request.value("size"));
      if (!pixels) return bad("openEditor's size is [width, height] in pixels");
      opened = stage_->openNewProject({pixels->x, pixels->y});
    } else if (value.isObject() && request.size() == 1 && request.value("project").isString()) {
      opened = stage_->openProject(aliases_.resolve(text(request.value("project"))));
    } else {
      return bad("openEditor takes {\"size\": [width, height]} or {\"project\": \"ID\"}");
    }
    if (!opened) return bad(opened.error().message);
    return std::nullopt;
  }

  StepResult call(const QJsonValue& value, const QJsonValue& argsValue) {
    if (!value.isString()) return bad("call takes an action name");
    MVDrawingViewController* editor = openEditor();
    if (!editor) return bad("no editor is open to call \"" + text(value) + "\"");
    ActionArgs args;
    if (!argsValue.isUndefined()) {
      if (!argsValue.isArray()) return bad("args is a list of strings and numbers");
      for (const QJsonValue& arg : argsValue.toArray()) {
        if (arg.isString())
          args.push_back(text(arg));
        else if (arg.isDouble())
          args.push_back(QString::number(arg.toDouble(), 'g', 17).toStdString());
        else
          return bad("args is a list of strings and numbers");
      }
    }
    if (Result<void> done = editor->actions().call(text(value), args); !done) return bad(done.error().message);
    return std::nullopt;
  }

  StepResult press(const QJsonValue& value) {
    std::string action;
    double seconds = -1;
    if (value.isString()) {
      action = text(value);
    } else if (value.isObject() && value.toObject().value("action").isString()) {
      action = text(value.toObject().value("action"));
      const QJsonValue hold = value.toObject().value("seconds");
      if (!hold.isDouble() || hold.toDouble() < 0 || hold.toDouble() > 3600)
        return bad("press's seconds is a number from 0 to 3600");
      seconds = hold.toDouble();
    } else {
      return bad("press takes an action name or {\"action\": NAME, \"seconds\": S}");
    }
    auto at = findButton(stage_->root(), action);
    if (!at) return bad("no visible button runs \"" + action + "\"");
    if (seconds < 0)
      fingers_->tap(*at);
    else
      fingers_->press(*at, seconds);
    return std::nullopt;
  }

  StepResult tap(const QJsonValue& value) {
    auto at = pointOf(value);
    if (!at) return bad("tap takes [x, y] in window points");
    fingers_->tap(*at);
    return std::nullopt;
  }

  StepResult panStep(const QJsonValue& value) {
    const QJsonObject drag = value.toObject();
    auto from = pointOf(drag.value("from")), to = pointOf(drag.value("to"));
    const double seconds = drag.value("seconds").toDouble(0.5);
    if (!from || !to || !(seconds > 0 && seconds <= 60))
      return bad("pan takes {\"from\": [x, y], \"to\": [x, y], \"seconds\": S}");
    fingers_->drag(*from, *to, seconds, std::max(2, static_cast<int>(std::ceil(seconds / 0.03))));
    return std::nullopt;
  }

  StepResult pinchStep(const QJsonValue& value) {
    auto centre = pointOf(value.toObject().value("center"));
    const double scale = value.toObject().value("scale").toDouble(0);
    if (!centre || !(scale > 0.05 && scale < 20)) return bad("pinch takes {\"center\": [x, y], \"scale\": S}");
    fingers_->twoFingers(*centre, 100, 100 * scale);
    return std::nullopt;
  }

  StepResult rotateStep(const QJsonValue& value) {
    auto centre = pointOf(value.toObject().value("center"));
    const QJsonValue radians = value.toObject().value("radians");
    if (!centre || !radians.isDouble() || std::fabs(radians.toDouble()) > 20)
      return bad("rotate takes {\"center\": [x, y], \"radians\": R}");
    fingers_->rotate(*centre, 100, radians.toDouble());
    return std::nullopt;
  }

  StepResult type(const QJsonValue& value) {
    if (!value.isString()) return bad("type takes the text to type");
    auto field = focusedTextView(*stage_->root());
    if (!field) return bad("nothing is being edited to type into");
    insertText(*field, text(value));
    return std::nullopt;
  }

  StepResult alert(const QJsonValue& value) {
    if (!value.isString()) return bad("alert takes a button title");
    if (Result<void> pressed = stage_->alerts().press(text(value)); !pressed) return bad(pressed.error().message);
    return std::nullopt;
  }

  StepResult pick(const QJsonValue& value) {
    Result<void> picked = Result<void>::success();
    if (value.isString()) {
      fs::path file = text(value);
      if (file.is_relative()) file = script_.parent_path() / file;
      picked = picker_.pickFile(file);
    } else if (value.isObject() && value.toObject().contains("testPhoto")) {
      auto size = pointOf(value.toObject().value("testPhoto"));
      if (!size || size->x < 1 || size->y < 1 || size->x > 8000 || size->y > 8000)
        return bad("testPhoto is [width, height], 1 to 8000 pixels each");
      picked = picker_.pick(makeTestPhoto(static_cast<int>(size->x), static_cast<int>(size->y)));
    } else if (value.isObject() && value.toObject().value("cancel").toBool()) {
      picked = picker_.cancel();
    } else {
      return bad("pick takes a file, {\"testPhoto\": [width, height]} or {\"cancel\": true}");
    }
    if (!picked) return bad(picked.error().message);
    return std::nullopt;
  }

  StepResult camera(const QJsonValue& value) {
    if (!value.isBool()) return bad("camera takes true or false");
    picker_.setSourceAvailable(PickerSource::Camera, value.toBool());
    return std::nullopt;
  }

  StepResult failWrites(const QJsonValue& value) {
    if (value.isString() && !value.toString().isEmpty())
      stage_->files().failWrites(text(value));
    else if (value.isBool() && !value.toBool())
      stage_->files().failWrites(std::nullopt);
    else
      return bad("failWrites takes the reason writes fail with, or false");
    return std::nullopt;
  }

  StepResult advance(const QJsonValue& value) {
    if (!value.isDouble() || value.toDouble() < 0 || value.toDouble() > 3600)
      return bad("advance takes seconds from 0 to 3600");
    queue_.advance(value.toDouble());
    return std::nullopt;
  }

  StepResult dump(const QJsonValue& value) {
    if (value.toString() == "editor")
      out_ << dumpEditor(*stage_, aliases_, &picker_).dump() << "\n";
    else if (value.toString() == "projects")
      out_ << dumpProjects(aliases_).dump() << "\n";
    else
      return bad("dump takes \"editor\" or \"projects\"");
    out_.flush();
    return std::nullopt;
  }

  StepResult screenshot(const QJsonValue& value) {
    if (!value.isString() || value.toString().isEmpty()) return bad("screenshot takes the PNG file to write");
    const fs::path file = text(value);
    Renderer renderer;
    RenderOptions options;
    options.time = queue_.now();
    Image shot = renderer.renderImage(*stage_->root(), stage_->screen().scale, Opacity::Opaque, options);
    std::error_code ignored;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ignored);
    if (Result<void> written = shot.writeFile(file, ImageFormat::Png); !written)
      return StepError{"cannot write " + file.string() + ": " + written.error().message, kExitFailure};
    err_ << "quorlith play: saved a screenshot to " << file.string() << "\n";
    return std::nullopt;
  }

  fs::path script_;
  std::ostream& out_;
  std::ostream& err_;
  IdAliases aliases_;
  MainQueue queue_{ClockKind::Virtual};
  ScopedMainQueue installed_{queue_};
  UserDefaults defaults_;
  RecordingImagePicker picker_;
  std::unique_ptr<AppStage> stage_;
  std::unique_ptr<GestureRouter> router_;
  std::unique_ptr<TouchInjector> fingers_;
};

}  // namespace

int runPlayCommand(const Args& args, std::ostream& out, std::ostream& err) {
  std::optional<fs::path> script;
  std::optional<fs::path> home;
  Screen screen = Screen::desktopDefault();
  bool stableIds = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      out << kUsage;
      return kExitOk;
    } else if (arg == "--home") {
      auto value = optionValue(args, i, err);
      if (!value) return kExitUsage;
      home = *value;
    } else if (arg == "--device") {
      auto value = optionValue(args, i, err);
      if (!value) return kExitUsage;
      auto profile = Screen::profile(*value);
      if (!profile) {
        err << "quorlith play: unknown device '" << *value << "' (see quorlith --list-devices)\n";
        return kExitUsage;
      }
      screen = *profile;
    } else if (arg == "--stable-ids") {
      stableIds = true;
    } else if (!arg.empty() && arg[0] == '-') {
      err << "quorlith play: unknown option '" << arg << "'\n" << kUsage;
      return kExitUsage;
    } else if (!script) {
      script = arg;
    } else {
      err << "quorlith play: one script at a time\n" << kUsage;
      return kExitUsage;
    }
  }
  if (!script) {
    err << kUsage;
    return kExitUsage;
  }
  if (home) {
    std::error_code error;
    fs::create_directories(*home, error);
    if (error) {
      err << "quorlith play: cannot use " << home->string() << " as the app home: " << error.message() << "\n";
      return kExitFailure;
    }
    Paths::setAppHome(*home);
  }

  std::unique_ptr<QGuiApplication> application;
  if (!QGuiApplication::instance()) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "quorlith";
    static char* argv[] = {name, nullptr};
    application = std::make_unique<QGuiApplication>(argc, argv);
  }
  SessionPlayer player(*script, screen, stableIds, out, err);
  return player.run();
}

}  // namespace quorlith::cli
