#pragma once
// Drawing the generators need beyond BitmapContext: colour gradients and icons from SVG files.
// Each returns a platform Image (premultiplied, at the given scale) to be drawn with
// BitmapContext::drawImage, so only paint_kit.cpp speaks to the graphics library directly.
//
//   Image sky = linearGradient({375, 200}, 3, {0, 0}, {0, 200}, {{0, palette::kNight}, {1, palette::kIndigo}});
//   Result<Image> bin = svgIcon(iconFolder / "trash3-fill.svg", {40, 40}, 3, palette::kWhite);

#include <filesystem>
#include <vector>

#include "platform/color/color.h"
#include "platform/geometry/geometry.h"
#include "platform/image/image.h"
#include "platform/result/result.h"

namespace quorlith::art {

struct GradientStop {
  double at;  // 0–1 along the gradient
  Color color;
};

// A picture of `points` × scale pixels filled with a gradient from `from` to `to` (points).
Image linearGradient(Size points, double scale, Point from, Point to, const std::vector<GradientStop>& stops);
// The same, spreading from `centre` out to `radius` points.
Image radialGradient(Size points, double scale, Point centre, double radius, const std::vector<GradientStop>& stops);

// An SVG drawing fitted into `points` (aspect kept, centred), every painted pixel in `tint` (the
// drawing's own alpha kept). An error when the file cannot be read as SVG.
Result<Image> svgIcon(const std::filesystem::path& file, Size points, double scale, Color tint);

// Writes a generated picture, or says on standard error why it could not be made or written;
// true when the file was written.
bool writePicture(const std::filesystem::path& file, const Result<Image>& picture, ImageFormat format,
                  double quality = 1);

// Starts the graphics library for a generator program without a display (fonts and painting need
// it). Call first in main(); the returned object must live until the program ends.
class GraphicsSession {
 public:
  GraphicsSession(int& argc, char** argv);
  ~GraphicsSession();
  GraphicsSession(const GraphicsSession&) = delete;
  GraphicsSession& operator=(const GraphicsSession&) = delete;

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace quorlith::art
