#include "cli/session_player.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>
#include <fstream>
#include <sstream>

#include "cli/commands.h"
#include "cli/test_photo.h"
#include "platform/log/log.h"
#include "platform/render/renderer.h"
#include "platform/view/button.h"
#include "platform/view/text_input.h"
#include "text/sticker_label_view.h"

namespace quorlith::cli {
namespace {

namespace fs = std::filesystem;

// A swipe: a quick straight stroke of this length.
constexpr double kSwipeDistance = 120;
// With `kSwipeDistance` this makes a swipe 120 points in 0.12 seconds, about 1000 points a second,
// sent as 6 moves by `swipe`.
constexpr double kSwipeSeconds = 0.12;

// Only a two-number array is a point. For example, [10, 20] gives Point{10, 20], while [10], [10,
// 20, 30] or ["a", 2] give nullopt. The `isArray` test rejects non-arrays even though `toArray`
// has already turned them into an empty array.
std::optional<Point> pointOf(const QJsonValue& value) {
  const QJsonArray pair = value.toArray();
  if (!value.isArray() || pair.size() != 2 || !pair[0].isDouble() || !pair[1].isDouble()) return std::nullopt;
  return Point{pair[0].toDouble(), pair[1].toDouble()};
}

// A non-string value gives an empty string, so error messages that quote `text(value)` show "" for
// numbers or objects.
std::string text(const QJsonValue& value) { return value.toString().toStdString(); }

// Steps that "take {}" need exactly an empty object, so null, [] and {"x": 1} are all refused.
bool isEmptyObject(const QJsonValue& value) { return value.isObject() && value.toObject().isEmpty(); }

// The frontmost visible button that runs the named action, in the root's coordinates.
std::optional<Point> findButton(const std::shared_ptr<View>& view, const std::string& action) {
  // A hidden or almost transparent view (alpha below 0.01) hides its whole subtree, so a button
  // inside a hidden container is never found.
  if (view->isHidden() || view->alpha() < 0.01) return std::nullopt;
  // Children are searched last to first and before the view itself, so the frontmost match wins,
  // which is the later sibling drawn on top.
  const auto& children = view->subviews();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (auto found = findButton(*it, action)) return found;
  // Only a `Button` whose action name matches counts. Its bounds' centre is converted with a null
  // target into the root's coordinates, the same coordinates `tap` takes.
  if (auto* button = dynamic_cast<Button*>(view.get()); button && button->actionName() == action)
    return view->convertPointTo(view->bounds().center(), nullptr);
  return std::nullopt;
}

}  // namespace

SessionPlayer::SessionPlayer(fs::path folder, Screen screen, StableIds stableIds, std::ostream& out, std::ostream& err)
    : folder_(std::move(folder)), out_(out), err_(err), aliases_(stableIds == StableIds::Yes) {
  installRoot(screen);
}

// The objects are reset in reverse order of creation: the injector was built on the router, and
// the router on the root's view.
SessionPlayer::~SessionPlayer() {
  fingers_.reset();
  router_.reset();
  root_.reset();
}

// Any previous injector, router and root are torn down in the same dependent order before the new
// root is built from the player's queue and recording services. The router and injector are then
// rebuilt on the new root's view.
void SessionPlayer::installRoot(const Screen& screen) {
  fingers_.reset();
  router_.reset();
  root_.reset();
  root_ = std::make_unique<AppRoot>(
      AppRootServices{queue_, screen, defaults_, picker_, mail_, urls_, AppConfiguration::standard(), {},
                      DesktopSinks{saveChooser_, shareClipboard_, launcher_}, nullptr, &camera_});
  router_ = std::make_unique<GestureRouter>(queue_, root_->root());
  fingers_ = std::make_unique<TouchInjector>(*router_);
}

// An unreadable script fails with `kExitFailure` before any step runs. Its path becomes the name
// used in error messages.
int SessionPlayer::runFile(const fs::path& script) {
  std::ifstream in(script);
  if (!in) {
    err_ << "quorlith play: cannot read " << script.string() << "\n";
    return kExitFailure;
  }
  return run(in, script.string());
}

// Every line is counted, blanks and comments too, so a reported number matches the line in the
// file. A comment needs '#' as its very first character: an indented '#' line is parsed as JSON
// and fails. `front()` is reached only after the blank test has found a character.
int SessionPlayer::run(std::istream& in, const std::string& name) {
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.find_first_not_of(" \t\r") == std::string::npos || line.front() == '#') continue;
    // The first failing step ends the whole script, and its status becomes the exit status.
    if (StepResult failed = runLine(line)) {
      err_ << name << ":" << number << ": " << failed->message << "\n";
      return failed->status;
    }
    queue_.advance(0);  // work queued for the next turn runs before the next step
  }
  // A script whose steps all succeed, an empty one included, exits with `kExitOk`.
  return kExitOk;
}

