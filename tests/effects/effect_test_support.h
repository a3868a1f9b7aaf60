#pragma once
// Small pictures and helpers for the effect tests: pictures drawn from a function, effects made
// by name with chosen settings, and colour comparisons in 8-bit codes.

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "effects/pixels/linear_picture.h"
#include "effects/wrapper/effect.h"
#include "effects/wrapper/effect_library.h"
#include "platform/image/image.h"

namespace quorlith::testing {

inline Image picture(int width, int height, const std::function<Color(int, int)>& colourAt) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * width + x] = colourAt(x, y).premultipliedArgb();
  return Image::fromPixels(width, height, std::move(pixels));
}

inline Image uniform(int width, int height, Color colour) {
  return picture(width, height, [&](int, int) { return colour; });
}

// The effect with its sliders set by key; non-slider inputs through `inputs`.
inline std::shared_ptr<EffectWrapper> effect(const std::string& name, const std::map<std::string, float>& sliders = {},
                                             Size size = {}) {
  auto e = makeEffect(name, size);
  if (!e) return nullptr;
  for (const auto& [key, value] : sliders) {
    auto slider = e->slider(key);
    if (!slider) throw std::invalid_argument(name + " has no slider " + key);
    slider->setValue(value);
  }
  return e;
}

inline Image apply(const Effect& e, const Image& in) {
  std::optional<Image> out = e.apply(in);
  if (!out) throw std::runtime_error(e.name() + " yielded no picture");
  return *out;
}

// Straight 8-bit codes of a pixel: r, g, b, a.
struct Codes {
  int r, g, b, a;
};
inline Codes codesAt(const Image& image, int x, int y) {
  Color c = image.colorAt(x, y);
  auto code = [](double v) { return static_cast<int>(std::lround(v * 255)); };
  return {code(c.red), code(c.green), code(c.blue), code(c.alpha)};
}

inline double toLinearValue(double encoded) { return srgbToLinear(encoded); }
inline double toEncoded(double linear) { return linearToSrgb(std::clamp(linear, 0.0, 1.0)); }

}  // namespace quorlith::testing
