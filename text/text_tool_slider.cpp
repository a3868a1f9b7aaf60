#include "text/text_tool_slider.h"

#include <algorithm>

namespace quorlith {
namespace {
constexpr double kThumb = 18;
constexpr double kTrack = 2;
}  // namespace

std::shared_ptr<ToolSlider> ToolSlider::make(const Rect& frame) {
  auto slider = std::make_shared<ToolSlider>(frame);
  slider->build();
  return slider;
}

void ToolSlider::build() {
  auto part = [this](Color color, double radius) {
    auto v = std::make_shared<View>(Rect{});
    v->setBackgroundColor(color);
    v->setCornerRadius(radius);
    v->setUserInteractionEnabled(false);  // touches go to the slider
    addSubview(v);
    return v;
  };
  if (track_) return;
  track_ = part(Color::white(0.7), kTrack / 2);
  fill_ = part(Color::fromRGB(0x2196F3), kTrack / 2);
  thumb_ = part(Color::white(1), kThumb / 2);
  thumb_->setBorderColor(Color::white(0.6));
  thumb_->setBorderWidth(0.5);
  placeThumb();
}

void ToolSlider::setValue(double value) {
  Slider::setValue(value);
  placeThumb();
}

void ToolSlider::setRange(double minimum, double maximum) {
  Slider::setRange(minimum, maximum);
  placeThumb();
}

void ToolSlider::placeThumb() {
  if (!track_) return;
  const Rect b = bounds();
  const double span = maximumValue() - minimumValue();
  const double share = span > 0 ? std::clamp((value() - minimumValue()) / span, 0.0, 1.0) : 0;
  const double x = kThumb / 2 + share * std::max(0.0, b.width() - kThumb);
  const double mid = b.height() / 2;
  track_->setFrame(Rect::make(kThumb / 2, mid - kTrack / 2, std::max(0.0, b.width() - kThumb), kTrack));
  fill_->setFrame(Rect::make(kThumb / 2, mid - kTrack / 2, x - kThumb / 2, kTrack));
  thumb_->setFrame(Rect::make(x - kThumb / 2, mid - kThumb / 2, kThumb, kThumb));
}

}  // namespace quorlith
