// The text panel's controls: where they sit and what each one calls.
#include <algorithm>

#include "core/device_check.h"
#include "platform/color/color.h"
#include "text/palette_controls_setup.h"
#include "text/text_tool.h"

namespace quorlith {
namespace {

constexpr double kMargin = 8;
constexpr double kRow = 28;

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

std::shared_ptr<Label> makeCaption(const Rect& frame, std::string text) {
  auto label = std::make_shared<Label>(frame, std::move(text));
  label->setFont(Font{"Helvetica", 12});
  label->setTextColor(kEditorControlGrey);
  return label;
}

// How far the alignment buttons sit below their row on this device.
double alignmentShift(const CurrentDeviceCheck& device) {
  if (device.isTablet()) return -10;
  if (device.is667High()) return 10;
  if (device.is568High()) return 12;
  if (device.is736High()) return -1;
  if (device.isTall()) return 0;
  return 10;
}

}  // namespace

void TextTool::buildPanel() {
  const Rect frame = host_.textPanelFrame();
  const CurrentDeviceCheck device(host_.screen());
  MainQueue& queue = host_.mainQueue();
  auto& c = controls_;
  const double width = frame.width();
  c.panel = std::make_shared<View>(Rect::make(frame.minX(), frame.maxY() + frame.height(), width, frame.height()));
  c.panel->setName("textPanel");
  c.panel->setBackgroundColor(Color::fromRGB(0xE2E2E2));
  c.panel->setHidden(true);

  const double segmentWidth = 66;
  c.titleButton = makeTextButton(Rect::make(kMargin, 6, segmentWidth, kRow), "Text", "seUpforTitleEditing",
                                 [this] { seUpforTitleEditing(); });
  c.shadowButton = makeTextButton(Rect::make(kMargin + segmentWidth + 4, 6, segmentWidth, kRow), "Shadow",
                                  "seUpForShadowEditing", [this] { seUpForShadowEditing(); });
  c.strokeButton = makeTextButton(Rect::make(kMargin + 2 * (segmentWidth + 4), 6, segmentWidth, kRow), "Stroke",
                                  "seUpforStrokeEditing", [this] { seUpforStrokeEditing(); });
  c.addTextButton = makeTextButton(Rect::make(width - kMargin - 96, 6, 96, kRow), "+ Add Text",
                                   "textButtonAddAction", [this] { textButtonAddAction(); });
  c.addTextButton->setBackgroundColor(Color::fromRGB(0x2196F3));

  const double stripHeight = editorStripHeight(device);
  c.colorStrip = PaletteStrip::make(Rect::make(0, 6 + kRow + 4, width, stripHeight), queue);
  configureEditorStrip(*c.colorStrip, *this);

  const double top = c.colorStrip->frame().maxY() + 4;
  const double bottom = frame.height() - 4;
  const double half = width / 2;
  const double wheelInset = device.is568High() ? 25 : 50;
  // The stepper keeps its natural width at the right edge; the wheel takes what is left.
  const double stepperWidth = StepperControl::kDefaultWidth / (device.is568High() ? 1.3 : 1);
  const double wheelWidth = std::min(half + wheelInset - 2 * kMargin, width - 3 * kMargin - stepperWidth);
  c.fontWheel = FontWheel::make(Rect::make(kMargin, top, std::max(60.0, wheelWidth), bottom - top));
  c.fontWheel->setDelegate(this);

  const double right = c.fontWheel->frame().maxX() + kMargin;
  const double rightWidth = width - right - kMargin;
  const double alignTop = top + std::max(0.0, alignmentShift(device) / 2);
  const double alignSide = std::min(30.0, (rightWidth - 8) / 3);
  c.alignLeftButton = makeTextButton(Rect::make(right, alignTop, alignSide, alignSide), "L", "setTextAlignLeft:",
                                     [this] { setTextAlignLeft(); });
  c.alignCenterButton = makeTextButton(Rect::make(right + alignSide + 4, alignTop, alignSide, alignSide), "C",
                                       "setTextAlignCenter:", [this] { setTextAlignCenter(); });
  c.alignRightButton = makeTextButton(Rect::make(right + 2 * (alignSide + 4), alignTop, alignSide, alignSide), "R",
                                      "setTextAlignRight:", [this] { setTextAlignRight(); });

  c.stepper = StepperControl::make(queue);
  configureEditorStepper(*c.stepper, device);
  const Size stepperSize = c.stepper->bounds().size;
  c.stepper->setFrame(Rect::make(right, bottom - stepperSize.height, stepperSize.width, stepperSize.height));
  c.stepper->addObserver([this](StepperControl& stepper, StepperEvent) { stepperValueChanged(stepper.value()); });
  c.stepperLabel = makeCaption(Rect::make(right, c.stepper->frame().minY() - 16, stepperSize.width, 14), "Opacity");

  // The shadow and stroke segments share the left half: size, then the offsets or the underlines.
  const double sliderWidth = half - 2 * kMargin;
  constexpr double kCaption = 76;
  auto slider = [&](double y, double minimum, double maximum, std::function<void(double)> changed) {
    auto s = ToolSlider::make(Rect::make(kMargin + kCaption, y, sliderWidth - kCaption, 22));
    s->setRange(minimum, maximum);
    s->onValueChanged = std::move(changed);
    return s;
  };
  const double row = (bottom - top) / 3;
  c.sizeSlider = slider(top, 0, kSizeMaximum, [this](double v) { sizeSliderChanged(v); });
  c.sizeSliderLabel = makeCaption(Rect::make(kMargin, top + 4, kCaption, 14), "Shadow Size");
  c.offsetXSlider = slider(top + row, -kOffsetRange, kOffsetRange, [this](double v) { offsetWidthSliderChanged(v); });
  c.offsetXLabel = makeCaption(Rect::make(kMargin, top + row + 4, kCaption, 14), "Offset X");
  c.offsetYSlider = slider(top + 2 * row, -kOffsetRange, kOffsetRange, [this](double v) { offsetHeightSliderChanged(v); });
  c.offsetYLabel = makeCaption(Rect::make(kMargin, top + 2 * row + 4, kCaption, 14), "Offset Y");
  const double underlineWidth = (sliderWidth - 8) / 3;
  c.underlineNoneButton = makeTextButton(Rect::make(kMargin, top + row, underlineWidth, kRow), "None",
                                         "setUnderlineStyleNone", [this] { setUnderlineStyleNone(); });
  c.underlineSingleButton = makeTextButton(Rect::make(kMargin + underlineWidth + 4, top + row, underlineWidth, kRow),
                                           "Single", "setUnderlineStyleSingle", [this] { setUnderlineStyleSingle(); });
  c.underlineDoubleButton = makeTextButton(Rect::make(kMargin + 2 * (underlineWidth + 4), top + row, underlineWidth, kRow),
                                           "Double", "setUnderlineStyleDouble", [this] { setUnderlineStyleDouble(); });

  for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{
           c.titleButton, c.shadowButton, c.strokeButton, c.addTextButton, c.colorStrip, c.fontWheel,
           c.alignLeftButton, c.alignCenterButton, c.alignRightButton, c.sizeSliderLabel, c.sizeSlider,
           c.offsetXLabel, c.offsetXSlider, c.offsetYLabel, c.offsetYSlider, c.underlineNoneButton,
           c.underlineSingleButton, c.underlineDoubleButton, c.stepperLabel, c.stepper})
    c.panel->addSubview(v);
  setUnderlineImages(0);
  setOptionsHidden(true);
  // Where each control rests; the panel slides them away from and back to these places.
  for (const std::shared_ptr<View>& v : c.panel->subviews())
    if (v != c.addTextButton) homes_[v.get()] = v->center();
}

}  // namespace quorlith