// An editor the root still holds but which is torn down counts as closed, so the steps that need
// an editor refuse to act on it.
MVDrawingViewController* SessionPlayer::openEditor() const {
  MVDrawingViewController* editor = root_->editor();
  return editor && !editor->isTornDown() ? editor : nullptr;
}

// A line must be one JSON object with one key, for example {"advance": 0.5}. The only two-key form
// is {"call": NAME, "args": [...]}. {"call": "x", "extra": 1} is refused because its second key is
// not "args".
SessionPlayer::StepResult SessionPlayer::runLine(const std::string& line) {
  QJsonParseError parseError;
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(line), &parseError);
  if (parseError.error != QJsonParseError::NoError)
    return StepError{"not JSON: " + parseError.errorString().toStdString()};
  if (!document.isObject()) return StepError{"a step is a JSON object such as {\"advance\": 0.5}"};
  const QJsonObject step = document.object();
  const QStringList keys = step.keys();
  const bool callWithArgs = keys.size() == 2 && step.contains("call") && step.contains("args");
  if (keys.size() != 1 && !callWithArgs) return StepError{"a step has exactly one name (\"call\" may add \"args\")"};
  // In the two-key form, `keys.front()` could be "args", so "call" is chosen explicitly.
  const QString name = step.contains("call") ? QString("call") : keys.front();
  return runStep(name.toStdString(), step.value(name), step);
}

// The whole step object is passed along so that `call` can read its "args" beside the name.
SessionPlayer::StepResult SessionPlayer::runStep(const std::string& name, const QJsonValue& value,
                                                 const QJsonObject& step) {
  if (name == "device") return device(value);
  if (name == "launch") return launch(value);
  if (name == "foreground") return foreground(value);
  if (name == "quickAction") return quickAction(value);
  if (name == "openEditor") return openEditorStep(value);
  if (name == "call") return call(value, step.value("args"));
  if (name == "press") return press(value);
  if (name == "tap") return tap(value);
  if (name == "pan") return panStep(value);
  if (name == "swipe") return swipe(value);
  if (name == "pinch") return pinchStep(value);
  if (name == "rotate") return rotateStep(value);
  if (name == "type") return type(value);
  if (name == "typeField") return typeField(value);
  if (name == "editLabel") return editLabel(value);
  if (name == "key") return key(value);
  if (name == "shortcut") return shortcut(value);
  if (name == "select") return select(value);
  // A non-empty object pastes a picture. This test must come before the clipboard line, which
  // would otherwise take every "paste" and then refuse anything but {}.
  if (name == "paste" && value.isObject() && !value.toObject().isEmpty()) return pastePicture(value);
  if (name == "clipboard" || name == "copy" || name == "cut" || name == "paste") return clipboardStep(name, value);
  if (name == "drop") return drop(value);
  if (name == "alert") return alert(value);
  if (name == "mail") return mail(value);
  if (name == "pick") return pick(value);
  if (name == "camera") return camera(value);
  if (name == "failWrites") return failWrites(value);
  if (name == "advance") return advance(value);
  if (name == "dump") return dump(value);
  if (name == "screenshot") return screenshot(value);
  if (name == "keyboardBar") return keyboardBar(value);
  // The text tool's controls share one handler, which receives the step name to tell them apart.
  if (name == "segment" || name == "pickColor" || name == "pickFont" || name == "stepper" || name == "slider" ||
      name == "underline" || name == "align")
    return textToolStep(name, value);
  if (name == "stroke") return stroke(value);
  if (name == "drawingPanel") return drawingPanelStep(value);
  if (name == "effects") return effectsStep(value);
  if (name == "share") return share(value);
  if (name == "documentMenu") return documentMenu(value);
  if (name == "print") return print(value);
  return StepError{"unknown step \"" + name + "\""};
}

