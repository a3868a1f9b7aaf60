#pragma once
// KeptFrames: the drawn frames of a looping animation, kept run-length coded within a byte budget,
// so that each frame of a loop is drawn once and shown again from memory. Vector artwork is mostly
// flat fills, so a frame shrinks by tens of times (a 1280 × 160 band of translucent waves to a few
// tens of kilobytes) and comes back with little more work than filling its pixels. A frame that
// does not fit in what is left of the budget is not kept; it is drawn again when it comes round.
//
//   KeptFrames kept(32u << 20);
//   kept.reset(totalFrames);
//   if (Image shown = kept.picture(frame); !shown.isNull()) return shown;
//   kept.keep(frame, drawn);

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/image/image.h"

namespace quorlith {

class KeptFrames {
 public:
  explicit KeptFrames(std::size_t budgetBytes) : budget_(budgetBytes) {}

  // Forgets every kept frame and makes room for frame numbers 0 … frames - 1.
  void reset(std::size_t frames);
  // The frame as it was kept, or a null picture when it is not kept.
  Image picture(int frame) const;
  // Keeps the drawn frame if it fits in the budget; a frame already kept stays as it is.
  void keep(int frame, const Image& picture);
  bool isKept(int frame) const;
  // The bytes the kept frames take.
  std::size_t bytes() const { return bytes_; }

 private:
  struct Coded {
    int width = 0, height = 0;
    double scale = 1;
    // Runs and literal spans in turn: a word whose top bit marks a run, with its length below,
    // followed by the run's one pixel or by the span's pixels.
    std::vector<uint32_t> words;
  };
  static std::vector<uint32_t> encode(const Image& picture);

  std::size_t budget_;
  std::size_t frameCount_ = 0;
  std::size_t bytes_ = 0;
  std::vector<Coded> frames_;
};

}  // namespace quorlith
