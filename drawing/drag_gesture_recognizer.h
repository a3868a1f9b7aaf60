#pragma once
// DragGestureRecognizer: hands every phase of the finger on its view to a delegate — began, moved,
// ended — and recognises nothing of its own. It holds the touches while a finger is down (so the
// canvas does not scroll under a stroke) but lets every other recogniser run alongside, so a tap
// that selects a layer is still seen. A cancelled touch is reported as ended. Locations stay in
// the window's coordinates.
//
//   auto drag = std::make_shared<DragGestureRecognizer>();
//   drag->setDelegate(&brushStrokes);  layerContainer->addGestureRecognizer(drag);

#include <vector>

#include "platform/gestures/long_press_gesture_recognizer.h"

namespace quorlith {

class DragGestureRecognizer;

class DragGestureRecognizerDelegate {
 public:
  virtual ~DragGestureRecognizerDelegate() = default;
  virtual void gestureRecognizerBeganWithTouches(DragGestureRecognizer&, const std::vector<Touch>&) {}
  virtual void gestureRecognizerMovedWithTouches(DragGestureRecognizer&, const std::vector<Touch>&) {}
  virtual void gestureRecognizerEndedWithTouches(DragGestureRecognizer&, const std::vector<Touch>&) {}
};

class DragGestureRecognizer final : public LongPressGestureRecognizer {
 public:
  DragGestureRecognizer();

  void setDelegate(DragGestureRecognizerDelegate* delegate) { delegate_ = delegate; }
  DragGestureRecognizerDelegate* delegate() const { return delegate_; }

 protected:
  void touchesBegan(const std::vector<Touch>& touches) override;
  void touchesMoved(const std::vector<Touch>& touches) override;
  void touchesEnded(const std::vector<Touch>& touches) override;
  void touchesCancelled(const std::vector<Touch>& touches) override;
  void reset() override {}

 private:
  DragGestureRecognizerDelegate* delegate_ = nullptr;
};

}  // namespace quorlith
