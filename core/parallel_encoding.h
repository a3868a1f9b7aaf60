#pragma once
// Encoding several pictures at once, one per core. Each job's picture is encoded as
// encodeRemembered() does (platform/image/image_source.h), so its bytes stay with its pixels for
// the next time they are written. Work the calling thread has to do meanwhile (flattening the
// canvas) runs first on it; then it takes its share of the pictures still waiting. The call
// returns when every job has its bytes or its error; nothing is left running.
//
//   std::vector<EncodingJob> jobs = {{picture, ImageFormat::Png, 1}};
//   encodeOnAllCores(jobs, [&] { flat = flattenDrawing(stack); });

#include <functional>
#include <vector>

#include "platform/image/image.h"
#include "platform/image/image_source.h"
#include "platform/result/result.h"

namespace quorlith {

struct EncodingJob {
  Image picture;
  ImageFormat format = ImageFormat::Png;
  double quality = 1;
  Result<EncodedBytes> bytes = Error{"not encoded yet"};
};

void encodeOnAllCores(std::vector<EncodingJob>& jobs, const std::function<void()>& meanwhile);

}  // namespace quorlith
