// The session steps that work the text panel's controls as a person does: a segment button, a
// colour cell, a font row, the opacity stepper, a slider, an underline or alignment button. Each
// control must be on screen, as it must be for a finger to reach it.
#include <cmath>
#include <map>

#include "cli/session_player.h"
#include "platform/view/text_input.h"

namespace quorlith::cli {
namespace {

std::string text(const QJsonValue& value) { return value.toString().toStdString(); }

// Whether the view and every view above it are shown: a hidden panel hides its controls too.
bool isOnScreen(const View& view) {
  for (const View* at = &view; at; at = at->superview().get())
    if (at->isHidden() || at->alpha() < 0.01) return false;
  return true;
}

// The button a segment, underline or alignment name stands for, or null for an unknown name.
std::shared_ptr<Button> panelButton(const TextToolControls& c, const std::string& step, const std::string& name) {
  const std::pair<const char*, std::shared_ptr<Button>> segments[] = {
      {"text", c.titleButton}, {"shadow", c.shadowButton}, {"stroke", c.strokeButton}};
  const std::pair<const char*, std::shared_ptr<Button>> underlines[] = {
      {"none", c.underlineNoneButton}, {"single", c.underlineSingleButton}, {"double", c.underlineDoubleButton}};
  const std::pair<const char*, std::shared_ptr<Button>> alignments[] = {
      {"left", c.alignLeftButton}, {"center", c.alignCenterButton}, {"right", c.alignRightButton}};
  const auto& table = step == "segment" ? segments : step == "underline" ? underlines : alignments;
  for (const auto& [known, button] : table)
    if (name == known) return button;
  return nullptr;
}

// The button of the input accessory that runs `action`, wherever it sits in the bar.
std::shared_ptr<Button> accessoryButton(const std::shared_ptr<View>& view, const std::string& action) {
  if (auto button = std::dynamic_pointer_cast<Button>(view); button && button->actionName() == action) return button;
  for (const auto& child : view->subviews())
    if (auto found = accessoryButton(child, action)) return found;
  return nullptr;
}

}  // namespace

// The bar above the keyboard is laid out by the window, not in the view tree a script taps, so
// its item is pressed directly, as its tap would.
SessionPlayer::StepResult SessionPlayer::keyboardBar(const QJsonValue& value) {
  static const std::map<std::string, std::string> kItems = {
      {"done", "doneBtnFromKeyboardClicked"}, {"left", "leftFromKeyboardClicked"}, {"right", "rightFromKeyboardClicked"}};
  auto item = kItems.find(text(value));
  if (!value.isString() || item == kItems.end()) return StepError{"keyboardBar takes \"done\", \"left\" or \"right\""};
  auto field = focusedTextView(*root_->root());
  if (!field || !field->inputAccessoryView()) return StepError{"no keyboard bar is up (nothing is being edited)"};
  auto button = accessoryButton(field->inputAccessoryView(), item->second);
  if (!button || button->isHidden() || !button->isEnabled()) return StepError{"the keyboard bar has no \"" + item->first + "\" item"};
  button->sendAction();
  return std::nullopt;
}

SessionPlayer::StepResult SessionPlayer::textToolStep(const std::string& name, const QJsonValue& value) {
  MVDrawingViewController* editor = openEditor();
  auto* tool = editor ? dynamic_cast<TextTool*>(editor->textTool()) : nullptr;
  if (!tool || !editor->textTool()->view() || !isOnScreen(*tool->view()))
    return StepError{name + " needs the text panel open (the Text tab)"};
  if (name == "pickColor") return pickColor(*tool, value);
  if (name == "pickFont") return pickFont(*tool, value);
  if (name == "stepper") return stepper(*tool, value);
  if (name == "slider") return slider(*tool, value);
  return pressPanelButton(*tool, name, value);
}

// A tap on the button: a finger goes down on its middle and up.
SessionPlayer::StepResult SessionPlayer::pressPanelButton(TextTool& tool, const std::string& name,
                                                          const QJsonValue& value) {
  static const std::map<std::string, std::string> kUsage = {
      {"segment", "\"text\", \"shadow\" or \"stroke\""},
      {"underline", "\"none\", \"single\" or \"double\""},
      {"align", "\"left\", \"center\" or \"right\""}};
  std::shared_ptr<Button> button = value.isString() ? panelButton(tool.controls(), name, text(value)) : nullptr;
  if (!button) return StepError{name + " takes " + kUsage.at(name)};
  if (!isOnScreen(*button)) return StepError{"the " + name + " button \"" + text(value) + "\" is not on screen"};
  fingers_->tap(button->convertPointTo(button->bounds().center(), nullptr));
  return std::nullopt;
}

SessionPlayer::StepResult SessionPlayer::pickColor(TextTool& tool, const QJsonValue& value) {
  const QJsonObject request = value.toObject();
  const double index = request.value("index").toDouble(-1);
  if (!value.isObject() || text(request.value("strip")) != "text" || request.size() != 2 || index < 0 ||
      index != std::floor(index))
    return StepError{"pickColor takes {\"strip\": \"text\", \"index\": N}"};
  PaletteStrip& strip = *tool.controls().colorStrip;
  if (!isOnScreen(strip)) return StepError{"the colour strip is not on screen (open a segment first)"};
  if (index >= static_cast<double>(strip.colors().size()))
    return StepError{"the colour strip has " + std::to_string(strip.colors().size()) + " cells"};
  strip.cellTapped(static_cast<std::size_t>(index));
  return std::nullopt;
}

SessionPlayer::StepResult SessionPlayer::pickFont(TextTool& tool, const QJsonValue& value) {
  if (!value.isString()) return StepError{"pickFont takes a face name such as \"Lobster Two Bold\""};
  FontWheel& wheel = *tool.controls().fontWheel;
  if (!isOnScreen(wheel)) return StepError{"the font wheel is not on screen (the text segment shows it)"};
  const auto& faces = wheel.faces();
  for (std::size_t row = 0; row < faces.size(); ++row) {
    if (faces[row].name != text(value)) continue;
    wheel.pickRow(row);
    return std::nullopt;
  }
  return StepError{"the font wheel has no face \"" + text(value) + "\""};
}

// The stepper sets its value and tells its observers, as its halves do.
SessionPlayer::StepResult SessionPlayer::stepper(TextTool& tool, const QJsonValue& value) {
  StepperControl& control = *tool.controls().stepper;
  if (!value.isDouble() || value.toDouble() < control.minimumValue() || value.toDouble() > control.maximumValue())
    return StepError{"stepper takes a number from " + std::to_string(static_cast<int>(control.minimumValue())) +
                     " to " + std::to_string(static_cast<int>(control.maximumValue()))};
  if (!isOnScreen(control)) return StepError{"the opacity stepper is not on screen (open a segment first)"};
  control.setValue(value.toDouble());
  return std::nullopt;
}

// A slider takes the value and reports it, as a drag ending there does.
SessionPlayer::StepResult SessionPlayer::slider(TextTool& tool, const QJsonValue& value) {
  const TextToolControls& c = tool.controls();
  const std::pair<const char*, std::shared_ptr<ToolSlider>> sliders[] = {
      {"size", c.sizeSlider}, {"offsetX", c.offsetXSlider}, {"offsetY", c.offsetYSlider}};
  const QJsonObject request = value.toObject();
  std::shared_ptr<ToolSlider> chosen;
  for (const auto& [name, control] : sliders)
    if (text(request.value("name")) == name) chosen = control;
  if (!chosen || !request.value("value").isDouble() || request.size() != 2)
    return StepError{"slider takes {\"name\": \"size\", \"offsetX\" or \"offsetY\", \"value\": N}"};
  if (!isOnScreen(*chosen))
    return StepError{"the " + text(request.value("name")) + " slider is not on screen (the shadow and stroke segments show them)"};
  chosen->setValue(request.value("value").toDouble());
  if (chosen->onValueChanged) chosen->onValueChanged(chosen->value());
  return std::nullopt;
}

}  // namespace quorlith::cli
