/*
 * Builds the effects catalogue: blurSectionFor picks the blur list from the device's idiom and
 * native height, then makeCatalogue turns every name of that list and of the common list into a
 * Filter entry, in list order, and appends three groups. Most entries are made by makeEffect with
 * the picture size; the two colour cube effects are made from identity cube data instead. The
 * working pictures are function-local statics shared by every caller.
 */
#include "effects/filter_generator.h"

#include "effects/filter.h"
#include "effects/wrapper/effect_library.h"
#include "platform/log/log.h"

namespace quorlith {

BlurSection blurSectionFor(const Screen& device) {
  // Anything other than a tablet gets no blur section.
  if (device.idiom != Idiom::Pad) return BlurSection::None;
  // Only a native height of exactly 2048 gives the short section; each tablet case logs which one
  // it chose.
  if (device.nativeBounds.height == 2048) {
    diagnostic("tablet class: 2048-pixel-high screen");
    return BlurSection::Short;
  }
  diagnostic("tablet class: other tablet");
  return BlurSection::Full;
}

namespace FilterGenerator {

const std::vector<std::string>& shortBlurSection() {
  // Built once on first call and kept for the whole run, so the returned reference stays valid.
  static const std::vector<std::string> names = {"CIBoxBlur", "CIMedianFilter", "CINoiseReduction"};
  return names;
}

const std::vector<std::string>& fullBlurSection() {
  static const std::vector<std::string> names = {"CIBoxBlur",    "CIDiscBlur",       "CIGaussianBlur", "CIMedianFilter",
                                                 "CIMotionBlur", "CINoiseReduction", "CIZoomBlur"};
  return names;
}

const std::vector<std::string>& commonSection() {
  static const std::vector<std::string> names = {
      "CIColorClamp", "CIColorControls", "CIColorMatrix", "CIColorPolynomial", "CIExposureAdjust", "CIGammaAdjust",
      "CIHueAdjust", "CILinearToSRGBToneCurve", "CISRGBToneCurveToLinear", "CITemperatureAndTint", "CIToneCurve",
      "CIVibrance", "CIWhitePointAdjust", "CIColorCrossPolynomial", "CIColorCube", "CIColorCubeWithColorSpace",
      "CIColorInvert", "CIColorMonochrome", "CIColorPosterize", "CIFalseColor", "CIMaskToAlpha", "CIMaximumComponent",
      "CIMinimumComponent", "CIPhotoEffectChrome", "CIPhotoEffectFade", "CIPhotoEffectInstant", "CIPhotoEffectMono",
      "CIPhotoEffectNoir", "CIPhotoEffectProcess", "CIPhotoEffectTonal", "CIPhotoEffectTransfer", "CISepiaTone",
      "CIVignette", "CIVignetteEffect", "CIBumpDistortion", "CICircleSplashDistortion", "CICircularWrap", "CIDroste",
      "CIGlassLozenge", "CIStretchCrop", "CITorusLensDistortion", "CIHoleDistortion", "CILightTunnel",
      "CIPinchDistortion", "CITwirlDistortion", "CIVortexDistortion", "CILenticularHaloGenerator",
      "CISunbeamsGenerator", "CIAffineTransform", "CICrop", "CILanczosScaleTransform", "CIPerspectiveCorrection",
      "CIPerspectiveTransform", "CIPerspectiveTransformWithExtent", "CIStraightenFilter", "CIGaussianGradient",
      "CILinearGradient", "CIRadialGradient", "CISmoothLinearGradient", "CICircularScreen", "CICMYKHalftone",
      "CIDotScreen", "CIHatchedScreen", "CILineScreen", "CIAreaAverage", "CIRowAverage", "CIColumnAverage",
      "CIHistogramDisplayFilter", "CIAreaMaximum", "CIAreaMinimum", "CIAreaMaximumAlpha", "CIAreaMinimumAlpha",
      "CISharpenLuminance", "CIUnsharpMask", "CIConvolution3X3", "CIConvolution5X5", "CIConvolution9Horizontal",
      "CIConvolution9Vertical", "CIGloom", "CIHighlightShadowAdjust", "CIPixellate", "CIComicEffect",
      "CIConvolution7X7", "CICrystallize", "CIDepthOfField", "CIEdges", "CIEdgeWork", "CIHeightFieldFromMask",
      "CIHexagonalPixellate", "CILineOverlay", "CIPointillize", "CIAffineClamp", "CIAffineTile",
      "CIEightfoldReflectedTile", "CIFourfoldReflectedTile", "CIFourfoldRotatedTile", "CIFourfoldTranslatedTile",
      "CIGlideReflectedTile", "CIKaleidoscope", "CIOpTile", "CIParallelogramTile", "CITriangleTile",
      "CIPerspectiveTile", "CISixfoldReflectedTile", "CISixfoldRotatedTile", "CITriangleKaleidoscope",
      "CITwelvefoldReflectedTile", std::string(kAutoEnhanceName), std::string(kAutoRedEyeName)};
  return names;
}

namespace {

std::shared_ptr<PhotoProcessable> entry(std::shared_ptr<Effect> effect) {
  // Every entry, single or group, is wrapped in a Filter, so each gets the same timing and
  // fallback.
  return std::make_shared<Filter>(std::move(effect));
}

// Each group gets wrappers of its own, so its sliders are not shared with the single entries.
std::shared_ptr<PhotoProcessable> group(std::string name, std::initializer_list<const char*> members, Size size) {
  std::vector<std::shared_ptr<EffectWrapper>> wrappers;
  // Each member is made anew with makeEffect, so moving a group's slider never moves the single
  // entry of the same name.
  for (const char* member : members) wrappers.push_back(makeEffect(member, size));
  return entry(std::make_shared<EffectGroup>(std::move(name), std::move(wrappers)));
}

}  // namespace

Catalogue makeCatalogue(const Screen& device, Size pictureSize) {
  Catalogue catalogue;
  // Stays null for BlurSection::None, so the blur loop is skipped entirely.
  const std::vector<std::string>* blurs = nullptr;
  switch (blurSectionFor(device)) {
    case BlurSection::None: break;
    case BlurSection::Short: blurs = &shortBlurSection(); break;
    case BlurSection::Full: blurs = &fullBlurSection(); break;
  }
  if (blurs)
    for (const auto& name : *blurs) catalogue.push_back(entry(makeEffect(name, pictureSize)));
  for (const auto& name : commonSection()) {
    if (name == "CIColorCube" || name == "CIColorCubeWithColorSpace") {
      // The two colour cube effects take identity cube data rather than the picture size.
      catalogue.push_back(entry(makeColorCube(name, identityCubeData())));
    } else {
      catalogue.push_back(entry(makeEffect(name, pictureSize)));
    }
  }
  // The three groups always come last, after the common section.
  catalogue.push_back(group("FilterGroup1", {"CISepiaTone", "CIColorControls", "CIPhotoEffectProcess"}, pictureSize));
  catalogue.push_back(group("FilterGroup2", {"CIColorMonochrome", "CIHueAdjust"}, pictureSize));
  catalogue.push_back(group("FilterGroup3", {"CIBoxBlur", "CIVignette", "CIPhotoEffectMono"}, pictureSize));
  return catalogue;
}

// Reads the working source picture's size at call time, so a catalogue made before that picture is
// set uses its empty size.
Catalogue makeCatalogue(const Screen& device) { return makeCatalogue(device, workingSourcePicture().size()); }

}  // namespace FilterGenerator

// Drops the first two characters: "CISepiaTone" gives "SepiaTone"; a name of two characters or
// fewer gives an empty string.
std::string titleOf(const std::string& name) { return name.size() > 2 ? name.substr(2) : std::string(); }

Image& workingSourcePicture() {
  // Made on first call and shared by every caller until the program ends, so a picture set in one
  // visit is still there at the next.
  static Image picture;
  return picture;
}

Image& workingThumbnailPicture() {
  static Image picture;
  return picture;
}

}  // namespace quorlith