// The profile is looked up before the `isString` test, but a non-string is refused by that test
// either way.
SessionPlayer::StepResult SessionPlayer::device(const QJsonValue& value) {
  auto screen = Screen::profile(text(value));
  if (!value.isString() || !screen) return StepError{"unknown device \"" + text(value) + "\" (see quorlith --list-devices)"};
  // Changing the device replaces the whole root, so it is refused once the app has launched or an
  // editor exists.
  if (root_->editor() || root_->isLaunched()) return StepError{"the device is chosen before the app launches or an editor opens"};
  installRoot(*screen);
  return std::nullopt;
}

// Launch happens at most once, and only before an editor opens.
SessionPlayer::StepResult SessionPlayer::launch(const QJsonValue& value) {
  if (!isEmptyObject(value)) return StepError{"launch takes {}"};
  if (root_->isLaunched()) return StepError{"the app has launched already"};
  if (root_->editor()) return StepError{"launch comes before an editor opens"};
  root_->launch();
  return std::nullopt;
}

SessionPlayer::StepResult SessionPlayer::foreground(const QJsonValue& value) {
  if (!isEmptyObject(value)) return StepError{"foreground takes {}"};
  if (!root_->isLaunched()) return StepError{"the app has not launched (a {\"launch\": {}} step comes first)"};
  root_->appDelegate().applicationWillEnterForeground();
  return std::nullopt;
}

// A quick action the app does not handle only logs a diagnostic: the step still succeeds, and the
// callback may run on a later turn.
SessionPlayer::StepResult SessionPlayer::quickAction(const QJsonValue& value) {
  auto action = quickActionNamed(text(value));
  if (!value.isString() || !action)
    return StepError{"quickAction takes \"FlyerPortrait\", \"FlyerLandscape\" or \"NewProjectBox\""};
  if (!root_->isLaunched()) return StepError{"the app has not launched (a {\"launch\": {}} step comes first)"};
  MVAppDelegate& app = root_->appDelegate();
  app.performActionForShortcutItem(app.shortcutItemForAction(*action), [name = text(value)](bool handled) {
    if (!handled) diagnostic("quick action " + name + " was not handled");
  });
  return std::nullopt;
}

SessionPlayer::StepResult SessionPlayer::openEditorStep(const QJsonValue& value) {
  const QJsonObject request = value.toObject();
  Result<void> opened = Result<void>::success();
  if (value.isObject() && request.size() == 1 && request.contains("size")) {
    auto pixels = pointOf(request.value("size"));
    if (!pixels) return StepError{"openEditor's size is [width, height] in pixels"};
    opened = root_->openNewProject({pixels->x, pixels->y});
  } else if (value.isObject() && request.size() == 1 && request.value("project").isString()) {
    opened = root_->openProject(aliases_.resolve(text(request.value("project"))));
  } else {
    return StepError{"openEditor takes {\"size\": [width, height]} or {\"project\": \"ID\"}"};
  }
  if (!opened) return StepError{opened.error().message};
  return std::nullopt;
}

// Numbers become text with 17 significant digits so that doubles survive exactly. For example, 2
// becomes "2" and 0.1 becomes "0.10000000000000001". Booleans, null and objects in args are
// refused, and a missing "args" means an empty list.
SessionPlayer::StepResult SessionPlayer::call(const QJsonValue& value, const QJsonValue& argsValue) {
  if (!value.isString()) return StepError{"call takes an action name"};
  ActionArgs args;
  if (!argsValue.isUndefined()) {
    if (!argsValue.isArray()) return StepError{"args is a list of strings and numbers"};
    for (const QJsonValue& arg : argsValue.toArray()) {
      if (arg.isString())
        args.push_back(text(arg));
      else if (arg.isDouble())
        args.push_back(QString::number(arg.toDouble(), 'g', 17).toStdString());
      else
        return StepError{"args is a list of strings and numbers"};
    }
  }
  // The visible screen answers: the editor while one is open, else the gallery.
  const ActionTable* actions = nullptr;
  // The editor wins whenever one is open, even if the gallery is also visible.
  if (MVDrawingViewController* editor = openEditor())
    actions = &editor->actions();
  else if (root_->visibleGallery() && root_->gallery())
    actions = &root_->gallery()->actions();
  if (!actions) return StepError{"no screen is open to call \"" + text(value) + "\""};
  if (Result<void> done = actions->call(text(value), args); !done) return StepError{done.error().message};
  return std::nullopt;
}

