// What each control of the text panel does to the current label and to the tool's fields.
#include "platform/log/log.h"
#include "text/text_tool.h"

namespace quorlith {

// --- Colour identity ---

bool TextTool::holdsFieldColor(const StickerLabelBase& label, ColorField field) const {
  // Two tests must both pass. First, the label was recorded under the field's current generation.
  // Second, below, its colour still equals the field's default. A label recorded at generation 3
  // fails once a later pick has raised that field's generation to 4, even if the label was never
  // touched again.
  const auto& origins = colorOrigins_[static_cast<int>(field)];
  auto found = origins.find(&label);
  if (found == origins.end() || found->second != fieldGeneration_[static_cast<int>(field)]) return false;
  // A colour set on the label since (a project opening, a script) is no longer the field's.
  switch (field) {
    case ColorField::Text: return label.textColor() == defaultLabelColor;
    case ColorField::Stroke: return label.strokeColor() == defaultStrokeLabelColor;
    case ColorField::Shadow: return label.shadow().color == defaultShadowLabelColor;
  }
  // Reached only for a value outside the three named fields.
  return false;
}

// `fromField`: the colour is the field's own (just assigned to it or read from it).
void TextTool::setLabelColor(ColorField field, const Color& color, bool fromField) {
  // Without a current label nothing changes, not even the origin map.
  auto label = currentLabel();
  if (!label) return;
  switch (field) {
    case ColorField::Text: label->setTextColor(color); break;
    case ColorField::Stroke: label->setStrokeColor(color); break;
    // The shadow is read, only its colour is replaced, and it is written back whole, so its
    // radius, opacity and offset stay.
    case ColorField::Shadow: {
      LayerShadow shadow = label->shadow();
      shadow.color = color;
      label->setShadow(shadow);
      break;
    }
  }
  // Recording the field's present generation marks the colour as the field's for holdsFieldColor.
  // Any other colour removes the mark, so selectFieldColor then searches the strip by value
  // instead of using the stored index.
  auto& origins = colorOrigins_[static_cast<int>(field)];
  if (fromField)
    origins[label.get()] = fieldGeneration_[static_cast<int>(field)];
  else
    origins.erase(label.get());
}

// Writes the label's own alignment back to it. The controls below call this after each change to
// the label, so the label applies its alignment again over the new font, colour, opacity or
// underline.
void TextTool::reapplyAlignment() {
  if (auto label = currentLabel()) label->setTextAlignment(label->textAlignment());
}

// --- Colour strip ---

void TextTool::didSelectColorAtIndex(PaletteStrip&, std::size_t index, const Color& color) {
  // The strip's index is passed on as a long, the type in which the field indices are kept.
  colorPicked(static_cast<long>(index), color);
}

// Cells are square and 10 less than the strip's height: a 60-high strip gives 50 by 50 cells. The
// index is ignored, so every cell has that size.
std::optional<Size> TextTool::sizeForCellAtIndex(PaletteStrip& strip, std::size_t) {
  const double side = strip.bounds().height() - 10;
  return Size{side, side};
}

// The open segment decides which field takes the pick, and the pick's index and colour become that
// field's default. The generation goes up before setLabelColor, so the current label is recorded
// under the new generation and labels coloured by earlier picks stop counting as holding the
// field's colour.
void TextTool::colorPicked(long index, const Color& color) {
  switch (openSegment()) {
    case TextSegment::Shadow:
      defaultShadowLabelColorIndex = index;
      defaultShadowLabelColor = color;
      ++fieldGeneration_[static_cast<int>(ColorField::Shadow)];
      setLabelColor(ColorField::Shadow, color, true);
      break;
    case TextSegment::Stroke:
      defaultStrokeLabelColorIndex = index;
      defaultStrokeLabelColor = color;
      ++fieldGeneration_[static_cast<int>(ColorField::Stroke)];
      setLabelColor(ColorField::Stroke, color, true);
      // Only the stroke pick moves the stepper, because the outline's opacity is its colour's
      // alpha, shown in percent: alpha 0.4 shows 40.
      controls_.stepper->setValue(color.alpha * 100);
      break;
    case TextSegment::Title:
      defaultLabelColorIndex = index;
      defaultLabelColor = color;
      ++fieldGeneration_[static_cast<int>(ColorField::Text)];
      setLabelColor(ColorField::Text, color, true);
      break;
    case TextSegment::None:
      return;  // the strip starts on a cell before any segment is open
  }
  reapplyAlignment();
}

// --- Font wheel ---

void TextTool::fontWheelDidSelectFont(FontWheel&, const FontFace& face) { fontPicked(face.name); }

// The face becomes the default even with no current label. setUpTextToolPickersValues shows this
// default on the wheel whenever no label is current.
void TextTool::fontPicked(const std::string& faceName) {
  if (auto label = currentLabel()) label->setFontName(faceName);  // the size stays
  defaultFontName = faceName;
  reapplyAlignment();
  upDateActiveTextLayer();
}

// --- Stepper and sliders ---

void TextTool::stepperValueChanged(double value) {
  // The stepper works in percent and the label in fractions, so a value of 40 becomes 0.4. The
  // tool's defaults keep the percent.
  auto label = currentLabel();
  switch (openSegment()) {
    case TextSegment::Shadow:
      if (label) {
        LayerShadow shadow = label->shadow();
        // Shadow opacity is set on the shadow itself, not through its colour, so it leaves the
        // shadow field's colour identity as it was.
        shadow.opacity = value / 100;
        label->setShadow(shadow);
      }
      defaultShadowTransparency = value;
      break;
    case TextSegment::Stroke:
      defaultStrokeTransparency = value;
      // The same opacity again is no new colour, so the outline still counts as the picked one.
      if (label && label->strokeColor() && label->strokeColor()->alpha != value / 100)
        setLabelColor(ColorField::Stroke, label->strokeColor()->withAlpha(value / 100), false);
      break;
    default:
      // With the title segment open, or none, the value sets the opacity of the text view as a
      // whole.
      if (label) label->setTextViewAlpha(value / 100);
      defaultLabelTransparency = value;
  }
  reapplyAlignment();
}

// One slider serves two segments: it sets the shadow radius while shadow is open and the outline
// width while stroke is open. With title open it only reapplies alignment.
void TextTool::sizeSliderChanged(double value) {
  auto label = currentLabel();
  if (shadowEditingActive) {
    if (label) {
      LayerShadow shadow = label->shadow();
      // The radius is kept only on the label; configureSegment reads it back from there.
      shadow.radius = value;
      label->setShadow(shadow);
    }
  } else if (strokeEditingActive) {
    // The label gets the negated width, so a slider value of 3 sets a stroke width of -3. The
    // positive value is kept in strokeLabelWidth, which configureSegment puts back on the slider.
    if (label) label->setStrokeWidth(-value);
    strokeLabelWidth = value;
  }
  reapplyAlignment();
}

// The offset sliders change only the label's shadow offset. They keep no default and do not
// reapply alignment, so with no label a move has no effect.
void TextTool::offsetWidthSliderChanged(double value) {
  if (auto label = currentLabel()) {
    LayerShadow shadow = label->shadow();
    shadow.offset.width = value;
    label->setShadow(shadow);
  }
}

// Works like the width slider, for the vertical offset.
void TextTool::offsetHeightSliderChanged(double value) {
  if (auto label = currentLabel()) {
    LayerShadow shadow = label->shadow();
    shadow.offset.height = value;
    label->setShadow(shadow);
  }
}

// --- Underline ---

void TextTool::setUnderlineImages(int code) {
  // Underline codes are 0 none, 1 single, 2 thick and 9 double. Single and thick share the middle
  // button, which swaps its image and title between them. Any other code leaves all three buttons
  // inactive.
  auto& c = controls_;
  c.underlineNoneButton->setImageName(code == 0 ? "text_underline_none.png" : "text_underline_none_inactive.png");
  c.underlineSingleButton->setImageName(code == 2   ? "text_underline_thick.png"
                                        : code == 1 ? "text_underline_single.png"
                                                    : "text_underline_single_inactive.png");
  c.underlineSingleButton->setTitle(code == 2 ? "Thick" : "Single");
  c.underlineDoubleButton->setImageName(code == 9 ? "text_underline_double.png" : "text_underline_double_inactive.png");
  // The active button gets blue and the others grey.
  const Color on = Color::fromRGB(0x2196F3), off = Color::white(1.0 / 3);
  c.underlineNoneButton->setBackgroundColor(code == 0 ? on : off);
  c.underlineSingleButton->setBackgroundColor(code == 1 || code == 2 ? on : off);
  c.underlineDoubleButton->setBackgroundColor(code == 9 ? on : off);
}

void TextTool::setUnderlineStyleNone() {
  if (auto label = currentLabel()) label->setUnderlineStyle(0);
  defaultUnderlineStyle = 0;
  setUnderlineImages(0);
  reapplyAlignment();
}

// Single, then thick on the next tap, then single again.
void TextTool::setUnderlineStyleSingle() {
  auto label = currentLabel();
  // Only a label already at single goes to thick; no label, or any other style, gives single. So
  // thick goes back to single, and with no label the thick step is never reached.
  const int next = label && label->underlineStyle() == 1 ? 2 : 1;
  if (label) label->setUnderlineStyle(next);
  defaultUnderlineStyle = next;
  setUnderlineImages(next);
  reapplyAlignment();
}

void TextTool::setUnderlineStyleDouble() {
  if (auto label = currentLabel()) label->setUnderlineStyle(9);
  defaultUnderlineStyle = 9;
  setUnderlineImages(9);
  reapplyAlignment();
}

// --- Alignment ---

void TextTool::setAlignment(int code) {
  // Codes are 0 left, 1 centre and 2 right. The code is stored and the matching button lit whether
  // or not a label exists.
  if (auto label = currentLabel()) label->setTextAlignment(code);
  currentTextAligment = code;
  auto& c = controls_;
  c.alignLeftButton->setImageName(code == 0 ? "text_align_left.png" : "text_align_left_inactive.png");
  c.alignCenterButton->setImageName(code == 1 ? "text_align_center.png" : "text_align_center_inactive.png");
  c.alignRightButton->setImageName(code == 2 ? "text_align_right.png" : "text_align_right_inactive.png");
  const Color on = Color::fromRGB(0x2196F3), off = Color::white(1.0 / 3);
  c.alignLeftButton->setBackgroundColor(code == 0 ? on : off);
  c.alignCenterButton->setBackgroundColor(code == 1 ? on : off);
  c.alignRightButton->setBackgroundColor(code == 2 ? on : off);
}

void TextTool::setTextAlignLeft() { setAlignment(0); }
void TextTool::setTextAlignCenter() { setAlignment(1); }
void TextTool::setTextAlignRight() { setAlignment(2); }

}  // namespace quorlith
