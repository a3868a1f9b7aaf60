#pragma once
// The editor's keyboard and wheel commands, registered in its action table beside the buttons'
// actions, so that the window's shortcuts, session scripts and tests reach the same code:
//
//   nudgeSelectedLayer: DX DY   moves the selected layer by DX, DY points, one undo step per nudge
//   deleteSelectedLayer         the border's Delete, never while a text is being typed
//   closePanelOrEndSelection    closes the open panel or save menu, else ends the selection
//   zoomInStep, zoomOutStep     the zoom buttons' rule, ten of their steps at once
//   zoomToFit                   back to the zoom the editor opened with, centred
//   zoomAboutPoint: FACTOR X Y  multiplies the zoom, keeping the canvas point under X, Y (screen
//                               points) in place wherever the canvas is larger than the view
//
//   registerKeyboardCommands(editor, editor.actions());
//   editor.actions().call("nudgeSelectedLayer:", {"10", "0"});

#include "editor/action_table.h"

namespace quorlith {

class MVDrawingViewController;

// Ten zoom-button steps (0.01 each): what holding a button for half a second does.
inline constexpr double kKeyboardZoomStep = 0.1;

void registerKeyboardCommands(MVDrawingViewController& editor, ActionTable& actions);

// Seconds the zoom must hold still before the layers are resampled for it.
inline constexpr double kZoomRestDelay = 0.15;
// The zoom changes now and for `lasting` seconds more (its animation), by whatever means: until
// it has rested kZoomRestDelay after that, frames stretch the layers' pictures instead of
// resampling them for every size (platform/render/motion_hints.h).
void noteZoomMoving(MVDrawingViewController& editor, double lasting);

}  // namespace quorlith
