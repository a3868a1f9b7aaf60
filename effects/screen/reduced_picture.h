#pragma once
// Working on a reduced copy of a picture as if it were the whole. The copy keeps the picture's
// size in points (its scale shrinks with it), so centres and rectangles that effects take in
// points land where they do on the full picture; lengths that effects take in pixels (radii,
// widths, cell sizes) are scaled by the same factor, so a blur or a mosaic looks on the copy as it
// does on the full picture, only with fewer pixels.
//
//   Image small = reducedCopy(picture, {160, 160});
//   LengthSliderScaling scaled(*entry, reductionOf(picture, small));   // restored when it goes
//   Image thumbnail = entry->processImage(small);

#include <vector>

#include "effects/photo_processable.h"
#include "platform/image/image.h"

namespace quorlith {

// The picture shrunk to fit `pixels` (never enlarged), keeping its size in points; the picture
// itself when it fits already. A null picture stays null.
Image reducedCopy(const Image& picture, Size pixels);

// Pixels of the copy per pixel of the picture (1 for the picture itself or a null one).
double reductionOf(const Image& picture, const Image& copy);

// Whether an entry's slider is a length in pixels.
bool isPixelLength(const std::string& entryName, const std::string& sliderName);

// Multiplies an entry's pixel-length sliders by `factor` for as long as it lives.
class LengthSliderScaling {
 public:
  LengthSliderScaling(PhotoProcessable& entry, double factor);
  ~LengthSliderScaling();
  LengthSliderScaling(const LengthSliderScaling&) = delete;
  LengthSliderScaling& operator=(const LengthSliderScaling&) = delete;

 private:
  std::vector<std::pair<std::shared_ptr<FilterSlider>, float>> kept_;
};

// The entry applied to a picture without a word to the log (for worker threads, where the log may
// not be written): a failing effect gives the picture back.
Image applyQuietly(PhotoProcessable& entry, const Image& picture);

}  // namespace quorlith
