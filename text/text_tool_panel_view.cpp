// The text panel's controls: where they sit and what each one calls.
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "core/device_check.h"
#include "platform/color/color.h"
#include "text/palette_controls_setup.h"
#include "text/text_tool.h"

namespace quorlith {
namespace {

// kMargin is the space from the panel's edges; kRow is the height of a row of buttons.
constexpr double kMargin = 8;
constexpr double kRow = 28;

// Builds a panel button in the shared style: a white bold title on the editor grey, with rounded
// corners. `action` is a name handed to setAction together with the closure `run`.
std::shared_ptr<Button> makeTextButton(const Rect& frame, std::string title, std::string action,
                                       std::function<void()> run) {
  auto button = std::make_shared<Button>(frame);
  button->setTitle(std::move(title));
  button->setTitleColor(Color::white(1));
  button->setTitleFont(Font{"Helvetica-Bold", 13});
  button->setBackgroundColor(kEditorControlGrey);
  button->setCornerRadius(5);
  button->setAction(std::move(action), std::move(run));
  return button;
}

// Small captions in the editor grey, used above the stepper and beside the sliders.
std::shared_ptr<Label> makeCaption(const Rect& frame, std::string text) {
  auto label = std::make_shared<Label>(frame, std::move(text));
  label->setFont(Font{"Helvetica", 12});
  label->setTextColor(kEditorControlGrey);
  return label;
}

// How far the alignment buttons sit below their row on this device.
double alignmentShift(const CurrentDeviceCheck& device) {
  // The first test that matches wins, so a tablet gets -10 whatever its height. The caller uses
  // only max(0, shift / 2): 12 becomes 6, and -10 or -1 become 0.
  if (device.isTablet()) return -10;
  if (device.is667High()) return 10;
  if (device.is568High()) return 12;
  if (device.is736High()) return -1;
  if (device.isTall()) return 0;
  return 10;
}

// Where every control of the panel goes for a panel of `frame` on a device.
struct TextPanelFrames {
  Rect title, shadow, stroke, addText, strip, wheel;
  Rect alignLeft, alignCenter, alignRight;
  Rect stepper, stepperLabel;
  Rect sizeSlider, sizeLabel, offsetX, offsetXLabel, offsetY, offsetYLabel;
  Rect underlineNone, underlineSingle, underlineDouble;
};

// Frames are in the panel's own coordinates. The top row holds three 66-wide segment buttons 4
// apart, with the add button against the right edge. The colour strip spans the full width below
// it. Under the strip the wheel sits at the left, with the alignment buttons and stepper to its
// right. The sliders and underline buttons share the left half, over the wheel's place.
TextPanelFrames textPanelFrames(const Rect& frame, const CurrentDeviceCheck& device) {
  TextPanelFrames f;
  const double width = frame.width();
  const double segmentWidth = 66;
  f.title = Rect::make(kMargin, 6, segmentWidth, kRow);
  f.shadow = Rect::make(kMargin + segmentWidth + 4, 6, segmentWidth, kRow);
  f.stroke = Rect::make(kMargin + 2 * (segmentWidth + 4), 6, segmentWidth, kRow);
  f.addText = Rect::make(width - kMargin - 96, 6, 96, kRow);
  // The strip starts under the top row, at 6 + 28 + 4 = 38.
  f.strip = Rect::make(0, 6 + kRow + 4, width, editorStripHeight(device));

  const double top = f.strip.maxY() + 4;
  const double bottom = frame.height() - 4;
  const double half = width / 2;
  const double wheelInset = device.is568High() ? 25 : 50;
  // The stepper keeps its natural width at the right edge; the wheel takes what is left.
  const bool small = device.is568High() && !device.isTablet();
  // On a 568-high phone the stepper shrinks by 1.3 in both sides; a tablet that also answers
  // is568High keeps the full size.
  const Size stepper{StepperControl::kDefaultWidth / (small ? 1.3 : 1), StepperControl::kDefaultHeight / (small ? 1.3 : 1)};
  // The wheel takes the smaller of two widths: half the width plus the inset less two margins, and
  // what remains after three margins and the stepper. At width 320 on a 568-high phone the first
  // is 160 + 25 - 16 = 169. The width is never below 60.
  const double wheelWidth = std::min(half + wheelInset - 2 * kMargin, width - 3 * kMargin - stepper.width);
  f.wheel = Rect::make(kMargin, top, std::max(60.0, wheelWidth), bottom - top);

  const double right = f.wheel.maxX() + kMargin;
  const double rightWidth = width - right - kMargin;
  const double alignTop = top + std::max(0.0, alignmentShift(device) / 2);
  // Three square alignment buttons 4 apart fill the right column, at most 30 each: a 98-wide
  // column gives (98 - 8) / 3 = 30.
  const double alignSide = std::min(30.0, (rightWidth - 8) / 3);
  f.alignLeft = Rect::make(right, alignTop, alignSide, alignSide);
  f.alignCenter = f.alignLeft.offsetBy(alignSide + 4, 0);
  f.alignRight = f.alignCenter.offsetBy(alignSide + 4, 0);
  // The stepper sits at the bottom of the right column, with its caption 16 above it.
  f.stepper = Rect::make(right, bottom - stepper.height, stepper.width, stepper.height);
  f.stepperLabel = Rect::make(right, f.stepper.minY() - 16, stepper.width, 14);

  // The shadow and stroke segments share the left half: size, then the offsets or the underlines.
  const double sliderWidth = half - 2 * kMargin;
  constexpr double kCaption = 76;
  // The height under the strip is split into three rows: size, X offset and Y offset. The
  // underline buttons take the second row, the same place as the X offset, and configureSegment
  // shows only one of the two sets.
  const double row = (bottom - top) / 3;
  // Each slider sits right of its 76-wide caption; the caption is lowered by 4 to line up with the
  // 22-high slider.
  auto slider = [&](double y) { return Rect::make(kMargin + kCaption, y, sliderWidth - kCaption, 22); };
  auto caption = [&](double y) { return Rect::make(kMargin, y + 4, kCaption, 14); };
  f.sizeSlider = slider(top);
  f.sizeLabel = caption(top);
  f.offsetX = slider(top + row);
  f.offsetXLabel = caption(top + row);
  f.offsetY = slider(top + 2 * row);
  f.offsetYLabel = caption(top + 2 * row);
  const double underlineWidth = (sliderWidth - 8) / 3;
  f.underlineNone = Rect::make(kMargin, top + row, underlineWidth, kRow);
  f.underlineSingle = f.underlineNone.offsetBy(underlineWidth + 4, 0);
  f.underlineDouble = f.underlineSingle.offsetBy(underlineWidth + 4, 0);
  return f;
}

// Each control with the frame it takes.
std::vector<std::pair<std::shared_ptr<View>, Rect>> placedControls(const TextToolControls& c, const TextPanelFrames& f) {
  // relayOut sets each of these frames, so a control left out of this list would keep its old
  // frame after a resize.
  return {{c.titleButton, f.title},          {c.shadowButton, f.shadow},
          {c.strokeButton, f.stroke},        {c.addTextButton, f.addText},
          {c.colorStrip, f.strip},           {c.fontWheel, f.wheel},
          {c.alignLeftButton, f.alignLeft},  {c.alignCenterButton, f.alignCenter},
          {c.alignRightButton, f.alignRight}, {c.sizeSliderLabel, f.sizeLabel},
          {c.sizeSlider, f.sizeSlider},      {c.offsetXLabel, f.offsetXLabel},
          {c.offsetXSlider, f.offsetX},      {c.offsetYLabel, f.offsetYLabel},
          {c.offsetYSlider, f.offsetY},      {c.underlineNoneButton, f.underlineNone},
          {c.underlineSingleButton, f.underlineSingle}, {c.underlineDoubleButton, f.underlineDouble},
          {c.stepperLabel, f.stepperLabel},  {c.stepper, f.stepper}};
}

// A closed panel waits below the screen, its own height under its place.
Rect closedPanelFrame(const Rect& home) { return home.offsetBy(0, 2 * home.height()); }

}  // namespace

// Builds the panel at its closed place and hidden. It then creates each control at its frame,
// wires it to its handler, adds the controls and hides the styling ones. Homes are recorded last,
// after every frame is set, because placeOptions and switchSegment slide views relative to them.
void TextTool::buildPanel() {
  const Rect frame = host_.textPanelFrame();
  const CurrentDeviceCheck device(host_.screen());
  const TextPanelFrames f = textPanelFrames(frame, device);
  MainQueue& queue = host_.mainQueue();
  auto& c = controls_;
  // open() later shows the panel and slides it from here to its home frame.
  c.panel = std::make_shared<View>(closedPanelFrame(frame));
  c.panel->setName("textPanel");
  c.panel->setBackgroundColor(Color::fromRGB(0xE2E2E2));
  c.panel->setHidden(true);

  c.titleButton = makeTextButton(f.title, "Text", "seUpforTitleEditing", [this] { seUpforTitleEditing(); });
  c.shadowButton = makeTextButton(f.shadow, "Shadow", "seUpForShadowEditing", [this] { seUpForShadowEditing(); });
  c.strokeButton = makeTextButton(f.stroke, "Stroke", "seUpforStrokeEditing", [this] { seUpforStrokeEditing(); });
  c.addTextButton = makeTextButton(f.addText, "+ Add Text", "textButtonAddAction", [this] { textButtonAddAction(); });
  c.addTextButton->setBackgroundColor(Color::fromRGB(0x2196F3));

  c.colorStrip = PaletteStrip::make(f.strip, queue);
  configureEditorStrip(*c.colorStrip, *this);
  c.fontWheel = FontWheel::make(f.wheel);
  // The tool is the wheel's delegate, which brings face picks to fontWheelDidSelectFont.
  c.fontWheel->setDelegate(this);

  c.alignLeftButton = makeTextButton(f.alignLeft, "L", "setTextAlignLeft:", [this] { setTextAlignLeft(); });
  c.alignCenterButton = makeTextButton(f.alignCenter, "C", "setTextAlignCenter:", [this] { setTextAlignCenter(); });
  c.alignRightButton = makeTextButton(f.alignRight, "R", "setTextAlignRight:", [this] { setTextAlignRight(); });

  c.stepper = StepperControl::make(queue);
  configureEditorStepper(*c.stepper, device);
  c.stepper->setFrame(f.stepper);
  // relayOut repeats this call after each new frame.
  c.stepper->layOut();
  // Every stepper event, of any kind, reports the stepper's current value.
  c.stepper->addObserver([this](StepperControl& stepper, StepperEvent) { stepperValueChanged(stepper.value()); });
  c.stepperLabel = makeCaption(f.stepperLabel, "Opacity");

  auto slider = [&](const Rect& at, double minimum, double maximum, std::function<void(double)> changed) {
    auto s = ToolSlider::make(at);
    s->setRange(minimum, maximum);
    s->onValueChanged = std::move(changed);
    return s;
  };
  // configureSegment resets this range each time shadow or stroke opens, since both use this one
  // slider.
  c.sizeSlider = slider(f.sizeSlider, 0, kSizeMaximum, [this](double v) { sizeSliderChanged(v); });
  // configureSegment switches this caption between Shadow Size and Stroke Size.
  c.sizeSliderLabel = makeCaption(f.sizeLabel, "Shadow Size");
  c.offsetXSlider = slider(f.offsetX, -kOffsetRange, kOffsetRange, [this](double v) { offsetWidthSliderChanged(v); });
  c.offsetXLabel = makeCaption(f.offsetXLabel, "Offset X");
  c.offsetYSlider = slider(f.offsetY, -kOffsetRange, kOffsetRange, [this](double v) { offsetHeightSliderChanged(v); });
  c.offsetYLabel = makeCaption(f.offsetYLabel, "Offset Y");
  c.underlineNoneButton = makeTextButton(f.underlineNone, "None", "setUnderlineStyleNone", [this] { setUnderlineStyleNone(); });
  c.underlineSingleButton =
      makeTextButton(f.underlineSingle, "Single", "setUnderlineStyleSingle", [this] { setUnderlineStyleSingle(); });
  c.underlineDoubleButton =
      makeTextButton(f.underlineDouble, "Double", "setUnderlineStyleDouble", [this] { setUnderlineStyleDouble(); });

  for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{
           c.titleButton, c.shadowButton, c.strokeButton, c.addTextButton, c.colorStrip, c.fontWheel,
           c.alignLeftButton, c.alignCenterButton, c.alignRightButton, c.sizeSliderLabel, c.sizeSlider,
           c.offsetXLabel, c.offsetXSlider, c.offsetYLabel, c.offsetYSlider, c.underlineNoneButton,
           c.underlineSingleButton, c.underlineDoubleButton, c.stepperLabel, c.stepper})
    c.panel->addSubview(v);
  // The panel starts with None lit and every styling control hidden, so only the add button shows
  // until enableTextSettingsInteraction runs.
  setUnderlineImages(0);
  setOptionsHidden(true);
  // Where each control rests; the panel slides them away from and back to these places.
  for (const std::shared_ptr<View>& v : c.panel->subviews())
    if (v != c.addTextButton) homes_[v.get()] = v->center();
}

