/*
 * A slider with a number bubble above its thumb. make builds the slider and adds the bubble as a
 * subview, while the constructor only styles the bubble and hides it. Each touch first lets Slider
 * handle it, then moves the bubble and rewrites its number, so the bubble matches the value after
 * the touch.
 */
#include "drawing/value_popup_slider.h"

namespace quorlith {

std::shared_ptr<ValuePopUpSlider> ValuePopUpSlider::make(const Rect& frame, Shown shown) {
  auto slider = std::make_shared<ValuePopUpSlider>(frame, std::move(shown));
  slider->addSubview(slider->popUp_);
  return slider;
}

ValuePopUpSlider::ValuePopUpSlider(const Rect& frame, Shown shown)
    : Slider(frame), shown_(std::move(shown)), popUp_(std::make_shared<Label>(Rect::make(0, 0, kPopUpWidth, kPopUpHeight))) {
  popUp_->setName("valuePopUp");
  popUp_->setBackgroundColor(kPopUpColor);
  popUp_->setTextColor(Color::white(1));
  popUp_->setAlignment(LabelAlignment::Center);
  popUp_->setCornerRadius(6);
  popUp_->setFont(Font{"Helvetica", 14});
  popUp_->setHidden(true);
}

// Centred over the thumb, just above the track.
void ValuePopUpSlider::placePopUp() {
  // The thumb is read after Slider has moved it. A thumb centred at x 75 puts the 40-wide bubble
  // at x 55, with its bottom 4 points above the thumb's top.
  const Rect thumb = partsIn(bounds()).thumb;
  popUp_->setFrame(Rect::make(thumb.midX() - kPopUpWidth / 2, thumb.minY() - kPopUpGap - kPopUpHeight, kPopUpWidth,
                              kPopUpHeight));
  popUp_->setText(std::to_string(shownNumber()));
}

void ValuePopUpSlider::touchBegan(Point point) {
  Slider::touchBegan(point);
  placePopUp();
  popUp_->setHidden(false);
}

void ValuePopUpSlider::touchMoved(Point point) {
  Slider::touchMoved(point);
  placePopUp();
}

void ValuePopUpSlider::touchEnded(Point point, TouchEnd end) {
  Slider::touchEnded(point, end);
  popUp_->setHidden(true);
}

}  // namespace quorlith
