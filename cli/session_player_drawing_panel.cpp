// The session step that works the drawing panel's controls as a person does:
//   {"drawingPanel": {"tool": 40}}          a finger taps tool cell 40 (scrolled into view first)
//   {"drawingPanel": {"color": 111}}        colour cell 111 of the strip is picked
//   {"drawingPanel": {"size": 12.7}}        the size slider is let go at 12.7
//   {"drawingPanel": {"opacity": 0.25}}     the opacity slider is let go at 0.25
// Several may go in one step: the colour, then the size, then the opacity, then the tool (a tool
// chosen after the opening slide closes the panel). The panel must be open (the Vector tab).
#include <cmath>

#include "cli/session_player.h"
#include "drawing/drawing_panel.h"

namespace quorlith::cli {
namespace {

bool isOnScreen(const View& view) {
  for (const View* at = &view; at; at = at->superview().get())
    if (at->isHidden() || at->alpha() < 0.01) return false;
  return true;
}

constexpr const char* kUsage =
    "drawingPanel takes {\"tool\": 0-138, \"color\": CELL, \"size\": V, \"opacity\": 0-1} (any of them)";

bool isWhole(const QJsonValue& value) { return value.isDouble() && value.toDouble() == std::floor(value.toDouble()); }

}  // namespace

SessionPlayer::StepResult SessionPlayer::drawingPanelStep(const QJsonValue& value) {
  const QJsonObject request = value.toObject();
  if (!value.isObject() || request.isEmpty()) return StepError{kUsage};
  for (auto it = request.begin(); it != request.end(); ++it)
    if (it.key() != "tool" && it.key() != "color" && it.key() != "size" && it.key() != "opacity") return StepError{kUsage};
  MVDrawingViewController* editor = openEditor();
  auto* panel = editor ? dynamic_cast<DrawingPanelView*>(editor->drawingPanel()) : nullptr;
  if (!panel || !panel->isOpen() || !isOnScreen(*panel->view()))
    return StepError{"drawingPanel needs the drawing panel open (the Vector tab)"};

  if (request.contains("color")) {
    DrawingColorStrip* strip = panel->pickerViewToolsMenu();
    const QJsonValue cell = request.value("color");
    if (!strip) return StepError{"the drawing panel has no colour strip"};
    const auto cells = static_cast<double>(strip->colors().size());
    if (!isWhole(cell) || cell.toDouble() < 0 || cell.toDouble() >= cells)
      return StepError{"the colour strip has cells 0 to " + std::to_string(static_cast<long>(cells) - 1)};
    strip->selectCellAtIndex(static_cast<long>(cell.toDouble()));
  }
  for (const char* name : {"size", "opacity"}) {
    if (!request.contains(name)) continue;
    ValuePopUpSlider& slider = std::string(name) == "size" ? *panel->sizeToolsSlider() : *panel->transparencyToolsSlider();
    const QJsonValue at = request.value(name);
    if (!at.isDouble() || at.toDouble() < slider.minimumValue() || at.toDouble() > slider.maximumValue())
      return StepError{std::string("the ") + name + " slider runs from " + std::to_string(slider.minimumValue()) +
                       " to " + std::to_string(slider.maximumValue())};
    // Let go there, as a drag ending at the value does.
    slider.setValue(at.toDouble());
    if (slider.onValueChanged) slider.onValueChanged(slider.value());
  }
  if (request.contains("tool")) {
    const QJsonValue tool = request.value("tool");
    if (!isWhole(tool) || tool.toDouble() < 0 || tool.toDouble() >= DrawingToolItems::kCount)
      return StepError{"tool items run from 0 to " + std::to_string(DrawingToolItems::kCount - 1)};
    const auto item = static_cast<std::size_t>(tool.toDouble());
    CollectionView& list = *panel->toolsMenuCollectionView();
    list.scrollToItem(item);
    auto cell = list.cellAt(item);
    if (!cell || !isOnScreen(*cell)) return StepError{"tool cell " + std::to_string(item) + " is not on screen"};
    fingers_->tap(cell->convertPointTo(cell->bounds().center(), nullptr));
  }
  return std::nullopt;
}

}  // namespace quorlith::cli