// A bare name is a tap. The object form must give "seconds" from 0 to 3600 and holds for that
// long, for example {"action": NAME, "seconds": 1}. -1 marks the tap case.
SessionPlayer::StepResult SessionPlayer::press(const QJsonValue& value) {
  std::string action;
  double seconds = -1;
  if (value.isString()) {
    action = text(value);
  } else if (value.isObject() && value.toObject().value("action").isString()) {
    action = text(value.toObject().value("action"));
    const QJsonValue hold = value.toObject().value("seconds");
    if (!hold.isDouble() || hold.toDouble() < 0 || hold.toDouble() > 3600)
      return StepError{"press's seconds is a number from 0 to 3600"};
    seconds = hold.toDouble();
  } else {
    return StepError{"press takes an action name or {\"action\": NAME, \"seconds\": S}"};
  }
  // The search covers the whole view tree from the root, so a button in any visible overlay can be
  // pressed.
  auto at = findButton(root_->root(), action);
  if (!at) return StepError{"no visible button runs \"" + action + "\""};
  if (seconds < 0)
    fingers_->tap(*at);
  else
    fingers_->press(*at, seconds);
  return std::nullopt;
}

// {"item": N} taps the centre of that carousel item's frame, converted to window points. It fails
// when the gallery is not in view or the item is not on screen.
SessionPlayer::StepResult SessionPlayer::tap(const QJsonValue& value) {
  if (value.isObject() && value.toObject().value("item").isDouble()) {
    MVDrawingsViewController* gallery = root_->visibleGallery() ? root_->gallery() : nullptr;
    if (!gallery) return StepError{"tap on an item needs the gallery in view"};
    auto frame = gallery->carousel().itemFrameOnScreen(value.toObject().value("item").toInt());
    if (!frame) return StepError{"item " + std::to_string(value.toObject().value("item").toInt()) + " is not on screen"};
    fingers_->tap(gallery->carousel().view()->convertPointTo(frame->center(), nullptr));
    return std::nullopt;
  }
  auto at = pointOf(value);
  if (!at) return StepError{"tap takes [x, y] in window points or {\"item\": N}"};
  fingers_->tap(*at);
  return std::nullopt;
}

SessionPlayer::StepResult SessionPlayer::panStep(const QJsonValue& value) {
  const QJsonObject drag = value.toObject();
  auto from = pointOf(drag.value("from")), to = pointOf(drag.value("to"));
  const double seconds = drag.value("seconds").toDouble(0.5);
  if (!from || !to || !(seconds > 0 && seconds <= 60))
    return StepError{"pan takes {\"from\": [x, y], \"to\": [x, y], \"seconds\": S}"};
  fingers_->drag(*from, *to, seconds, std::max(2, static_cast<int>(std::ceil(seconds / 0.03))));
  return std::nullopt;
}

