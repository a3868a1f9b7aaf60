#pragma once
// ColorMapPicker: picks a colour in hue, saturation and brightness. The map shows every hue
// from left to right and saturation from full at the top to none at the bottom, at full
// brightness; the slider below it sets the brightness. Touching or dragging on the map, or moving
// the slider, reports the new colour.
//
//   auto picker = ColorMapPicker::make(Rect::make(0, 0, 335, 140), screen.scale);
//   picker->setColor(Color::white(1));   picker->onColorChanged = [&](Color c) { use(c); };

#include <functional>
#include <memory>

#include "platform/color/color.h"
#include "platform/view/control.h"
#include "platform/view/image_view.h"
#include "platform/view/slider.h"

namespace quorlith {

struct HsvColor {
  double hue = 0;         // 0–1, a full turn of the colour wheel
  double saturation = 0;  // 0–1
  double brightness = 1;  // 0–1
  friend bool operator==(const HsvColor&, const HsvColor&) = default;
};

HsvColor hsvFromColor(const Color& color);
Color colorFromHsv(const HsvColor& hsv, double alpha = 1);

class ColorMapPicker : public View {
 public:
  static constexpr double kSliderHeight = 30;
  static constexpr double kGap = 10;

  // Views join their superview only once they are shared, so the picker is made here.
  static std::shared_ptr<ColorMapPicker> make(const Rect& frame, double scale);
  using View::View;

  Color color() const { return colorFromHsv(hsv_); }
  const HsvColor& hsv() const { return hsv_; }
  // Shows the colour without reporting it.
  void setColor(const Color& color);
  // The same for a hue, saturation and brightness: a grey keeps the hue it was picked at.
  void setHsv(const HsvColor& hsv);
  std::function<void(const Color&)> onColorChanged;

  // The map's point (in the picker's coordinates) for a hue and saturation, and the other way.
  Point pointForHsv(const HsvColor& hsv) const;
  void pickAt(Point point);  // as a touch on the map does

  const std::shared_ptr<Slider>& brightnessSlider() const { return slider_; }
  Rect mapFrame() const;

 private:
  class MapControl;
  void build(double scale);
  void showSelection();
  void report();

  HsvColor hsv_;
  std::shared_ptr<MapControl> map_;
  std::shared_ptr<View> marker_;
  std::shared_ptr<Slider> slider_;
  std::shared_ptr<View> thumb_;
};

}  // namespace quorlith