// The same controls at the places a panel built for the new frame gives them. A control slid
// off to the right (a closed segment, the controls hidden while the keyboard is up) stays off by
// the new width; the panel stays open or closed; values, picks and the wheel's font stay.
void TextTool::relayOut() {
  auto& c = controls_;
  const Rect frame = host_.textPanelFrame();
  const double oldWidth = c.panel->bounds().width();
  std::map<const View*, bool> away;
  // A control counts as away when its centre is more than half the old width right of its home;
  // slid controls sit a whole width out. With an old width of 320 and a home x of 100, a centre at
  // 420 is away (420 > 260).
  for (const auto& [view, home] : homes_) away[view] = view->center().x > home.x + oldWidth / 2;
  // The panel keeps an open frame only when it is shown and the text tab is open. Otherwise it
  // goes to the closed frame for the new size.
  const bool open = !c.panel->isHidden() && host_.isTextTabOpen();
  c.panel->setFrame(open ? frame : closedPanelFrame(frame));

  for (const auto& [view, at] : placedControls(c, textPanelFrames(frame, CurrentDeviceCheck(host_.screen()))))
    view->setFrame(at);
  c.stepper->layOut();
  c.colorStrip->layOut();  // the cells follow the strip's height; the ring and the scroll stay

  // The new homes are the centres given by the new frames. Controls that were away move a full new
  // width to the right of them, the distance placeOptions uses.
  for (auto& [view, home] : homes_) {
    home = view->center();
    // The cast is needed because homes_ is keyed by const View pointers.
    if (away[view]) const_cast<View*>(view)->setCenter(home + Point{frame.width(), 0});
  }
}

}  // namespace quorlith
