/*
 * Wraps one effect as a catalogue entry: the constructor copies the effect's name and sliders
 * before taking the pointer, as the members are declared in that order, and processImage times
 * each application and hands back the input picture when the effect yields none.
 */
#include "effects/filter.h"

#include <utility>

#include "effects/benchmark.h"
#include "platform/log/log.h"

namespace quorlith {

Filter::Filter(std::shared_ptr<Effect> effect)
    : name_(effect->name()), sliders_(effect->sliders()), internalFilter_(std::move(effect)) {}

Image Filter::processImage(const Image& picture) {
  Benchmark benchmark(name_);
  std::optional<Image> filtered = internalFilter_->apply(picture);
  // The input is copied first, so a failing effect still returns a picture.
  Image result = picture;
  if (filtered) {
    result = std::move(*filtered);
  } else {
    diagnostic("filteredImage is nil !!!");
    if (auto attributes = internalFilter_->attributes()) diagnostic(*attributes);
  }
  benchmark.finish();
  return result;
}

void Filter::resetSliders() {
  for (const auto& slider : sliders_) slider->reset();
}

}  // namespace quorlith
