/*
 * Converts between RGB and HSV and builds the colour map picker: a map with hue across and
 * saturation down at full brightness, a round marker, and a brightness slider with a disc thumb.
 * The picker's HsvColor is its state. A touch on the map, through MapControl, sets hue and
 * saturation; the slider sets brightness; setHsv sets all three. Each path ends in showSelection,
 * which moves the marker and thumb and paints both in the picked colour. report is called from
 * pickAt and the slider callback, not from setHsv itself.
 */
#include "editor/color_map_picker.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quorlith {

HsvColor hsvFromColor(const Color& color) {
  const double r = color.red, g = color.green, b = color.blue;
  const double high = std::max({r, g, b}), low = std::min({r, g, b});
  const double range = high - low;
  HsvColor hsv;
  // For (1, 0.5, 0): high is 1 and range is 1, so brightness is 1, saturation is 1, and since high
  // is red, h = 0.5 and the hue is 0.5 / 6 ≈ 0.083.
  hsv.brightness = high;
  hsv.saturation = high > 0 ? range / high : 0;
  // A grey has range 0 and no hue, so the hue keeps the value HsvColor starts with.
  if (range > 0) {
    double h = high == r ? (g - b) / range : high == g ? 2 + (b - r) / range : 4 + (r - g) / range;
    // Adding 1 before fmod brings the red sector's negative values into 0–1, e.g. h = -1 gives
    // 5/6.
    hsv.hue = std::fmod(h / 6 + 1, 1.0);
  }
  return hsv;
}

Color colorFromHsv(const HsvColor& hsv, double alpha) {
  // fmod by 6 folds hue 1 back into sector 0, so hue 1 and hue 0 give the same red.
  const double h = std::fmod(std::clamp(hsv.hue, 0.0, 1.0) * 6, 6.0);
  const double s = std::clamp(hsv.saturation, 0.0, 1.0), v = std::clamp(hsv.brightness, 0.0, 1.0);
  const int sector = static_cast<int>(std::floor(h));
  const double f = h - sector;
  const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (sector) {
    case 0: return {v, t, p, alpha};
    case 1: return {q, v, p, alpha};
    case 2: return {p, v, t, alpha};
    case 3: return {p, q, v, alpha};
    case 4: return {t, p, v, alpha};
    // Sector 5 lands here, as floor of a value below 6 is at most 5.
    default: return {v, p, q, alpha};
  }
}

namespace {

Image mapPicture(Size size, double scale) {
  // The map is sized in pixels and is at least 1 × 1, e.g. 335 × 136 points at scale 2 gives 670 ×
  // 272.
  const int width = std::max(1, static_cast<int>(std::lround(size.width * scale)));
  const int height = std::max(1, static_cast<int>(std::lround(size.height * scale)));
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    // Saturation runs from 1 on the top row to 0 on the bottom, and hue from 0 in the left column
    // to 1 in the right, matching pickAt and pointForHsv.
    const double saturation = 1 - (height > 1 ? y / double(height - 1) : 0);
    for (int x = 0; x < width; ++x) {
      const double hue = width > 1 ? x / double(width - 1) : 0;
      pixels[static_cast<size_t>(y) * width + x] = colorFromHsv({hue, saturation, 1}).premultipliedArgb();
    }
  }
  return Image::fromPixels(width, height, std::move(pixels), scale);
}

}  // namespace

// The map itself: follows the finger while it is down.
class ColorMapPicker::MapControl : public Control {
 public:
  MapControl(const Rect& frame, ColorMapPicker& owner) : Control(frame), owner_(owner) {}
  void touchBegan(Point point) override {
    Control::touchBegan(point);
    follow(point);
  }
  void touchMoved(Point point) override {
    Control::touchMoved(point);
    follow(point);
  }

 private:
  // The touch point is in the map's coordinates. Converting it to the picker's coordinates lets
  // pickAt subtract the map's origin.
  void follow(Point point) { owner_.pickAt(convertPointTo(point, &owner_)); }
  ColorMapPicker& owner_;
};

