#pragma once
// A screen that another full-screen one covers (the gallery under the editor) is hidden, so it
// takes no part in drawing or touches, and the looping animations in it are paused, so they run
// no timers; uncovering shows it again and plays them on from the frames they stopped at.
//
//   coverScreen(*gallery->view(), Coverage::Covered);     // the editor is presented over it
//   coverScreen(*gallery->view(), Coverage::Uncovered);   // the editor starts sliding away

#include "platform/view/view.h"

namespace quorlith {

enum class Coverage { Covered, Uncovered };

void coverScreen(View& screen, Coverage coverage);

}  // namespace quorlith
