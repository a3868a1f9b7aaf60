#pragma once
// SliderTableView and SliderCell: the selected effect's sliders, one 50-point row each: the
// slider's name, the control between its minimum and maximum, and its value as text. Moving a
// control sets the slider's value and tells the list's handler, on every change; the effects
// screen re-renders its preview there. Rows take no action when tapped.
//
//   auto list = std::make_shared<SliderTableView>(frame);
//   list->upsdateSliderHandler = [&] { refreshPreview(); };
//   list->setSliders(entry->sliders());

#include <functional>
#include <memory>
#include <string>

#include "effects/filter_slider.h"
#include "platform/view/label.h"
#include "platform/view/slider.h"

namespace quorlith {

class SliderCell final : public View {
 public:
  static std::shared_ptr<SliderCell> make(const Rect& frame, std::shared_ptr<FilterSlider> slider);
  SliderCell(const Rect& frame, std::shared_ptr<FilterSlider> slider)  // make() builds it
      : View(frame), model_(std::move(slider)) {}

  Label& label() { return *label_; }
  Slider& slider() { return *control_; }
  Label& valueLabel() { return *valueLabel_; }
  // The control moved (its action).
  void changeSliderValue(double value);

  std::function<void(float)> upsdateSliderHandler;

 private:
  void build();
  std::shared_ptr<FilterSlider> model_;
  std::shared_ptr<Label> label_;
  std::shared_ptr<Slider> control_;
  std::shared_ptr<Label> valueLabel_;
};

class SliderTableView final : public View {
 public:
  static constexpr double kRowHeight = 50;

  explicit SliderTableView(const Rect& frame);

  const Sliders& sliders() const { return sliders_; }
  // Shows a row for each slider, in order (the rows are made again).
  void setSliders(Sliders sliders);
  std::size_t numberOfRows() const { return sliders_.size(); }
  std::shared_ptr<SliderCell> cellForRow(std::size_t row) const;

  std::function<void()> upsdateSliderHandler;

 private:
  Sliders sliders_;
  std::vector<std::shared_ptr<SliderCell>> cells_;
};

// A float as the shortest decimal text that reads back as the same float ("0.1", "25").
std::string shortestDecimal(float value);

}  // namespace quorlith
