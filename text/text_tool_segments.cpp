// The panel opening and closing, the three segments, and refreshing the controls from a label.
#include "text/palette_colors.h"
#include "text/text_tool.h"

namespace quorlith {
namespace {

const Color kSelectedSegment = Color::white(2.0 / 3);  // light grey
const Color kOtherSegment = Color::white(1.0 / 3);     // dark grey

// Lists the views that each segment slides in and out. The size slider and its caption belong to
// both shadow and stroke; None has no views.
std::vector<std::shared_ptr<View>> segmentViews(const TextToolControls& c, TextSegment segment) {
  switch (segment) {
    case TextSegment::Title:
      return {c.fontWheel, c.alignLeftButton, c.alignCenterButton, c.alignRightButton};
    case TextSegment::Shadow:
      return {c.sizeSliderLabel, c.sizeSlider, c.offsetXLabel, c.offsetXSlider, c.offsetYLabel, c.offsetYSlider};
    case TextSegment::Stroke:
      return {c.sizeSliderLabel, c.sizeSlider, c.underlineNoneButton, c.underlineSingleButton, c.underlineDoubleButton};
    case TextSegment::None:
      break;
  }
  return {};
}

}  // namespace

// The flags are checked in order, so title would win if more than one were set. switchSegment sets
// exactly one flag, and textLayerDeleted clears all of them.
TextSegment TextTool::openSegment() const {
  if (titleEditingActive) return TextSegment::Title;
  if (shadowEditingActive) return TextSegment::Shadow;
  if (strokeEditingActive) return TextSegment::Stroke;
  return TextSegment::None;
}

// --- Opening and closing ---

void TextTool::open() {
  // Shows the panel and slides it to its home frame while the active picture stops taking touches.
  // With a current label the settings come up at once; with none, they are turned off after 0.3 s.
  auto& c = controls_;
  c.stepper->setHidden(true);
  c.addTextButton->setHidden(false);
  c.panel->setHidden(false);
  if (auto picture = host_.layerStack().activeImageView()) picture->setUserInteractionEnabled(false);
  const Rect home = host_.textPanelFrame();
  c.panel->animate(host_.mainQueue(), AnimationTiming{kPanelSlide}, [&] { c.panel->setFrame(home); });
  if (currentLabel()) {
    enableTextSettingsInteraction(true);
  } else {
    later(0.3, [this] { enableTextSettingsInteraction(false); });
  }
}

void TextTool::close() {
  // Close returns to the title segment first, so the next opening starts there.
  seUpforTitleEditing();
  auto& c = controls_;
  c.fontWheel->setHidden(true);
  const Rect home = host_.textPanelFrame();
  // This is the same closed place that closedPanelFrame gives.
  const Rect away = home.offsetBy(0, home.height() * 2);
  // The finishing closure holds only a weak reference and checks that the panel still exists
  // before hiding it.
  std::weak_ptr<View> panel = c.panel;
  c.panel->animate(host_.mainQueue(), AnimationTiming{kPanelSlide}, [&] { c.panel->setFrame(away); },
                   [this, panel](Finished) {
                     // Hidden only when the tab was not opened again meanwhile.
                     if (panel.lock() && !host_.isTextTabOpen()) controls_.panel->setHidden(true);
                   });
  // The alignment buttons go back to their homes at once and are hidden, so the next opening shows
  // them in place.
  for (const auto& button : {c.alignLeftButton, c.alignCenterButton, c.alignRightButton}) {
    button->setCenter(homes_.at(button.get()));
    button->setHidden(true);
  }
  c.stepper->setHidden(true);
  c.addTextButton->setHidden(true);
  // Clearing this flag makes any pending second step of enableTextSettingsInteraction return
  // without showing controls.
  settingsShown_ = false;
}

// --- Showing and hiding the styling controls ---

void TextTool::placeOptions(bool home, double duration) {
  // Moves every homed control either to its home or a panel width to the right of it. The move is
  // animated over `duration`; 0 is used to jump.
  const double away = home ? 0 : controls_.panel->bounds().width();
  controls_.panel->animate(host_.mainQueue(), AnimationTiming{duration}, [&] {
    for (const auto& [view, centre] : homes_) const_cast<View*>(view)->setCenter(centre + Point{away, 0});
  });
}

// Hides or shows every control except the add button.
void TextTool::setOptionsHidden(bool hidden) {
  const auto& c = controls_;
  for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{
           c.stepperLabel, c.colorStrip, c.fontWheel, c.stepper, c.alignLeftButton, c.alignCenterButton,
           c.alignRightButton, c.titleButton, c.shadowButton, c.strokeButton, c.underlineNoneButton,
           c.underlineSingleButton, c.underlineDoubleButton, c.offsetXSlider, c.offsetYSlider, c.offsetXLabel,
           c.offsetYLabel, c.sizeSlider, c.sizeSliderLabel})
    v->setHidden(hidden);
}

