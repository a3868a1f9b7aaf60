#pragma once
// Band-by-band work on a picture: the result made a band of rows at a time on both cores, each
// band decoded from the 8-bit picture together with the rows around it that its kernel reads,
// and encoded straight into the result. Only band-sized float buffers (ScratchRows) are held,
// never a picture-sized one.
//
//   Image out = mapBands(picture, 1, [&](Band& band) { medianOf(band.context(), band.result()); });

#include <functional>

#include "effects/pixels/linear_picture.h"
#include "effects/pixels/scratch_rows.h"

namespace quorlith {

class Band {
 public:
  Band(int first, int end, int above, ScratchRows& context, ScratchRows& result)
      : first_(first), end_(end), above_(above), context_(context), result_(result) {}

  int first() const { return first_; }  // the output rows this band makes: [first, end)
  int end() const { return end_; }
  int rows() const { return end_ - first_; }
  // Rows of context decoded before `first` (the halo; fewer at the picture's top edge).
  int above() const { return above_; }
  // The picture's rows [first − above, end + below), in linear light.
  LinearPicture& context() { return *context_; }
  // rows() rows for the kernel to fill; encoded into the result afterwards.
  LinearPicture& result() { return *result_; }

 private:
  int first_, end_, above_;
  ScratchRows& context_;
  ScratchRows& result_;
};

// How high a band is against its halo. Roomy bands (eight halos) keep the context a small part
// of the work; lean ones (three halos) hold half the memory where a deep halo would make roomy
// bands large, for kernels whose context costs little (a box's running sums).
enum class BandDepth { Roomy, Lean };

// Runs `kernel` over the picture band by band, each band with up to `halo` rows of context on
// either side, and returns the encoded results in a picture of the same size and scale. A band
// is at least `minimumRows` high (more when the halo is deep, as `depth` says).
Image mapBands(const Image& picture, int halo, const std::function<void(Band&)>& kernel, int minimumRows = 32,
               BandDepth depth = BandDepth::Roomy);

// Calls body(first, end) for bands of `bandRows` rows over [0, rows), shared between the cores a
// band at a time.
void forEachBand(int rows, int bandRows, const std::function<void(int, int)>& body);

// The rows a band should have for a kernel that reads `halo` rows of context on either side.
int bandRowsFor(int halo, int minimumRows = 32, BandDepth depth = BandDepth::Roomy);

}  // namespace quorlith
