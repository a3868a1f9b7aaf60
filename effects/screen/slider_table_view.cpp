/*
 * Builds the slider rows of the effects screen. Each SliderCell lays out a name label, a control
 * and a value label as fractions of its width. When the control moves, the cell writes the new
 * value to its FilterSlider and then calls its own handler. SliderTableView rebuilds all its cells
 * each time it is given sliders, stacks them kRowHeight apart, and routes each cell's handler into
 * its own handler, which takes no argument.
 */
#include "effects/screen/slider_table_view.h"

#include <charconv>

namespace quorlith {

// std::to_chars without a precision writes the shortest text that reads back as the same float. 48
// characters is room enough for any float. If the conversion fails, the text is "0".
std::string shortestDecimal(float value) {
  char digits[48];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  return error == std::errc() ? std::string(digits, end) : "0";
}

std::shared_ptr<SliderCell> SliderCell::make(const Rect& frame, std::shared_ptr<FilterSlider> slider) {
  auto cell = std::make_shared<SliderCell>(frame, std::move(slider));
  cell->build();
  return cell;
}

void SliderCell::build() {
  setName("SliderCell");
  const double w = bounds().width(), h = bounds().height();
  // The name takes the left 30% of the row, less a 10-point margin; the control takes the middle
  // 50% and the value the right 20%. For example, a 320-point row gives the label 10..96, the
  // control 96..256 and the value 262..314.
  label_ = std::make_shared<Label>(Rect::make(10, 0, w * 0.3 - 10, h), model_->name());
  // Names longer than 18 characters drop from 12 to 10 points.
  label_->setFont(Font{"Helvetica", model_->name().size() > 18 ? 10.0 : 12.0});
  label_->setTextColor(Color::white(1));
  addSubview(label_);
  control_ = std::make_shared<Slider>(Rect::make(w * 0.3, (h - 30) / 2, w * 0.5, 30));
  control_->setRange(model_->minimum(), model_->maximum());
  control_->setValue(model_->value());
  control_->setName("slider:" + model_->name());
  control_->setAutoresizingMask(Autoresizing::FlexibleWidth);
  control_->onValueChanged = [this](double value) { changeSliderValue(value); };
  addSubview(control_);
  valueLabel_ = std::make_shared<Label>(Rect::make(w * 0.8 + 6, 0, w * 0.2 - 12, h), shortestDecimal(model_->value()));
  valueLabel_->setFont(Font{"Helvetica", 12});
  valueLabel_->setTextColor(Color::white(1));
  valueLabel_->setAlignment(LabelAlignment::Right);
  valueLabel_->setAutoresizingMask(Autoresizing::FlexibleLeftMargin);
  addSubview(valueLabel_);
}

void SliderCell::changeSliderValue(double value) {
  // The control works in double and the slider in float. The value is narrowed once here, so the
  // label, the model and the handler all see the same float.
  const float single = static_cast<float>(value);
  valueLabel_->setText(shortestDecimal(single));
  model_->setValue(single);
  if (upsdateSliderHandler) upsdateSliderHandler(single);
}

SliderTableView::SliderTableView(const Rect& frame) : View(frame) { setName("SliderTableView"); }

void SliderTableView::setSliders(Sliders sliders) {
  // The old cells leave the view before the new ones are added, so rows from a previous effect do
  // not stay underneath.
  for (auto& cell : cells_) cell->removeFromSuperview();
  cells_.clear();
  sliders_ = std::move(sliders);
  for (std::size_t row = 0; row < sliders_.size(); ++row) {
    auto cell = SliderCell::make(
        Rect::make(0, static_cast<double>(row) * kRowHeight, bounds().width(), kRowHeight), sliders_[row]);
    cell->setAutoresizingMask(Autoresizing::FlexibleWidth);
    // Each cell's float is dropped here; the list's handler only learns that some value changed.
    cell->upsdateSliderHandler = [this](float) {
      if (upsdateSliderHandler) upsdateSliderHandler();
    };
    addSubview(cell);
    cells_.push_back(std::move(cell));
  }
}

std::shared_ptr<SliderCell> SliderTableView::cellForRow(std::size_t row) const {
  // A row past the end gives null. moveSlider checks for it.
  return row < cells_.size() ? cells_[row] : nullptr;
}

}  // namespace quorlith