// The direction is checked first. If both "from" and "item" are given, "from" wins. For example,
// from [200, 500] going "up" ends at [200, 380] after 6 moves over 0.12 seconds.
SessionPlayer::StepResult SessionPlayer::swipe(const QJsonValue& value) {
  const QJsonObject request = value.toObject();
  const std::string direction = text(request.value("direction"));
  if (!value.isObject() || (direction != "up" && direction != "down"))
    return StepError{"swipe takes {\"from\": [x, y] or \"item\": N, \"direction\": \"up\" or \"down\"}"};
  std::optional<Point> from = pointOf(request.value("from"));
  if (!from && request.value("item").isDouble()) {
    MVDrawingsViewController* gallery = root_->visibleGallery() ? root_->gallery() : nullptr;
    if (!gallery) return StepError{"swipe on an item needs the gallery in view"};
    const int item = request.value("item").toInt();
    auto frame = gallery->carousel().itemFrameOnScreen(item);
    if (!frame) return StepError{"item " + std::to_string(item) + " is not on screen"};
    from = gallery->carousel().view()->convertPointTo(frame->center(), nullptr);
  }
  if (!from) return StepError{"swipe takes {\"from\": [x, y] or \"item\": N, \"direction\": \"up\" or \"down\"}"};
  const Point to = *from + Point{0, direction == "up" ? -kSwipeDistance : kSwipeDistance};
  fingers_->drag(*from, to, kSwipeSeconds, 6);
  return std::nullopt;
}

// The two fingers start 100 apart and end 100 × scale apart, so scale 2 ends 200 apart. A missing
// scale reads as 0 and is refused, as are scales outside the open range 0.05 to 20.
SessionPlayer::StepResult SessionPlayer::pinchStep(const QJsonValue& value) {
  auto centre = pointOf(value.toObject().value("center"));
  const double scale = value.toObject().value("scale").toDouble(0);
  if (!centre || !(scale > 0.05 && scale < 20)) return StepError{"pinch takes {\"center\": [x, y], \"scale\": S}"};
  fingers_->twoFingers(*centre, 100, 100 * scale);
  return std::nullopt;
}

// Angles are capped at 20 radians in either direction, a little over three turns. The 100 passed
// here is the same figure pinch starts from.
SessionPlayer::StepResult SessionPlayer::rotateStep(const QJsonValue& value) {
  auto centre = pointOf(value.toObject().value("center"));
  const QJsonValue radians = value.toObject().value("radians");
  if (!centre || !radians.isDouble() || std::fabs(radians.toDouble()) > 20)
    return StepError{"rotate takes {\"center\": [x, y], \"radians\": R}"};
  fingers_->rotate(*centre, 100, radians.toDouble());
  return std::nullopt;
}

// The text goes into whichever text view under the root has focus. Without one, the step fails
// instead of dropping the text.
SessionPlayer::StepResult SessionPlayer::type(const QJsonValue& value) {
  if (!value.isString()) return StepError{"type takes the text to type"};
  auto field = focusedTextView(*root_->root());
  if (!field) return StepError{"nothing is being edited to type into"};
  insertText(*field, text(value));
  return std::nullopt;
}

// The index must be a whole number inside the label list. With 3 labels, 0, 1 and 2 are accepted,
// while 3, -1 and 1.5 are refused. A label that is not a sticker label, or refuses to begin
// editing, also fails the step.
SessionPlayer::StepResult SessionPlayer::editLabel(const QJsonValue& value) {
  MVDrawingViewController* editor = openEditor();
  if (!editor) return StepError{"editLabel needs an open editor"};
  const auto& labels = editor->layerStack().labels;
  const double index = value.toDouble(-1);
  if (!value.isDouble() || index < 0 || index >= static_cast<double>(labels.size()) || index != std::floor(index))
    return StepError{"editLabel takes the index of a label (0 to " + std::to_string(labels.size()) + " - 1)"};
  auto* label = dynamic_cast<StickerLabelView*>(labels[static_cast<std::size_t>(index)].get());
  if (!label || !label->labelTextView().beginEditing()) return StepError{"that label cannot be edited"};
  return std::nullopt;
}

