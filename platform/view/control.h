#pragma once
// Control: a view that answers touches itself (buttons, sliders, switches). The gesture router
// hands a control the touches that no gesture recogniser took, in the control's own
// coordinates; a disabled control ignores them.
//
//   class Stepper : public Control { void touchEnded(Point p, TouchEnd end) override; };
//   stepper->setEnabled(false);

#include "platform/view/view.h"

namespace quorlith {

enum class TouchEnd { Lifted, Cancelled };

class Control : public View {
 public:
  using View::View;

  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isSelected() const { return selected_; }
  void setSelected(bool selected);
  // True while a finger that began on the control is down and still inside it.
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted);

  // One finger at a time; the router calls these only while the control is enabled.
  virtual void touchBegan(Point point);
  virtual void touchMoved(Point point);
  virtual void touchEnded(Point point, TouchEnd end);

 private:
  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
};

}  // namespace quorlith
