#pragma once
// FilterGenerator: builds the catalogue of effects in the order the effects screen shows them —
// the blur section the device allows, then the colour, distortion, generator, geometry, halftone,
// reduction, sharpening, stylising and tile effects, the two automatic corrections, and the three
// filter groups. A phone gets no blur section (112 entries), a tablet whose screen is 2048 pixels
// high the short one (115), any other tablet the full one (119). Effects that place something
// (centres, rectangles) take it from the picture size S given here.
//
//   auto catalogue = FilterGenerator::makeCatalogue(screen, workingSourcePicture().size());
//   catalogue.front()->name();   // "CIColorClamp" on a phone

#include <memory>
#include <string>
#include <vector>

#include "effects/photo_processable.h"
#include "platform/device/screen.h"
#include "platform/geometry/geometry.h"
#include "platform/image/image.h"

namespace quorlith {

enum class BlurSection { None, Short, Full };

// The device rule: phones none; a tablet whose main screen is 2048 native pixels high the short
// section; other tablets the full one.
BlurSection blurSectionFor(const Screen& device);

using Catalogue = std::vector<std::shared_ptr<PhotoProcessable>>;

namespace FilterGenerator {

Catalogue makeCatalogue(const Screen& device, Size pictureSize);
// With S taken from the working source picture (zero while it is empty).
Catalogue makeCatalogue(const Screen& device);

// The effects of each section, in order.
const std::vector<std::string>& shortBlurSection();
const std::vector<std::string>& fullBlurSection();
const std::vector<std::string>& commonSection();

}  // namespace FilterGenerator

// What the effects screen shows under an entry: its name without the first two characters
// ("CIGaussianBlur" → "GaussianBlur"; "FilterGroup1" → "lterGroup1").
std::string titleOf(const std::string& name);

// The two working pictures the effects screen shares: the source (what the preview and the
// result are made from) and the thumbnail picture. Both start empty and keep their last value
// until replaced, from one opening of the screen to the next.
Image& workingSourcePicture();
Image& workingThumbnailPicture();

}  // namespace quorlith
