/*
 * A full-screen, two-step walkthrough that teaches selecting and moving layers. The constructor
 * builds the panel one screen height above the screen, and nothing moves until start() slides it
 * down. In the first step a hand taps a sample layer on a timer. A tap then moves to the second
 * step, where the hand drags the layer there and back in a loop. One further tap asks that loop to
 * stop at the end of its stroke, and the next tap slides the panel away and calls `ended`. step_
 * and blockInfoTouch_ decide what each tap does, and alive_ lets animation completions that
 * outlive the guide do nothing.
 */
#include "app/first_run_guide.h"

#include "app/guide_pictures.h"

namespace quorlith {
namespace {

const Color kPanelColor = Color::fromRGB(0x2B2B2B, 0.96);
// The hand flips between pressed and released at each tick, so one full press takes 0.9 s.
constexpr double kHandTapInterval = 0.45;
// This is both the timer period and the fade length, so the label fades without pause between full
// and 0.3 alpha.
constexpr double kPulse = 0.8;
constexpr double kGrow = 0.25;
constexpr double kLineSlide = 0.4;
constexpr double kMoveStroke = 0.9;
// The hand is placed so this point lands on the layer's centre. For a layer centred at (w/2,
// 0.4h), the hand's origin is (w/2 − 48, 0.4h − 20).
constexpr Point kFingertip{48, 20};  // in the 96-point hand picture
constexpr Size kHandSize{96, 96};
// Each stroke moves the hand and the layer 70 points right and 50 up; the return stroke brings
// them back.
constexpr Point kDragBy{70, -50};

// The panel: a touch that begins anywhere on it goes to the guide (touchesBegan).
class GuidePanel final : public Control {
 public:
  GuidePanel(const Rect& frame, std::function<void()> touched) : Control(frame), touched_(std::move(touched)) {}
  // Every touch that begins on the panel goes to the guide; the guide passes handleTap here.
  void touchBegan(Point) override {
    if (touched_) touched_();
  }

