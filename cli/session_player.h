#pragma once
// SessionPlayer: runs a session script (docs/session-scripts.md) headless on the virtual clock,
// with the same app root, gallery and editor as the window. `quorlith play` runs script files
// with it; `quorlith demo` runs the walk-through script shipped inside the program.
//
//   SessionPlayer player("tests/sessions", Screen::desktopDefault(), StableIds::Yes, std::cout, std::cerr);
//   int status = player.runFile("tests/sessions/gallery_launch.jsonl");

#include <QJsonObject>
#include <QJsonValue>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/app_root.h"
#include "cli/session_dump.h"
#include "platform/defaults/user_defaults.h"
#include "platform/gestures/gesture_router.h"
#include "platform/gestures/touch_injector.h"
#include "platform/runloop/main_queue.h"
#include "platform/ui/desktop_sinks.h"
#include "platform/ui/fake_camera.h"
#include "platform/ui/image_picker.h"
#include "platform/ui/mail_composer.h"
#include "platform/ui/picture_clipboard.h"
#include "platform/ui/url_opener.h"
#include "text/text_tool.h"

namespace quorlith::cli {

enum class StableIds { No, Yes };

class SessionPlayer {
 public:
  // `folder` is where files named by the script (pictures to pick) are looked for.
  SessionPlayer(std::filesystem::path folder, Screen screen, StableIds stableIds, std::ostream& out, std::ostream& err);
  ~SessionPlayer();
  SessionPlayer(const SessionPlayer&) = delete;
  SessionPlayer& operator=(const SessionPlayer&) = delete;

  // Runs every step; the exit status: 0 all ran, 2 a bad step, 1 the machine failed one. A failing
  // step is reported on the error stream as "NAME:LINE: reason".
  int run(std::istream& lines, const std::string& name);
  int runFile(const std::filesystem::path& script);

  AppRoot& root() { return *root_; }
  MainQueue& queue() { return queue_; }
  IdAliases& aliases() { return aliases_; }
  const RecordingMailComposer& mail() const { return mail_; }
  const RecordingUrlOpener& urls() const { return urls_; }

 private:
  // A step that cannot run: the script is wrong (exit 2) or the machine failed it (exit 1).
  struct StepError {
    std::string message;
    int status = 2;
  };
  using StepResult = std::optional<StepError>;

  void installRoot(const Screen& screen);
  MVDrawingViewController* openEditor() const;
  StepResult runLine(const std::string& line);
  StepResult runStep(const std::string& name, const QJsonValue& value, const QJsonObject& step);
  StepResult device(const QJsonValue& value);
  StepResult launch(const QJsonValue& value);
  StepResult foreground(const QJsonValue& value);
  StepResult quickAction(const QJsonValue& value);
  StepResult openEditorStep(const QJsonValue& value);
  StepResult call(const QJsonValue& value, const QJsonValue& argsValue);
  StepResult press(const QJsonValue& value);
  StepResult tap(const QJsonValue& value);
  StepResult panStep(const QJsonValue& value);
  StepResult swipe(const QJsonValue& value);
  StepResult pinchStep(const QJsonValue& value);
  StepResult rotateStep(const QJsonValue& value);
  StepResult type(const QJsonValue& value);
  StepResult typeField(const QJsonValue& value);
  StepResult editLabel(const QJsonValue& value);
  StepResult key(const QJsonValue& value);
  StepResult shortcut(const QJsonValue& value);  // cli/session_player_shortcut.cpp
  StepResult select(const QJsonValue& value);
  StepResult clipboardStep(const std::string& name, const QJsonValue& value);
  // Files dropped on the window and a picture pasted outside typing (session_player_drop.cpp).
  StepResult drop(const QJsonValue& value);
  StepResult pastePicture(const QJsonValue& value);
  StepResult alert(const QJsonValue& value);
  StepResult mail(const QJsonValue& value);
  StepResult pick(const QJsonValue& value);
  StepResult camera(const QJsonValue& value);
  StepResult failWrites(const QJsonValue& value);
  StepResult advance(const QJsonValue& value);
  StepResult dump(const QJsonValue& value);
  StepResult screenshot(const QJsonValue& value);
  // The text panel's controls, by name (session_player_text.cpp).
  StepResult textToolStep(const std::string& name, const QJsonValue& value);
  StepResult keyboardBar(const QJsonValue& value);
  StepResult pickColor(TextTool& tool, const QJsonValue& value);
  StepResult pickFont(TextTool& tool, const QJsonValue& value);
  StepResult stepper(TextTool& tool, const QJsonValue& value);
  StepResult slider(TextTool& tool, const QJsonValue& value);
  StepResult pressPanelButton(TextTool& tool, const std::string& name, const QJsonValue& value);
  // One finger drawn through points on the canvas (session_player_drawing.cpp).
  StepResult stroke(const QJsonValue& value);
  // The drawing panel's tool cells, colour strip and sliders (session_player_drawing_panel.cpp).
  StepResult drawingPanelStep(const QJsonValue& value);
  // The effects screen: open, answer, pick, slide, Done, Cancel (session_player_effects.cpp).
  StepResult effectsStep(const QJsonValue& value);
  void addEffectsScreen(Json& state) const;
  // The share sheet, the PDF menu and the print panel (session_player_export.cpp).
  StepResult share(const QJsonValue& value);
  StepResult documentMenu(const QJsonValue& value);
  StepResult print(const QJsonValue& value);
  StepResult answerSheet(const std::string& step, const std::string& title, const QJsonValue& value);
  void addSystemScreens(Json& state) const;

  std::filesystem::path folder_;
  std::ostream& out_;
  std::ostream& err_;
  IdAliases aliases_;
  MainQueue queue_{ClockKind::Virtual};
  ScopedMainQueue installed_{queue_};
  UserDefaults defaults_;
  RecordingImagePicker picker_;
  // No video input until a script asks for one: then "Camera" shows the made-up frame.
  FakeCamera camera_{queue_};
  RecordingMailComposer mail_;
  RecordingUrlOpener urls_;
  // Where the share sheet and the PDF menu send things: files the script names, a clipboard and
  // a launcher of the session's own.
  RecordingSaveFileChooser saveChooser_;
  RecordingClipboard shareClipboard_;
  RecordingFileLauncher launcher_;
  std::vector<std::filesystem::path> savedFiles_;  // as the script named them, oldest first
  std::unique_ptr<AppRoot> root_;
  std::unique_ptr<GestureRouter> router_;
  std::unique_ptr<TouchInjector> fingers_;
  std::vector<std::string> quickActionResults_;
  std::string clipboard_;  // what copy and cut left, for paste: the system's stays untouched
  // The editor's picture copy and paste, also the session's own.
  MemoryPictureClipboard pictureClipboard_;
  ScopedPictureClipboard installedPictureClipboard_{pictureClipboard_};
};

}  // namespace quorlith::cli
