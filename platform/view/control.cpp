/*
 * Tracks the enabled, selected and highlighted state; the touch handlers light the control while a
 * finger is down inside it and clear the light when the touch ends.
 */
#include "platform/view/control.h"

namespace quorlith {

void Control::setEnabled(bool enabled) {
  if (!enabled) setHighlighted(false);
  assign(enabled_, enabled);
}

void Control::setSelected(bool selected) { assign(selected_, selected); }
void Control::setHighlighted(bool highlighted) { assign(highlighted_, highlighted); }

void Control::touchBegan(Point) { setHighlighted(true); }
void Control::touchMoved(Point point) { setHighlighted(pointInside(point)); }
void Control::touchEnded(Point, TouchEnd) { setHighlighted(false); }

}  // namespace quorlith