// "shift+" works only with the four caret keys. "shift+backspace" strips to "backspace", gives no
// move, and then fails the comparison with the full name, so it is refused.
SessionPlayer::StepResult SessionPlayer::key(const QJsonValue& value) {
  auto field = focusedTextView(*root_->root());
  if (!field) return StepError{"nothing is being edited to press keys in"};
  const std::string name = text(value);
  const bool extending = name.starts_with("shift+");
  const std::string key = extending ? name.substr(6) : name;
  const std::optional<CaretMove> move = key == "left"    ? std::optional(CaretMove::Left)
                                        : key == "right" ? std::optional(CaretMove::Right)
                                        : key == "home"  ? std::optional(CaretMove::Start)
                                        : key == "end"   ? std::optional(CaretMove::End)
                                                         : std::nullopt;
  if (move && extending) extendSelection(*field, *move);
  else if (move) moveCaret(*field, *move);
  else if (name == "backspace") deleteBackward(*field);
  else if (name == "escape") finishEditing(*field);
  else
    return StepError{"key takes \"backspace\", \"escape\", \"left\", \"right\", \"home\" or \"end\", "
                     "the last four also with \"shift+\""};
  return std::nullopt;
}

// Only "all" is accepted, and it needs a focused text view.
SessionPlayer::StepResult SessionPlayer::select(const QJsonValue& value) {
  if (text(value) != "all") return StepError{"select takes \"all\""};
  auto field = focusedTextView(*root_->root());
  if (!field) return StepError{"nothing is being edited to select in"};
  selectAll(*field);
  return std::nullopt;
}

// Copy, cut and paste go through a clipboard of the session's own; {"clipboard": "..."} fills it
// as another app would have.
SessionPlayer::StepResult SessionPlayer::clipboardStep(const std::string& name, const QJsonValue& value) {
  // Setting the clipboard needs no focused field, so a script can fill it before any editing
  // starts.
  if (name == "clipboard") {
    if (!value.isString()) return StepError{"clipboard takes the text it holds"};
    clipboard_ = text(value);
    return std::nullopt;
  }
  if (!isEmptyObject(value)) return StepError{name + " takes {}"};
  auto field = focusedTextView(*root_->root());
  if (!field) return StepError{"nothing is being edited to " + name + " in"};
  if (name == "paste") {
    insertText(*field, clipboard_);
  } else {
    std::string taken = name == "copy" ? copySelection(*field) : cutSelection(*field);
    // Copying or cutting an empty selection keeps the earlier clipboard text instead of clearing
    // it.
    if (!taken.empty()) clipboard_ = std::move(taken);
  }
  return std::nullopt;
}

// "index" must be a non-negative number and picks a text field of the alert on show. The alerts
// object reports an index out of range as the step's error.
SessionPlayer::StepResult SessionPlayer::typeField(const QJsonValue& value) {
  const QJsonObject request = value.toObject();
  if (!value.isObject() || !request.value("index").isDouble() || request.value("index").toInt() < 0 ||
      !request.value("text").isString())
    return StepError{"typeField takes {\"index\": N, \"text\": \"...\"}"};
  Result<void> typed = root_->alerts().typeText(static_cast<std::size_t>(request.value("index").toInt()),
                                                text(request.value("text")));
  if (!typed) return StepError{typed.error().message};
  return std::nullopt;
}

// The button is chosen by its title on whatever alert the root currently shows.
SessionPlayer::StepResult SessionPlayer::alert(const QJsonValue& value) {
  if (!value.isString()) return StepError{"alert takes a button title"};
  if (Result<void> pressed = root_->alerts().press(text(value)); !pressed) return StepError{pressed.error().message};
  return std::nullopt;
}

// The name closes the recorded mail compose with that result. Only "failed" carries an error text,
// "no connection", and the rest pass an empty one.
SessionPlayer::StepResult SessionPlayer::mail(const QJsonValue& value) {
  static const std::pair<const char*, MailResult> kResults[] = {
      {"cancelled", MailResult::Cancelled}, {"saved", MailResult::Saved}, {"sent", MailResult::Sent}, {"failed", MailResult::Failed}};
  for (const auto& [name, result] : kResults) {
    if (text(value) != name) continue;
    if (Result<void> done = mail_.finish(result, result == MailResult::Failed ? "no connection" : ""); !done)
      return StepError{done.error().message};
    return std::nullopt;
  }
  return StepError{"mail takes \"sent\", \"saved\", \"cancelled\" or \"failed\""};
}