 private:
  std::function<void()> touched_;
};

// Labels take no touches, so a tap on their text reaches the panel and counts as a guide tap.
std::shared_ptr<Label> guideLabel(const Rect& frame, const std::string& text, Font font, Color color) {
  auto label = std::make_shared<Label>(frame, text);
  label->setFont(std::move(font));
  label->setTextColor(color);
  label->setAlignment(LabelAlignment::Center);
  label->setUserInteractionEnabled(false);
  return label;
}

}  // namespace

FirstRunGuide::FirstRunGuide(MainQueue& queue, Size screen, std::function<void()> panelInPlace,
                             std::function<void()> ended)
    : queue_(queue), screen_(screen), panelInPlace_(std::move(panelInPlace)), ended_(std::move(ended)) {
  buildViews();
}

// The flag is cleared first so pending completions skip their work. The timers are stopped because
// their blocks capture this.
FirstRunGuide::~FirstRunGuide() {
  *alive_ = false;
  tapLoop_.invalidate();
  pulse_.invalidate();
  if (infoImageView_) infoImageView_->removeFromSuperview();
}

std::shared_ptr<View> FirstRunGuide::view() const { return infoImageView_; }

// The completion holds only a weak pointer to the flag. It runs `work` whatever the Finished
// value, but only while the guide is still alive.
std::function<void(Finished)> FirstRunGuide::whileAlive(std::function<void()> work) {
  return [alive = std::weak_ptr<bool>(alive_), work = std::move(work)](Finished) {
    auto flag = alive.lock();
    if (flag && *flag) work();
  };
}

// Rows are placed as fractions of the screen height: title at 14%, layer centred at 40%, hand line
// at 62%, "Tap to continue" at 84%.
void FirstRunGuide::buildViews() {
  const double w = screen_.width, h = screen_.height;
  infoImageView_ = std::make_shared<GuidePanel>(Rect::make(0, 0, w, h), [this] { handleTap(); });
  infoImageView_->setName("firstRunGuide");
  infoImageView_->setBackgroundColor(kPanelColor);

  titleInfoLabel_ = guideLabel(Rect::make(20, h * 0.14, w - 40, 40), "Editing Layers", Font{"Helvetica-Bold", 30},
                               Color::white(1));
  sampleLayer_ = std::make_shared<View>(Rect::make(w / 2 - 75, h * 0.40 - 50, 150, 100));
  sampleLayer_->setName("guideSampleLayer");
  sampleLayer_->setBackgroundColor(Color::white(1, 0.1));
  sampleLayer_->setBorderWidth(2);
  sampleLayer_->setBorderColor(Color::white(1, 0.8));
  sampleLayer_->setCornerRadius(8);
  sampleLayer_->setUserInteractionEnabled(false);
  const Point tip = sampleLayer_->center();
  handImageView_ = std::make_shared<ImageView>(
      Rect::make(tip.x - kFingertip.x, tip.y - kFingertip.y, kHandSize.width, kHandSize.height));
  handImageView_->setContentMode(ContentMode::ScaleAspectFit);
  handImageView_->setUserInteractionEnabled(false);
  setHand("handIcon");
  handInfoLabel_ = guideLabel(Rect::make(20, h * 0.62, w - 40, 30), "Tap on object to select that layer",
                              Font{"Helvetica", 19}, Color::white(1));
  tapToContinueInfoLabel_ = guideLabel(Rect::make(20, h * 0.84, w - 40, 24), "Tap to continue",
                                       Font{"Helvetica", 16}, Color::white(0.75));
  // When the window changes size the panel fills it and its content keeps to the middle.
  infoImageView_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  // Flexible margins on every side keep each piece at the same relative place when the panel
  // changes size.
  for (const std::shared_ptr<View>& v : std::initializer_list<std::shared_ptr<View>>{
           titleInfoLabel_, sampleLayer_, handImageView_, handInfoLabel_, tapToContinueInfoLabel_}) {
    v->setAutoresizingMask(Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin |
                           Autoresizing::FlexibleTopMargin | Autoresizing::FlexibleBottomMargin);
    infoImageView_->addSubview(v);
  }
  // It waits one screen height above the screen.
  infoImageView_->setCenter({w / 2, -h / 2});
}

void FirstRunGuide::setScreen(Size screen) {
  screen_ = screen;
  // During a slide the frame is not touched. The slide-in completion sets the frame from the
  // updated screen_.
  if (step_ == Step::SlidingIn || step_ == Step::SlidingOut) return;  // the slide in lands on the new screen
  infoImageView_->setFrame(Rect{{0, 0}, screen_});
}

void FirstRunGuide::setHand(const std::string& picture) {
  handImageView_->setName(picture);
  // The name changes even when no picture is found; in that case the previous image stays.
  if (auto image = guidePicture(picture)) handImageView_->setImage(*image);
}

void FirstRunGuide::start() {
  step_ = Step::SlidingIn;
  // Taps are ignored until the panel has landed and the first step begins.
  blockInfoTouch_ = true;
  infoImageView_->animate(queue_, AnimationTiming{kSlideIn, 0},
                          [this] { infoImageView_->setCenter({screen_.width / 2, screen_.height / 2}); },
                          whileAlive([this] {
                            infoImageView_->setFrame(Rect{{0, 0}, screen_});  // the window may have changed meanwhile
                            if (panelInPlace_) panelInPlace_();
                            showSwipeHandAnimation();
                          }));
}

// The first step: the hand taps the layer, over and over, until the user taps.
void FirstRunGuide::showSwipeHandAnimation() {
  step_ = Step::TapToSelect;
  blockInfoTouch_ = false;
  animateContinueLabel();
  // While pressed, the layer's border turns blue; on release it goes back to faint white.
  tapLoop_ = queue_.scheduleTimer(kHandTapInterval, Repeat::Yes, [this] {
    pressed_ = !pressed_;
    setHand(pressed_ ? "handIconTouch" : "handIcon");
    sampleLayer_->setBorderColor(pressed_ ? Color::fromRGB(0x6AACE2) : Color::white(1, 0.8));
  });
}

void FirstRunGuide::animateContinueLabel() {
  pulse_ = queue_.scheduleTimer(kPulse, Repeat::Yes, [this] {
    // The fade direction follows the current alpha: from 1 it fades to 0.3, and the next tick
    // fades it back to 1.
    const double to = tapToContinueInfoLabel_->alpha() > 0.5 ? 0.3 : 1.0;
    tapToContinueInfoLabel_->animate(queue_, AnimationTiming{kPulse, 0},
                                     [this, to] { tapToContinueInfoLabel_->setAlpha(to); });
  });
}

void FirstRunGuide::handleTap() {
  // After the first tap in the drag step, taps stay blocked until the loop has stopped. The tap
  // after that removes the panel.
  if (blockInfoTouch_) return;
  switch (step_) {
    case Step::TapToSelect:
      toSecondStep();
      break;
    case Step::MoveWithFingers:
      if (!stopInfoAnimation_) {
        // The loop stops at the end of its stroke; taps wait until then.
        stopRequested_ = true;
        blockInfoTouch_ = true;
      } else {
        removeInfoView();
      }
      break;
    default:
      break;
  }
}

// The hand presses harder, the line leaves to the left, the new one comes in from the right,
// and the hand takes hold of the layer and drags it.
void FirstRunGuide::toSecondStep() {
  // Touches stay blocked through the whole transition and are unblocked only when the drag loop
  // starts.
  blockInfoTouch_ = true;
  tapLoop_.invalidate();
  setHand("handIcon");
  sampleLayer_->setBorderColor(Color::fromRGB(0x6AACE2));
  handImageView_->animate(queue_, AnimationTiming{kGrow, 0},
                          [this] { handImageView_->setTransform(AffineTransform::scale(1.1, 1.1)); });
  const Point lineCentre = handInfoLabel_->center();
  // The line starts to leave after a delay of kGrow, once the hand has grown. It slides one screen
  // width left, then comes back from one screen width right with the new text.
  handInfoLabel_->animate(
      queue_, AnimationTiming{kLineSlide, kGrow}, [this, lineCentre] {
        handInfoLabel_->setCenter({lineCentre.x - screen_.width, lineCentre.y});
      },
      whileAlive([this, lineCentre] {
        step_ = Step::MoveWithFingers;
        handInfoLabel_->setText("Move layer with fingers");
        handInfoLabel_->setCenter({lineCentre.x + screen_.width, lineCentre.y});
        handInfoLabel_->animate(queue_, AnimationTiming{kLineSlide, 0},
                                [this, lineCentre] { handInfoLabel_->setCenter(lineCentre); });
        handImageView_->animate(
            queue_, AnimationTiming{kGrow, 0}, [this] { handImageView_->setTransform(AffineTransform()); },
            whileAlive([this] {
              setHand("handIconTouch");
              // The pressed hand shows for kGrow seconds before it grabs. runAfter is not wrapped
              // by whileAlive, so the flag is checked here.
              queue_.runAfter(kGrow, [this, alive = std::weak_ptr<bool>(alive_)] {
                if (auto flag = alive.lock(); !flag || !*flag) return;
                setHand("handIconMove");
                blockInfoTouch_ = false;
                animateHandWithMoveAction();
              });
            }));
      }));
}

// One drag there and back; it runs again until a tap asks it to stop.
void FirstRunGuide::animateHandWithMoveAction() {
  // The home points are read at the start of each stroke. Every stroke ends back on them, so they
  // stay the same across repeats.
  const Point handHome = handImageView_->center();
  const Point layerHome = sampleLayer_->center();
  infoImageView_->animate(
      queue_, AnimationTiming{kMoveStroke, 0},
      [this, handHome, layerHome] {
        handImageView_->setCenter({handHome.x + kDragBy.x, handHome.y + kDragBy.y});
        sampleLayer_->setCenter({layerHome.x + kDragBy.x, layerHome.y + kDragBy.y});
      },
      whileAlive([this, handHome, layerHome] {
        infoImageView_->animate(queue_, AnimationTiming{kMoveStroke, 0},
                                [this, handHome, layerHome] {
                                  handImageView_->setCenter(handHome);
                                  sampleLayer_->setCenter(layerHome);
                                },
                                whileAlive([this] {
                                  // The stop request is checked only after the return stroke, so
                                  // the layer always rests at home when the loop ends.
                                  if (stopRequested_) {
                                    stopInfoAnimation_ = true;
                                    blockInfoTouch_ = false;
                                    setHand("handIcon");
                                    return;
                                  }
                                  animateHandWithMoveAction();
                                }));
      }));
}

// Everything slides up by a screen height, the loops stop and the views go.
void FirstRunGuide::removeInfoView() {
  step_ = Step::SlidingOut;
  blockInfoTouch_ = true;
  // Both timers are stopped before the slide, so nothing changes the views while they leave.
  tapLoop_.invalidate();
  pulse_.invalidate();
  infoImageView_->animate(queue_, AnimationTiming{kSlideOut, 0},
                          [this] {
                            infoImageView_->setCenter({screen_.width / 2, -screen_.height / 2});
                          },
                          whileAlive([this] {
                            titleInfoLabel_->setHidden(true);
                            infoImageView_->removeFromSuperview();
                            step_ = Step::Gone;
                            // The panel has already left its superview when `ended` is called.
                            // With touches blocked, no later tap does anything.
                            if (ended_) ended_();
                          }));
}

}  // namespace quorlith