// Turning the settings on takes two steps. First the controls jump a width to the right and the
// strip, wheel, stepper and caption are shown. After 0.2 s the alignment and segment buttons are
// shown, everything slides home and the controls are refreshed from the label. Turning on while
// the text tab is closed does nothing.
void TextTool::enableTextSettingsInteraction(bool on) {
  auto& c = controls_;
  if (on && host_.isTextTabOpen()) {
    settingsShown_ = true;
    placeOptions(false, 0);
    for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{c.stepperLabel, c.colorStrip,
                                                                                      c.fontWheel, c.stepper})
      v->setHidden(false);
    later(0.2, [this] {
      // Skips the second step if the settings were turned off or the panel was closed meanwhile.
      if (!settingsShown_) return;
      auto& c = controls_;
      for (const auto& v : {c.alignLeftButton, c.alignCenterButton, c.alignRightButton, c.titleButton, c.shadowButton,
                            c.strokeButton})
        v->setHidden(false);
      placeOptions(true, kSegmentSwitch);
      setUpTextToolPickersValues();
    });
  } else if (!on) {
    settingsShown_ = false;
    placeOptions(false, kPanelSlide);
    setOptionsHidden(true);
  }
}

// --- Segments ---

void TextTool::textLayerDeleted(const Color& background) {
  // With every flag cleared, the next switchSegment finds None open and slides nothing out, and a
  // pending switch to the old segment returns early.
  controls_.panel->setBackgroundColor(background);
  titleEditingActive = shadowEditingActive = strokeEditingActive = false;
}

void TextTool::seUpforTitleEditing() { switchSegment(TextSegment::Title); }
void TextTool::seUpForShadowEditing() { switchSegment(TextSegment::Shadow); }
void TextTool::seUpforStrokeEditing() { switchSegment(TextSegment::Stroke); }

// Picking the open segment again does nothing. Otherwise the old segment's views slide a panel
// width to the right and the flags change at once. After kSegmentSwitch the new segment is
// configured and its views slide home.
void TextTool::switchSegment(TextSegment segment) {
  const TextSegment was = openSegment();
  if (was == segment) return;
  const double away = controls_.panel->bounds().width();
  controls_.panel->animate(host_.mainQueue(), AnimationTiming{kSegmentSlideOut}, [&] {
    // Views that have no home stay where they are.
    for (const auto& v : segmentViews(controls_, was)) v->setCenter(homes_.count(v.get()) ? homes_[v.get()] + Point{away, 0} : v->center());
  });
  // The flags change before the delay, so colour picks and stepper moves made during the slide
  // already go to the new segment.
  titleEditingActive = segment == TextSegment::Title;
  shadowEditingActive = segment == TextSegment::Shadow;
  strokeEditingActive = segment == TextSegment::Stroke;
  later(kSegmentSwitch, [this, segment] {
    if (openSegment() != segment) return;  // another segment was picked meanwhile
    configureSegment(segment);
    controls_.panel->animate(host_.mainQueue(), AnimationTiming{kSegmentSlideOut}, [&] {
      for (const auto& v : segmentViews(controls_, segment))
        if (homes_.count(v.get())) v->setCenter(homes_[v.get()]);
    });
  });
}

void TextTool::showSegmentButtons(TextSegment segment) {
  auto& c = controls_;
  c.titleButton->setBackgroundColor(segment == TextSegment::Title ? kSelectedSegment : kOtherSegment);
  c.shadowButton->setBackgroundColor(segment == TextSegment::Shadow ? kSelectedSegment : kOtherSegment);
  c.strokeButton->setBackgroundColor(segment == TextSegment::Stroke ? kSelectedSegment : kOtherSegment);
  const std::uint32_t background[] = {0xE2E2E2, 0xE2E2E2, 0xC2E6FC, 0xEFABA8};
  // The panel's colour is taken from the four-entry table by the segment's numeric value.
  c.panel->setBackgroundColor(Color::fromRGB(background[static_cast<int>(segment)]));
}

