#pragma once
// The colour strips and the opacity stepper as the editor's text panel sets them up. Where they
// sit is the panel's business; their sizes follow the device, and a strip starts on cell 0,
// which reaches the delegate like any pick (the editor ignores it while no segment is open).
//
//   auto strip = PaletteStrip::make(Rect::make(0, y, width, editorStripHeight(device)), queue);
//   configureEditorStrip(*strip, editor);   configureEditorStepper(*stepper, device);

#include "core/device_check.h"
#include "text/palette_strip.h"
#include "text/stepper_control.h"

namespace quorlith {

// The editor's controls are drawn in the toolkit's dark grey.
inline const Color kEditorControlGrey = Color::white(1.0 / 3);

// 45 points on tablets, 40 on 568-point-high phones, 60 on other phones.
double editorStripHeight(const CurrentDeviceCheck& device);

// The delegate, no shuffling, a dark grey ring 4 wide, cells 5 apart; then picks cell 0.
void configureEditorStrip(PaletteStrip& strip, PaletteStripDelegate& delegate);

// Dark grey on clear, 0–100 in steps of 5 with autorepeat, at 100, hidden until the panel shows
// it; on 568-point-high phones the natural size divided by 1.3, its origin kept.
void configureEditorStepper(StepperControl& stepper, const CurrentDeviceCheck& device);

}  // namespace quorlith
