#pragma once
// BandGaussian: the Gaussian of a picture made band by band (see mapBands), the same blur the
// whole-picture gaussianBlur makes. Up to σ = 6 each band blurs its own rows of context: a direct
// kernel up to σ = 2.5, three box passes beyond. Wider, a reduced copy of the whole picture (a
// quarter or a sixteenth of its pixels) is blurred once up front and scaled back up a band at a
// time, so no picture-sized float buffer is ever held.
//
//   BandGaussian blur(picture, 10);
//   Image out = mapBands(picture, blur.halo(), [&](Band& band) { blur.blur(band, band.result()); });

#include <vector>

#include "effects/pixels/bands.h"
#include "effects/pixels/linear_picture.h"

namespace quorlith::kernels {

// The picture averaged down to `columns` × `rows` as OpenCV's area reduction makes it, any band
// of reduced rows at a time from just the picture rows it covers.
class AreaReduction {
 public:
  // One output pixel's share of a source pixel, as OpenCV's INTER_AREA weighs them for a scale
  // that is not a whole number: (output index, source index, weight).
  struct Share {
    int to, from;
    float weight;
  };
  AreaReduction(const Image& picture, int columns, int rows);
  // Writes reduced rows [r0, r1) to `out`, one row of columns × 4 floats after another.
  void rows(int r0, int r1, float* out) const;

 private:
  const Image& picture_;
  int columns_, rows_;
  bool whole_ = false;  // whole multiples: OpenCV's own reduction of each band
  std::vector<Share> across_, down_;
  std::vector<size_t> firstShare_;
};

// The whole picture averaged down, made band by band from the 8-bit picture, with no
// picture-sized float buffer beside the result.
LinearPicture areaReducedCopy(const Image& picture, int columns, int rows);

// Rows [first, end) of `reduced` scaled back up bilinearly to width × height (as OpenCV's
// INTER_LINEAR scales the whole picture), into `out`, the width wide and end − first high.
void upscaleRowsInto(const LinearPicture& reduced, int width, int height, int first, int end, LinearPicture& out);

class BandGaussian {
 public:
  BandGaussian(const Image& picture, double sigma);

  // The rows of context on either side a band needs.
  int halo() const { return halo_; }
  // Writes the blurred rows [band.first(), band.end()) into `out`, the picture's width wide and
  // band.rows() high.
  void blur(Band& band, LinearPicture& out) const;

 private:
  enum class Way { None, Direct, Boxes, Reduced };
  void upscaleRows(int first, int end, LinearPicture& out) const;

  Way way_ = Way::None;
  double sigma_ = 0;
  int halo_ = 0;
  int width_ = 0, height_ = 0;
  std::vector<int> boxes_;   // box widths over one, for Way::Boxes
  LinearPicture reduced_;    // the blurred reduced copy, for Way::Reduced
};

}  // namespace quorlith::kernels