std::shared_ptr<ColorMapPicker> ColorMapPicker::make(const Rect& frame, double scale) {
  auto picker = std::make_shared<ColorMapPicker>(frame);
  picker->build(scale);
  return picker;
}

void ColorMapPicker::build(double scale) {
  const Rect map = mapFrame();
  map_ = std::make_shared<MapControl>(map, *this);
  auto picture = std::make_shared<ImageView>(mapPicture(map.size, scale));
  picture->setFrame(Rect{{0, 0}, map.size});
  map_->addSubview(picture);
  map_->setCornerRadius(4);
  map_->setClipsToBounds(true);
  addSubview(map_);

  marker_ = std::make_shared<View>(Rect::make(0, 0, 16, 16));
  marker_->setCornerRadius(8);
  marker_->setBorderWidth(2);
  marker_->setBorderColor(Color::white(1));
  marker_->setShadow(LayerShadow{Color::black(), {0, 1}, 0.5, 2});
  marker_->setUserInteractionEnabled(false);
  addSubview(marker_);

  // The slider sits kGap below the map and spans the picker's full width.
  slider_ = std::make_shared<Slider>(Rect::make(0, map.maxY() + kGap, bounds().width(), kSliderHeight));
  slider_->setRange(0, 1);
  slider_->setValue(1);
  slider_->setBackgroundColor(Color::white(0.35));
  slider_->setCornerRadius(kSliderHeight / 2);
  // The slider draws only its track; the thumb is a disc of the picked colour.
  thumb_ = std::make_shared<View>(Rect::make(0, 2, kSliderHeight - 4, kSliderHeight - 4));
  thumb_->setCornerRadius((kSliderHeight - 4) / 2);
  thumb_->setBorderWidth(2);
  thumb_->setBorderColor(Color::white(1));
  thumb_->setUserInteractionEnabled(false);
  slider_->addSubview(thumb_);
  slider_->onValueChanged = [this](double value) {
    hsv_.brightness = value;
    showSelection();
    report();
  };
  addSubview(slider_);
  showSelection();
}

Rect ColorMapPicker::mapFrame() const {
  // The map takes what is left above the slider, at least 1 high, so pickAt never divides by a
  // zero height.
  return Rect::make(0, 0, bounds().width(), std::max(1.0, bounds().height() - kSliderHeight - kGap));
}

Point ColorMapPicker::pointForHsv(const HsvColor& hsv) const {
  const Rect map = mapFrame();
  // This is the inverse of pickAt: hue 0.5 and saturation 0.25 on a 300 × 100 map at the origin
  // give (150, 75).
  return {map.minX() + hsv.hue * map.width(), map.minY() + (1 - hsv.saturation) * map.height()};
}

void ColorMapPicker::setColor(const Color& color) { setHsv(hsvFromColor(color)); }

void ColorMapPicker::setHsv(const HsvColor& hsv) {
  hsv_ = hsv;
  slider_->setValue(hsv_.brightness);
  showSelection();
}

void ColorMapPicker::pickAt(Point point) {
  const Rect map = mapFrame();
  // Clamping lets a finger dragged past the edge keep picking the edge colour.
  hsv_.hue = std::clamp((point.x - map.minX()) / map.width(), 0.0, 1.0);
  hsv_.saturation = std::clamp(1 - (point.y - map.minY()) / map.height(), 0.0, 1.0);
  showSelection();
  report();
}

void ColorMapPicker::showSelection() {
  marker_->setCenter(pointForHsv(hsv_));
  marker_->setBackgroundColor(color());
  // The thumb's centre travels from kSliderHeight / 2 to the track width less kSliderHeight / 2,
  // so the disc stays on the track from brightness 0 to 1.
  const double travel = slider_->bounds().width() - kSliderHeight;
  thumb_->setCenter({kSliderHeight / 2 + hsv_.brightness * travel, kSliderHeight / 2});
  thumb_->setBackgroundColor(color());
}

void ColorMapPicker::report() {
  // Nothing is reported when no handler is set.
  if (onColorChanged) onColorChanged(color());
}

}  // namespace quorlith
