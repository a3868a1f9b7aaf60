#pragma once
// PhotoProcessable: what the effects screen knows of a catalogue entry — its name, its sliders in
// the order the screen shows them, a cached thumbnail, applying it to a picture with the current
// slider values, and putting every slider back to its default.
//
//   Image shown = entry->processImage(source);
//   entry->resetSliders();

#include <optional>
#include <string>

#include "effects/filter_slider.h"
#include "platform/image/image.h"

namespace quorlith {

class PhotoProcessable {
 public:
  virtual ~PhotoProcessable() = default;
  virtual const std::string& name() const = 0;
  virtual const Sliders& sliders() const = 0;
  virtual const std::optional<Image>& thumbnailImage() const = 0;
  virtual void setThumbnailImage(std::optional<Image> thumbnail) = 0;
  virtual Image processImage(const Image& picture) = 0;
  virtual void resetSliders() = 0;
};

}  // namespace quorlith