// Title refreshes every control from the label; if its views are hidden, it shows them and hides
// the shadow and stroke views. Shadow and stroke hide the other views before showing their own.
// That order matters, because the size slider and its caption appear in both lists and must end up
// visible.
void TextTool::configureSegment(TextSegment segment) {
  auto& c = controls_;
  auto label = currentLabel();
  if (segment == TextSegment::Title) {
    setUpTextToolPickersValues();
    showSegmentButtons(segment);
    selectFieldColor(ColorField::Text, label ? label->textColor() : std::nullopt);
    if (c.alignLeftButton->isHidden()) {
      for (const auto& v : segmentViews(c, TextSegment::Title)) v->setHidden(false);
      for (const auto& v : segmentViews(c, TextSegment::Shadow)) v->setHidden(true);
      for (const auto& v : segmentViews(c, TextSegment::Stroke)) v->setHidden(true);
    }
    return;
  }
  showSegmentButtons(segment);
  for (const auto& v : segmentViews(c, TextSegment::Title)) v->setHidden(true);
  for (const auto& v : segmentViews(c, segment == TextSegment::Shadow ? TextSegment::Stroke : TextSegment::Shadow))
    v->setHidden(true);
  for (const auto& v : segmentViews(c, segment)) v->setHidden(false);
  // The range is set back each time, because both segments share this slider.
  c.sizeSlider->setRange(0, kSizeMaximum);
  if (segment == TextSegment::Shadow) {
    selectFieldColor(ColorField::Shadow, label ? std::optional<Color>(label->shadow().color) : std::nullopt);
    reapplyAlignment();
    c.sizeSliderLabel->setText("Shadow Size");
    c.sizeSlider->setValue(label ? label->shadow().radius : 0);
    // The stepper shows shadow opacity in percent: 0.25 shows 25. It shows 0 when there is no
    // label.
    c.stepper->setValue(label ? label->shadow().opacity * 100 : 0);
  } else {
    selectFieldColor(ColorField::Stroke, label ? label->strokeColor() : std::nullopt);
    c.sizeSliderLabel->setText("Stroke Size");
    // The editor's last outline width, not the label's.
    c.sizeSlider->setValue(strokeLabelWidth);
    // The outline's opacity is its colour's alpha; a label without an outline colour shows 0.
    c.stepper->setValue(label && label->strokeColor() ? label->strokeColor()->alpha * 100 : 0);
    reapplyAlignment();
  }
}

// Selects the cell of a label's colour: the field's own cell while the label holds the field's
// colour, else every cell of an equal colour from the last to the first (the lowest ends picked).
void TextTool::selectFieldColor(ColorField field, const std::optional<Color>& color) {
  auto label = currentLabel();
  // No label, or no colour (such as a label without an outline colour), leaves the strip's
  // selection as it was.
  if (!label || !color) return;
  if (holdsFieldColor(*label, field)) {
    // This table is indexed by the field's numeric value, like colorOrigins_ and fieldGeneration_.
    const long index[] = {defaultLabelColorIndex, defaultStrokeLabelColorIndex, defaultShadowLabelColorIndex};
    controls_.colorStrip->selectCellAtIndex(index[static_cast<int>(field)]);
    reapplyAlignment();
    return;
  }
  const std::vector<Color> palette = controls_.colorStrip->colors();
  // Every match is selected and alignment is reapplied each time. With equal colours at cells 2
  // and 7, cell 7 is selected first, then cell 2, which stays.
  for (long i = static_cast<long>(palette.size()) - 1; i >= 0; --i) {
    if (palette[static_cast<std::size_t>(i)] != *color) continue;
    controls_.colorStrip->selectCellAtIndex(i);
    reapplyAlignment();
  }
}

// --- Refreshing the controls from the label ---

void TextTool::setUpTextToolPickersValues() {
  // Refreshes the wheel, alignment, underline, stepper and offsets from the current label, or from
  // the tool's defaults when there is none.
  auto& c = controls_;
  auto label = currentLabel();
  c.fontWheel->selectFaceNamed(label ? label->fontName() : defaultFontName);
  // Without a label the alignment and underline fields keep what the user last chose.
  if (label) {
    const int alignment = label->textAlignment();
    // An alignment outside 0 to 2 is shown and written to the label as centre: 5 becomes 1.
    setAlignment(alignment >= 0 && alignment <= 2 ? alignment : 1);
    switch (label->underlineStyle()) {
      case 1:
      case 2:
        // Single and thick only update the default and the buttons. Double and any other code go
        // through the tap handlers, which also write the style to the label, so a code such as 4
        // is written back as 0.
        defaultUnderlineStyle = label->underlineStyle();
        setUnderlineImages(defaultUnderlineStyle);
        break;
      case 9:
        setUnderlineStyleDouble();
        break;
      default:
        setUnderlineStyleNone();
    }
  }
  switch (openSegment()) {
    // In shadow and stroke the stepper shows the tool's stored percent, not the label's. Otherwise
    // it shows the text view's alpha in percent: 0.8 shows 80.
    case TextSegment::Shadow: c.stepper->setValue(defaultShadowTransparency); break;
    case TextSegment::Stroke: c.stepper->setValue(defaultStrokeTransparency); break;
    default: c.stepper->setValue(label ? label->textViewAlpha() * 100 : defaultLabelTransparency);
  }
  for (const auto& v : std::initializer_list<std::shared_ptr<View>>{c.stepper, c.sizeSlider, c.offsetXSlider, c.offsetYSlider})
    c.panel->bringSubviewToFront(*v);
  if (label) {
    c.offsetXSlider->setValue(label->shadow().offset.width);
    c.offsetYSlider->setValue(label->shadow().offset.height);
  }
  // The strip reports this as a pick, to whichever segment is open.
  selectFieldColor(ColorField::Text, label ? label->textColor() : std::nullopt);
}

}  // namespace quorlith