// A relative file is resolved against the player's folder, so "photo.png" becomes
// folder/photo.png. Test photo sizes are truncated to whole pixels, so [100.7, 50] gives 100×50.
// The cancel form needs {"cancel": true}.
SessionPlayer::StepResult SessionPlayer::pick(const QJsonValue& value) {
  Result<void> picked = Result<void>::success();
  if (value.isString()) {
    fs::path file = text(value);
    if (file.is_relative()) file = folder_ / file;
    picked = picker_.pickFile(file);
  } else if (value.isObject() && value.toObject().contains("testPhoto")) {
    auto size = pointOf(value.toObject().value("testPhoto"));
    if (!size || size->x < 1 || size->y < 1 || size->x > 8000 || size->y > 8000)
      return StepError{"testPhoto is [width, height], 1 to 8000 pixels each"};
    picked = picker_.pick(makeTestPhoto(static_cast<int>(size->x), static_cast<int>(size->y)));
  } else if (value.isObject() && value.toObject().value("cancel").toBool()) {
    picked = picker_.cancel();
  } else {
    return StepError{"pick takes a file, {\"testPhoto\": [width, height]} or {\"cancel\": true}"};
  }
  if (!picked) return StepError{picked.error().message};
  return std::nullopt;
}

// This sets whether the recording camera reports a video input.
SessionPlayer::StepResult SessionPlayer::camera(const QJsonValue& value) {
  if (!value.isBool()) return StepError{"camera takes true or false"};
  camera_.setHasVideoInput(value.toBool());
  return std::nullopt;
}

// A non-empty string makes later file writes fail with that reason, and false lets them succeed
// again. true and "" are refused.
SessionPlayer::StepResult SessionPlayer::failWrites(const QJsonValue& value) {
  if (value.isString() && !value.toString().isEmpty())
    root_->files().failWrites(text(value));
  else if (value.isBool() && !value.toBool())
    root_->files().failWrites(std::nullopt);
  else
    return StepError{"failWrites takes the reason writes fail with, or false"};
  return std::nullopt;
}

// The queue's clock moves forward by this many seconds, from 0 to 3600, and work that falls due
// runs on the way.
SessionPlayer::StepResult SessionPlayer::advance(const QJsonValue& value) {
  if (!value.isDouble() || value.toDouble() < 0 || value.toDouble() > 3600)
    return StepError{"advance takes seconds from 0 to 3600"};
  queue_.advance(value.toDouble());
  return std::nullopt;
}

// A non-string value reads as "" and is refused. Editor and gallery dumps also get the system
// screens and the effects screen added. The flush puts each dump out before the next step runs.
SessionPlayer::StepResult SessionPlayer::dump(const QJsonValue& value) {
  if (value.toString() == "projects") {
    out_ << dumpProjects(aliases_).dump() << "\n";
  } else if (value.toString() == "editor" || value.toString() == "gallery") {
    Json state = value.toString() == "editor" ? dumpEditor(*root_, aliases_, &picker_)
                                              : dumpGallery(*root_, aliases_, &mail_, &urls_);
    addSystemScreens(state);
    addEffectsScreen(state);
    out_ << state.dump() << "\n";
  } else {
    return StepError{"dump takes \"editor\", \"gallery\" or \"projects\""};
  }
  out_.flush();
  return std::nullopt;
}

// The root is rendered opaque, at the screen's scale and at the queue's current time, so
// animations appear as the session left them. The path is used as given, not resolved against the
// folder. A failure to create the parent folders is ignored and shows up as a write error, and
// only that write error carries `kExitFailure`.
SessionPlayer::StepResult SessionPlayer::screenshot(const QJsonValue& value) {
  if (!value.isString() || value.toString().isEmpty()) return StepError{"screenshot takes the PNG file to write"};
  const fs::path file = text(value);
  Renderer renderer;
  RenderOptions options;
  options.time = queue_.now();
  Image shot = renderer.renderImage(*root_->root(), root_->screen().scale, Opacity::Opaque, options);
  std::error_code ignored;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ignored);
  if (Result<void> written = shot.writeFile(file, ImageFormat::Png); !written)
    return StepError{"cannot write " + file.string() + ": " + written.error().message, kExitFailure};
  err_ << "quorlith play: saved a screenshot to " << file.string() << "\n";
  return std::nullopt;
}

}  // namespace quorlith::cli
