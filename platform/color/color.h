/*
 * Holds a straight-alpha sRGB color as four doubles and converts it to and from the premultiplied
 * 32-bit pixel form.
 */
#pragma once
// Color: straight (not premultiplied) red, green, blue and alpha, each 0–1, in sRGB.
//
//   Color c = Color::fromRGB(0xE2E2E2);
//   Color half = c.withAlpha(0.5);

#include <cstdint>

namespace quorlith {

struct Color {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 0;

  static Color rgba(double r, double g, double b, double a = 1) { return {r, g, b, a}; }
  // Takes 0xRRGGBB; 0xE2E2E2 gives each channel 226/255, about 0.886.
  static Color fromRGB(uint32_t rgb, double alpha = 1) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
  }
  static Color white(double level, double alpha = 1) { return {level, level, level, alpha}; }
  static Color black() { return {0, 0, 0, 1}; }
  static Color clear() { return {0, 0, 0, 0}; }

  Color withAlpha(double a) const { return {red, green, blue, a}; }
  // Exact comparison, so channels that differ only slightly are not grey.
  bool isGrey() const { return red == green && green == blue; }
  friend bool operator==(const Color&, const Color&) = default;

  // Premultiplied 0xAARRGGBB, the pixel layout of Image.
  uint32_t premultipliedArgb() const;
  static Color fromPremultipliedArgb(uint32_t argb);
};

inline uint32_t Color::premultipliedArgb() const {
  auto clamp01 = [](double v) { return v < 0 ? 0.0 : (v > 1 ? 1.0 : v); };
  double a = clamp01(alpha);
  // Channels and alpha are clamped to 0–1, scaled by alpha and rounded to the nearest byte: red 1
  // at alpha 0.5 gives alpha 128 and red 128.
  auto channel = [&](double v) { return static_cast<uint32_t>(clamp01(v) * a * 255.0 + 0.5); };
  return (static_cast<uint32_t>(a * 255.0 + 0.5) << 24) | (channel(red) << 16) | (channel(green) << 8) |
         channel(blue);
}

inline Color Color::fromPremultipliedArgb(uint32_t argb) {
  uint32_t a = argb >> 24;
  if (a == 0) return clear();
  // Dividing by alpha undoes premultiplication, capped at 1; zero alpha loses the color and gives
  // clear. 0x80800000 comes back as red 1, alpha about 0.502.
  auto channel = [&](uint32_t v) { return v >= a ? 1.0 : static_cast<double>(v) / a; };
  return {channel((argb >> 16) & 0xFF), channel((argb >> 8) & 0xFF), channel(argb & 0xFF), a / 255.0};
}

}  // namespace quorlith
