/*
 * Helpers for making effects on a smaller copy of a picture. reducedCopy shrinks a picture to fit
 * a pixel size, raising its scale so its size in points stays the same. reductionOf gives the
 * width ratio between the two, and LengthSliderScaling multiplies the entry's pixel-length sliders
 * by it for its own lifetime and then restores them. applyQuietly runs a Filter through its
 * internal filter and any other entry through processImage.
 */
#include "effects/screen/reduced_picture.h"

#include <algorithm>
#include <cmath>

#include "effects/filter.h"

namespace quorlith {

Image reducedCopy(const Image& picture, Size pixels) {
  // A null picture, or a target below one pixel on either side, comes back unchanged.
  if (picture.isNull() || pixels.width < 1 || pixels.height < 1) return picture;
  const double w = picture.pixelWidth(), h = picture.pixelHeight();
  // Capped at 1, so a picture is never enlarged: 4000 × 3000 into 160 × 160 gives min(0.04, 0.053,
  // 1) = 0.04, hence 160 × 120.
  const double factor = std::min({pixels.width / w, pixels.height / h, 1.0});
  if (factor >= 1) return picture;
  const int width = std::max(1, static_cast<int>(std::lround(w * factor)));
  const int height = std::max(1, static_cast<int>(std::lround(h * factor)));
  Image copy = picture.scaledTo(width, height);
  if (copy.isNull()) return picture;
  // Scale 2 becomes 2 × 160 / 4000 = 0.08, keeping the point size.
  return copy.withScale(picture.scale() * width / w);
}

double reductionOf(const Image& picture, const Image& copy) {
  // 1 means no reduction, so LengthSliderScaling leaves the sliders untouched.
  if (picture.isNull() || copy.isNull() || picture.pixelWidth() == 0) return 1;
  return static_cast<double>(copy.pixelWidth()) / picture.pixelWidth();
}

bool isPixelLength(const std::string& entryName, const std::string& sliderName) {
  auto endsWith = [&](std::string_view tail) {
    return sliderName.size() >= tail.size() && sliderName.compare(sliderName.size() - tail.size(), tail.size(), tail) == 0;
  };
  // Two radii are not lengths: the vignette's is a share of the half diagonal, the beams' reach
  // is counted in sun radii (the sun's own radius shrinks with the copy already).
  if ((entryName == "CIVignette" && sliderName == "inputRadius") ||
      (entryName == "CISunbeamsGenerator" && sliderName == "inputMaxStriationRadius"))
    return false;
  // Suffixes such as "inputRadius" or "inputWidth" match, whatever the entry.
  if (endsWith("Radius") || endsWith("Radius0") || endsWith("Radius1") || endsWith("Width")) return true;
  // The mosaics' cell size is their "scale".
  return sliderName == "inputScale" && (entryName == "CIPixellate" || entryName == "CIHexagonalPixellate");
}

LengthSliderScaling::LengthSliderScaling(PhotoProcessable& entry, double factor) {
  // No scaling means nothing to restore.
  if (factor == 1) return;
  for (const auto& slider : entry.sliders()) {
    if (!isPixelLength(entry.name(), slider->name())) continue;
    // The exact original value is stored, so restoring does not depend on dividing back by the
    // factor.
    kept_.emplace_back(slider, slider->value());
    slider->setValue(static_cast<float>(slider->value() * factor));
  }
  // A group's members keep their own names: look through them too.
  if (auto* filter = dynamic_cast<Filter*>(&entry); filter && kept_.empty()) {
    if (auto* group = dynamic_cast<const EffectGroup*>(filter->internalFilter().get())) {
      for (const auto& member : group->members())
        for (const auto& slider : member->sliders()) {
          if (!isPixelLength(member->name(), slider->name())) continue;
          kept_.emplace_back(slider, slider->value());
          slider->setValue(static_cast<float>(slider->value() * factor));
        }
    }
  }
}

LengthSliderScaling::~LengthSliderScaling() {
  for (auto& [slider, value] : kept_) slider->setValue(value);
}

Image applyQuietly(PhotoProcessable& entry, const Image& picture) {
  if (auto* filter = dynamic_cast<Filter*>(&entry)) {
    // An empty result falls back to the unchanged input picture.
    std::optional<Image> out = filter->internalFilter()->apply(picture);
    return out ? *out : picture;
  }
  return entry.processImage(picture);
}

}  // namespace quorlith
