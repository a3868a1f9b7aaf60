/*
 * Only a touch that ends as Lifted inside the bounds flips the state, and then the new state is
 * reported; other endings change nothing.
 */
#include "platform/view/switch_control.h"

namespace quorlith {

void Switch::setOn(bool on) { assign(on_, on); }

void Switch::touchEnded(Point point, TouchEnd end) {
  Control::touchEnded(point, end);
  if (end != TouchEnd::Lifted || !pointInside(point)) return;
  setOn(!on_);
  if (onValueChanged) onValueChanged(on_);
}

}  // namespace quorlith
