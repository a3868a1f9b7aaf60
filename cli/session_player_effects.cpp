// The "effects" step: the effects screen driven by name, as the editor's button and the screen's
// own buttons, strip and sliders do — open it, answer its question, pick an effect, move a slider,
// Done or Cancel — and the screen's state in the editor's dump.
#include <QJsonObject>
#include <charconv>

#include "cli/session_player.h"

namespace quorlith::cli {
namespace {

// A value that is not a string gives an empty string, so a non-string name reaches the screen as
// "".
std::string text(const QJsonValue& value) { return value.toString().toStdString(); }

constexpr const char* kUsage =
    "effects takes \"open\", \"allLayers\", \"currentLayer\", \"done\", \"cancel\", {\"pick\": NAME} or "
    "{\"slider\": NAME, \"value\": NUMBER}";

// Not printf: the locale may write a decimal comma.
std::string number(double value) {
  // Shortest round-trip digits: 0.25 gives "0.25". If the number does not fit, "0" is written
  // instead.
  char digits[32];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  return error == std::errc() ? std::string(digits, end) : "0";
}

// The screen's actions are searched by exact name and the first match runs. An unknown name
// becomes an error, which effectsStep reports as a script error (status 2).
Result<void> runScreenAction(EffectsScreen& screen, const std::string& name, const std::vector<std::string>& args) {
  for (const EffectsScreenAction& action : screen.actions())
    if (action.name == name) return action.run(args);
  return Error{"the effects screen has no action \"" + name + "\""};
}

const char* phaseName(EffectsScreenState::Phase phase) {
  switch (phase) {
    case EffectsScreenState::Phase::Asking: return "asking";
    case EffectsScreenState::Phase::Editing: return "editing";
    case EffectsScreenState::Phase::Closed: return "closed";
  }
  // Reached only for a value outside the three named phases.
  return "closed";
}

}  // namespace

SessionPlayer::StepResult SessionPlayer::effectsStep(const QJsonValue& value) {
  MVDrawingViewController* editor = openEditor();
  if (!editor) return StepError{"effects needs an open editor"};
  // "open" is handled before the screen check because the screen does not exist until this action
  // shows it.
  if (value.toString() == "open") {
    if (!editor->actions().call("showEfxMenu:")) return StepError{"the editor has no effects button"};
    return std::nullopt;
  }
  EffectsScreen* screen = editor->vcor();
  if (!screen) return StepError{"the effects screen is not open (an {\"effects\": \"open\"} step comes first)"};
  std::string action;
  std::vector<std::string> args;
  const QJsonObject step = value.toObject();
  // toString() of an object is empty, so object requests skip these string cases and reach the
  // checks below.
  if (value.toString() == "allLayers") {
    action = "allLayersPressedWithSender:";
  } else if (value.toString() == "currentLayer") {
    action = "currentLayerPressedWithSender:";
  } else if (value.toString() == "done") {
    action = "donePressedWithSender:";
  } else if (value.toString() == "cancel") {
    action = "cancelPressedWithSender:";
  } else if (value.isObject() && step.size() == 1 && step.value("pick").isString()) {
    action = "selectFilter:";
    args = {text(step.value("pick"))};
  } else if (value.isObject() && step.size() == 2 && step.value("slider").isString() && step.value("value").isDouble()) {
    action = "setSlider:";
    // The slider value goes to the action as text. For example, 12.5 is passed as "12.5".
    args = {text(step.value("slider")), number(step.value("value").toDouble())};
  } else {
    return StepError{kUsage};
  }
  // A refused action keeps the default status 2, the same as a malformed step.
  if (Result<void> done = runScreenAction(*screen, action, args); !done) return StepError{done.error().message};
  return std::nullopt;
}

void SessionPlayer::addEffectsScreen(Json& state) const {
  MVDrawingViewController* editor = openEditor();
  // Without an editor or an effects screen nothing is added, so those dumps keep no
  // "effectsScreen" key.
  if (!editor || !editor->vcor()) return;
  const EffectsScreenState shown = editor->vcor()->state();
  Json screen = Json::object();
  Json sliders = Json::object();
  for (const auto& [name, value] : shown.sliders) sliders.set(name, Json(static_cast<double>(value)));
  screen.set("phase", phaseName(shown.phase))
      .set("editWholeProject", shown.editWholeProject)
      .set("imageName", shown.imageName)
      .set("selectedFilter", shown.selectedFilter ? Json(*shown.selectedFilter) : Json())
      .set("sliders", std::move(sliders))
      .set("entries", Json(static_cast<long>(shown.entries)));
  state.set("effectsScreen", std::move(screen));
}

}  // namespace quorlith::cli
