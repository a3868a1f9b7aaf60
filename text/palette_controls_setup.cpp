/*
 * Applies the editor's fixed settings to a colour strip and to the opacity stepper, and picks the
 * strip height for the device.
 */
#include "text/palette_controls_setup.h"

namespace quorlith {
namespace {

constexpr double kSmallPhoneShrink = 1.3;

}  // namespace

double editorStripHeight(const CurrentDeviceCheck& device) {
  if (device.isTablet()) return 45;
  return device.is568High() ? 40 : 60;
}

// The delegate is set before cell 0 is picked, so that first pick reaches the editor as a tap
// would; set afterwards, the pick would tell nobody.
void configureEditorStrip(PaletteStrip& strip, PaletteStripDelegate& delegate) {
  strip.setDelegate(&delegate);
  strip.setShuffleColors(false);
  strip.setSelectionColor(kEditorControlGrey);
  strip.setSelectedBorderWidth(4);
  strip.setCellSpacing(5);
  strip.selectCellAtIndex(0);
}

void configureEditorStepper(StepperControl& stepper, const CurrentDeviceCheck& device) {
  stepper.setTintColor(kEditorControlGrey);
  stepper.setBackgroundColor(std::nullopt);
  stepper.setMinimumValue(0);
  stepper.setMaximumValue(100);
  stepper.setStepValue(5);
  stepper.setValue(100);
  stepper.setAutorepeat(true);
  stepper.setHidden(true);
  if (device.is568High() && !device.isTablet()) {
    const Point origin = stepper.frame().origin;
    // A 141 × 29 stepper becomes about 108.5 × 22.3; layOut then fits the halves, label and glyphs
    // into the smaller bounds.
    stepper.setFrame({origin, {StepperControl::kDefaultWidth / kSmallPhoneShrink,
                               StepperControl::kDefaultHeight / kSmallPhoneShrink}});
    stepper.layOut();
  }
}

}  // namespace quorlith
