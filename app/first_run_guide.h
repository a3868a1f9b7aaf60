#pragma once
// FirstRunGuide: the interactive "Editing Layers" guide, shown once after the first picture or
// drawing lands on the canvas. A dark panel slides down over the editor; the first step shows a
// hand tapping a layer ("Tap on object to select that layer"), a tap brings the second step, a
// hand dragging it ("Move layer with fingers"); a tap stops that loop and the next one sends the
// panel up and away. Taps that come while something moves are ignored.
//
//   FirstRunGuide guide(queue, editorView->bounds().size, [&] { editorTouchesOn(); }, [&] { guideGone(); });
//   editorView->addSubview(guide.view());  guide.start();

#include <functional>
#include <memory>
#include <string>

#include "platform/runloop/main_queue.h"
#include "platform/view/control.h"
#include "platform/view/image_view.h"
#include "platform/view/label.h"

namespace quorlith {

class FirstRunGuide {
 public:
  static constexpr double kSlideIn = 1.2;
  static constexpr double kSlideOut = 0.5;
  enum class Step { SlidingIn, TapToSelect, MoveWithFingers, SlidingOut, Gone };

  // `panelInPlace` runs once the panel has slid in, `ended` once it has gone.
  FirstRunGuide(MainQueue& queue, Size screen, std::function<void()> panelInPlace, std::function<void()> ended);
  ~FirstRunGuide();
  FirstRunGuide(const FirstRunGuide&) = delete;
  FirstRunGuide& operator=(const FirstRunGuide&) = delete;

  // The full-screen panel (with the labels and the hand on it).
  std::shared_ptr<View> view() const;
  void start();
  // The editor's view changed size: the panel follows it (its content stays centred) and later
  // slides go by the new height.
  void setScreen(Size screen);
  // A touch began on the panel (handleInfoImageScreens).
  void handleTap();
  Step step() const { return step_; }
  // A running animation makes taps wait (blockInfoTouch).
  bool isBlockingTaps() const { return blockInfoTouch_; }
  // The second step stopped moving and waits for the tap that ends the guide (stopInfoAnimation).
  bool isWaitingToEnd() const { return stopInfoAnimation_; }
  const std::shared_ptr<Label>& handInfoLabel() const { return handInfoLabel_; }
  const std::shared_ptr<ImageView>& handImageView() const { return handImageView_; }

 private:
  void buildViews();
  void showSwipeHandAnimation();
  void toSecondStep();
  void animateHandWithMoveAction();
  void animateContinueLabel();
  void removeInfoView();
  void setHand(const std::string& picture);
  // A completion that is dropped once the guide has gone away.
  std::function<void(Finished)> whileAlive(std::function<void()> work);

  MainQueue& queue_;
  Size screen_;
  std::function<void()> panelInPlace_, ended_;
  std::shared_ptr<Control> infoImageView_;  // the panel
  std::shared_ptr<Label> titleInfoLabel_, handInfoLabel_, tapToContinueInfoLabel_;
  std::shared_ptr<ImageView> handImageView_;
  std::shared_ptr<View> sampleLayer_;  // the layer the hand selects and drags
  Timer tapLoop_, pulse_;
  Step step_ = Step::SlidingIn;
  bool blockInfoTouch_ = true;
  bool stopInfoAnimation_ = false;
  bool stopRequested_ = false;
  bool pressed_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorlith
