/*
 * Builds effects by name from one table of declarations, made on first use, that lists each
 * effect's inputs in the platform's order and names its kernel and how that kernel uses pixels.
 * Each input is either a slider with a default, minimum and maximum, or a value that is fixed or
 * computed from a picture size. makeEffect looks a name up, turns slider declarations into
 * FilterSlider objects and evaluates every other value with the size it is given, then passes
 * these and the kernel to an EffectWrapper. effectNames reports the names in table order, and
 * makeColorCube builds one of the two cube effects with new data.
 */
#include "effects/wrapper/effect_library.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <utility>

#include "effects/kernels/kernels.h"

namespace quorlith {
namespace {

namespace k = kernels;
constexpr double kPi = 3.141592653589793;

// One input as the library declares it: a slider (default, minimum, maximum) or a value, fixed or
// derived from the picture size.
struct InputDecl {
  // key is the name a kernel asks EffectInputs for; for sliders value stays empty and the three
  // numbers apply, for other inputs the numbers stay zero and value is called with the picture
  // size.
  std::string key;
  bool isSlider = false;
  float defaultValue = 0, minimum = 0, maximum = 0;
  std::function<InputValue(Size)> value;
};

// Values are stored as float, so doubles such as 0.02 or 2π are rounded to float precision in the
// slider.
InputDecl slider(std::string key, double def, double min, double max) {
  return {std::move(key), true, static_cast<float>(def), static_cast<float>(min), static_cast<float>(max), {}};
}
InputDecl fixed(std::string key, InputValue v) {
  // The value is copied into the lambda and returned whatever the size.
  return {std::move(key), false, 0, 0, 0, [v = std::move(v)](Size) { return v; }};
}
InputDecl derived(std::string key, std::function<InputValue(Size)> f) { return {std::move(key), false, 0, 0, 0, std::move(f)}; }
// A position at a fraction of the picture (0, 0 the bottom-left corner, 1, 1 the top-right one).
InputDecl at(std::string key, double fx, double fy) {
  // The size is the one given to makeEffect; on 1080 × 1080, fractions 0.25, 0.25 give (270, 270),
  // near the bottom-left since y points up.
  return derived(std::move(key), [fx, fy](Size s) { return InputValue(Point{s.width * fx, s.height * fy}); });
}
InputDecl centre(std::string key = "inputCenter") { return at(std::move(key), 0.5, 0.5); }
InputDecl wholePicture(std::string key) {
  // Origin at the bottom-left corner with the whole size, in the size's own units.
  return derived(std::move(key), [](Size s) { return InputValue(Rect::make(0, 0, s.width, s.height)); });
}
InputDecl vec(std::string key, std::vector<double> v) { return fixed(std::move(key), std::move(v)); }
InputDecl colour(std::string key, double r, double g, double b, double a = 1) {
  return fixed(std::move(key), Color::rgba(r, g, b, a));
}
// The platform publishes its perspective corners and its crop rectangle as absolute points that
// sit centred in a 764 × 647 frame; they are placed at the same fractions of the picture, so the
// untouched entry shows what it does at any size.
constexpr double kPublishedWidth = 764, kPublishedHeight = 647;
InputDecl published(std::string key, double x, double y) {
  // Example: the top-left corner (118, 484) on a 1080 × 1080 picture lands at about (166.8,
  // 807.9).
  return at(std::move(key), x / kPublishedWidth, y / kPublishedHeight);
}
std::vector<InputDecl> publishedCorners() {
  // The order top-left, top-right, bottom-right, bottom-left is the order the inputs are listed
  // and later reported.
  return {published("inputTopLeft", 118, 484), published("inputTopRight", 646, 507),
          published("inputBottomRight", 548, 140), published("inputBottomLeft", 155, 153)};
}
InputDecl publishedCropRectangle() {
  return derived("inputRectangle", [](Size s) {
    // The published 300 × 300 square keeps its fractions of the frame, anchored at the
    // bottom-left: on 1080 × 1080 it becomes about 424.1 × 500.8, square only when the picture's
    // aspect matches 764 : 647.
    return InputValue(Rect::make(0, 0, s.width * 300 / kPublishedWidth, s.height * 300 / kPublishedHeight));
  });
}
std::vector<double> identityWeights(int count) {
  // All weights are zero except one 1 in the middle (index 4 of 9, 12 of 25, 24 of 49), so only
  // the centre cell is weighted; count must be positive.
  std::vector<double> w(count, 0.0);
  w[count / 2] = 1;
  return w;
}
// angle() always spans −π…π in radians; wider turns, such as the twirl's, declare their own
// slider.
InputDecl angle(std::string key = "inputAngle", double def = 0) { return slider(std::move(key), def, -kPi, kPi); }
InputDecl tileWidth(double def = 100) { return slider("inputWidth", def, 1, 200); }
// Convolution biases have no published range; −1…1 covers every useful offset.
InputDecl bias() { return slider("inputBias", 0, -1, 1); }

// kernel is empty for direct declarations and direct is empty for all others; apply tries direct
// first, so the empty kernel is never called.
struct EffectDecl {
  std::vector<InputDecl> inputs;
  Kernel kernel;
  PixelUse use = PixelUse::ReadsPixels;
  DirectKernel direct = {};
};

// Colour effects: each pixel's result depends on that pixel alone.
EffectDecl perPixel(std::vector<InputDecl> inputs, Kernel kernel) {
  return {std::move(inputs), std::move(kernel), PixelUse::EachPixelAlone};
}
// Effects whose result at a pixel depends on that pixel and its place: also band by band.
EffectDecl placed(std::vector<InputDecl> inputs, Kernel kernel) {
  return {std::move(inputs), std::move(kernel), PixelUse::EachPixelInPlace};
}
// Effects that read the 8-bit picture and make their result themselves (see kernels.h).
EffectDecl direct(std::vector<InputDecl> inputs, DirectKernel kernel) {
  // use is left at ReadsPixels but has no effect, since a direct kernel takes precedence in
  // EffectWrapper::apply.
  return {std::move(inputs), {}, PixelUse::ReadsPixels, std::move(kernel)};
}
Kernel photo(k::PhotoStyle style) {
  // The style is captured by value and the inputs are ignored; the entries built with it declare
  // none.
  return [style](LinearPicture p, const EffectInputs&) { return k::photoEffect(std::move(p), style); };
}
DirectKernel convolution(int columns, int rows) {
  // The grid size is captured, so one kernel function serves the 3×3, 5×5, 7×7, 9×1 and 1×9
  // entries, each paired with columns × rows weights.
  return [columns, rows](const Image& p, const EffectInputs& in) { return k::convolution(p, in, columns, rows); };
}
std::vector<InputDecl> join(std::vector<InputDecl> a, std::vector<InputDecl> b) {
  // b follows a with both orders kept, since the listed order becomes the order inputKeys reports
  // after the sliders.
  a.insert(a.end(), std::make_move_iterator(b.begin()), std::make_move_iterator(b.end()));
  return a;
}

using Table = std::vector<std::pair<std::string, EffectDecl>>;

// Inputs in the order the platform lists them; ranges and defaults as it publishes them.
const Table& table() {
  // A function-local static, so the table is built once, on the first call from any thread, and
  // lives for the rest of the program; find and effectNames both read it.
  static const Table t = [] {
    Table t;
    auto add = [&](std::string name, EffectDecl decl) { t.emplace_back(std::move(name), std::move(decl)); };
    // Blurs.
    add("CIBoxBlur", direct({slider("inputRadius", 10, 1, 100)}, k::boxBlur));
    add("CIDiscBlur", direct({slider("inputRadius", 8, 0, 100)}, k::discBlur));
    add("CIGaussianBlur", direct({slider("inputRadius", 10, 0, 100)}, k::gaussianBlur));
    add("CIMedianFilter", direct({}, k::medianFilter));
    add("CIMotionBlur", direct({angle(), slider("inputRadius", 20, 0, 100)}, k::motionBlur));
    add("CINoiseReduction",
        direct({slider("inputNoiseLevel", 0.02, 0, 0.1), slider("inputSharpness", 0.4, 0, 2)}, k::noiseReduction));
    // The amount may be negative (−200…200); the centre is placed in the middle of the size given
    // to makeEffect.
    add("CIZoomBlur", direct({centre(), slider("inputAmount", 20, -200, 200)}, k::zoomBlur));
    // Colour adjustments.
    add("CIColorClamp", perPixel({vec("inputMinComponents", {0, 0, 0, 0}), vec("inputMaxComponents", {1, 1, 1, 1})},
                              k::colorClamp));
    add("CIColorControls", perPixel({slider("inputBrightness", 0, -1, 1), slider("inputContrast", 1, 0.25, 4),
                                  slider("inputSaturation", 1, 0, 2)},
                                 k::colorControls));
    add("CIColorMatrix",
        perPixel({vec("inputRVector", {1, 0, 0, 0}), vec("inputGVector", {0, 1, 0, 0}), vec("inputBVector", {0, 0, 1, 0}),
               vec("inputAVector", {0, 0, 0, 1}), vec("inputBiasVector", {0, 0, 0, 0})},
              k::colorMatrix));
    add("CIColorPolynomial",
        perPixel({vec("inputRedCoefficients", {0, 1, 0, 0}), vec("inputGreenCoefficients", {0, 1, 0, 0}),
               vec("inputBlueCoefficients", {0, 1, 0, 0}), vec("inputAlphaCoefficients", {0, 1, 0, 0})},
              k::colorPolynomial));
    add("CIExposureAdjust", perPixel({slider("inputEV", 0, -10, 10)}, k::exposureAdjust));
    add("CIGammaAdjust", perPixel({slider("inputPower", 1, 0.25, 4)}, k::gammaAdjust));
    add("CIHueAdjust", perPixel({angle()}, k::hueAdjust));
    add("CILinearToSRGBToneCurve", perPixel({}, k::linearToSrgbToneCurve));
    add("CISRGBToneCurveToLinear", perPixel({}, k::srgbToneCurveToLinear));
    add("CITemperatureAndTint",
        perPixel({vec("inputNeutral", {6500, 0}), vec("inputTargetNeutral", {6500, 0})}, k::temperatureAndTint));
    add("CIToneCurve", perPixel({vec("inputPoint0", {0, 0}), vec("inputPoint1", {0.25, 0.25}), vec("inputPoint2", {0.5, 0.5}),
                              vec("inputPoint3", {0.75, 0.75}), vec("inputPoint4", {1, 1})},
                             k::toneCurve));
    add("CIVibrance", perPixel({slider("inputAmount", 0, -1, 1)}, k::vibrance));
    add("CIWhitePointAdjust", perPixel({colour("inputColor", 1, 1, 1)}, k::whitePointAdjust));
    // Each channel takes ten coefficients; the defaults set one 1 per channel, at a different
    // place for red, green and blue, and zero the rest.
    add("CIColorCrossPolynomial", perPixel({vec("inputRedCoefficients", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
                                         vec("inputGreenCoefficients", {0, 1, 0, 0, 0, 0, 0, 0, 0, 0}),
                                         vec("inputBlueCoefficients", {0, 0, 1, 0, 0, 0, 0, 0, 0, 0})},
                                        k::colorCrossPolynomial));
    // The cube dimension must match the data, so it is fixed with the data rather than a slider.
    add("CIColorCube", perPixel({fixed("inputCubeDimension", 2.0), fixed("inputCubeData", identityCubeData())}, k::colorCube));
    // The colour space starts as an empty name; makeColorCube replaces it with deviceRGB.
    add("CIColorCubeWithColorSpace", perPixel({fixed("inputCubeDimension", 2.0), fixed("inputCubeData", identityCubeData()),
                                            fixed("inputColorSpace", std::string())},
                                           k::colorCubeWithColorSpace));
    // Colour effects.
    add("CIColorInvert", perPixel({}, k::colorInvert));
    add("CIColorMonochrome", perPixel({slider("inputIntensity", 1, 0, 1), colour("inputColor", 0.6, 0.45, 0.3)},
                                   k::colorMonochrome));
    add("CIColorPosterize", perPixel({slider("inputLevels", 6, 2, 30)}, k::colorPosterize));
    add("CIFalseColor", perPixel({colour("inputColor0", 0.3, 0, 0), colour("inputColor1", 1, 0.9, 0.8)}, k::falseColor));
    add("CIMaskToAlpha", perPixel({}, k::maskToAlpha));
    add("CIMaximumComponent", perPixel({}, k::maximumComponent));
    add("CIMinimumComponent", perPixel({}, k::minimumComponent));
    add("CIPhotoEffectChrome", perPixel({}, photo(k::PhotoStyle::Chrome)));
    add("CIPhotoEffectFade", perPixel({}, photo(k::PhotoStyle::Fade)));
    add("CIPhotoEffectInstant", perPixel({}, photo(k::PhotoStyle::Instant)));
    add("CIPhotoEffectMono", perPixel({}, photo(k::PhotoStyle::Mono)));
    add("CIPhotoEffectNoir", perPixel({}, photo(k::PhotoStyle::Noir)));
    add("CIPhotoEffectProcess", perPixel({}, photo(k::PhotoStyle::Process)));
    add("CIPhotoEffectTonal", perPixel({}, photo(k::PhotoStyle::Tonal)));
    add("CIPhotoEffectTransfer", perPixel({}, photo(k::PhotoStyle::Transfer)));
    add("CISepiaTone", perPixel({slider("inputIntensity", 1, 0, 1)}, k::sepiaTone));
    add("CIVignette", placed({slider("inputIntensity", 0, -1, 1), slider("inputRadius", 1, 0, 2)}, k::vignette));
    add("CIVignetteEffect", placed({centre(), slider("inputFalloff", 0.5, 0, 1), slider("inputIntensity", 1, -1, 1),
                                   slider("inputRadius", 150, 0, 2000)},
                                  k::vignetteEffect));
    // Distortions.
    add("CIBumpDistortion", direct({centre(), slider("inputRadius", 300, 0, 600), slider("inputScale", 0.5, -1, 1)},
                                  k::bumpDistortion));
    add("CICircleSplashDistortion", direct({centre(), slider("inputRadius", 150, 0, 1000)}, k::circleSplashDistortion));
    add("CICircularWrap", direct({centre(), angle(), slider("inputRadius", 150, 0, 600)}, k::circularWrap));
    // The two inset points start at a quarter and at three quarters of the picture; the rotation
    // runs 0…2π.
    add("CIDroste", direct({at("inputInsetPoint0", 0.25, 0.25), at("inputInsetPoint1", 0.75, 0.75),
                           slider("inputPeriodicity", 1, 1, 5), slider("inputRotation", 0, 0, 2 * kPi),
                           slider("inputStrands", 1, -2, 2), slider("inputZoom", 1, 0.01, 5)},
                          k::droste));
    add("CIGlassLozenge", direct({at("inputPoint0", 0.35, 0.5), at("inputPoint1", 0.65, 0.5),
                                 slider("inputRadius", 100, 0, 1000), slider("inputRefraction", 1.7, 0, 5)},
                                k::glassLozenge));
    // inputSize is a two-number vector of the size given to makeEffect, not a slider, so it
    // matches a picture only if the effect was made for that picture's size.
    add("CIStretchCrop",
        direct({derived("inputSize", [](Size s) { return InputValue(std::vector<double>{s.width, s.height}); }),
               slider("inputCenterStretchAmount", 0.25, 0, 1), slider("inputCropAmount", 0.25, 0, 1)},
              k::stretchCrop));
    add("CITorusLensDistortion", direct({centre(), slider("inputRadius", 160, 0, 500), slider("inputRefraction", 1.7, 0, 5),
                                        slider("inputWidth", 80, 0, 200)},
                                       k::torusLensDistortion));
    add("CIHoleDistortion", direct({centre(), slider("inputRadius", 150, 0.01, 1000)}, k::holeDistortion));
    add("CILightTunnel", direct({centre(), slider("inputRadius", 100, 1, 500), slider("inputRotation", 0, 0, kPi / 2)},
                               k::lightTunnel));
    add("CIPinchDistortion", direct({centre(), slider("inputRadius", 300, 0, 1000), slider("inputScale", 0.5, 0, 2)},
                                   k::pinchDistortion));
    // Twirl and vortex turn further than angle() allows: ±4π starting at π here, and ±30π starting
    // at 18π for the vortex.
    add("CITwirlDistortion", direct({centre(), slider("inputAngle", kPi, -4 * kPi, 4 * kPi),
                                    slider("inputRadius", 300, 0, 500)},
                                   k::twirlDistortion));
    add("CIVortexDistortion", direct({centre(), slider("inputAngle", 18 * kPi, -30 * kPi, 30 * kPi),
                                     slider("inputRadius", 300, 0, 800)},
                                    k::vortexDistortion));
    // Generators.
    add("CILenticularHaloGenerator",
        placed({centre(), slider("inputHaloOverlap", 0.77, 0, 1), slider("inputHaloRadius", 70, 0, 1000),
               slider("inputHaloWidth", 87, 0, 300), slider("inputStriationContrast", 1, 0, 5),
               slider("inputStriationStrength", 0.5, 0, 3), slider("inputTime", 0, 0, 1), colour("inputColor", 1, 0.9, 0.8)},
              k::lenticularHaloGenerator));
    // Generators are placed rather than size-only, so they are drawn band by band as well, each
    // band finding its rows through firstRow.
    add("CISunbeamsGenerator",
        placed({centre(), slider("inputMaxStriationRadius", 2.58, 0, 10), slider("inputStriationContrast", 1.375, 0, 5),
               slider("inputStriationStrength", 0.5, 0, 3), slider("inputSunRadius", 40, 0, 800),
               slider("inputTime", 0, 0, 1), colour("inputColor", 1, 0.5, 0)},
              k::sunbeamsGenerator));
    // Geometry.
    add("CIAffineTransform", direct({fixed("inputTransform", AffineTransform::identity())}, k::affineTransform));
    add("CICrop", placed({publishedCropRectangle()}, k::crop));
    add("CILanczosScaleTransform", direct({slider("inputAspectRatio", 1, 0.5, 2), slider("inputScale", 1, 0.05, 1.5)},
                                         k::lanczosScaleTransform));
    // Correction adds a crop flag, set to true, after the four corners.
    add("CIPerspectiveCorrection", direct(join(publishedCorners(), {fixed("inputCrop", true)}), k::perspectiveCorrection));
    add("CIPerspectiveTransform", direct(publishedCorners(), k::perspectiveTransform));
    // The extent covers the whole picture and is listed before the corners.
    add("CIPerspectiveTransformWithExtent",
        direct(join({wholePicture("inputExtent")}, publishedCorners()), k::perspectiveTransformWithExtent));
    add("CIStraightenFilter", direct({angle()}, k::straightenFilter));
    // Gradients.
    add("CIGaussianGradient", placed({centre(), slider("inputRadius", 300, 0, 800), colour("inputColor0", 1, 1, 1),
                                     colour("inputColor1", 0, 0, 0, 0)},
                                    k::gaussianGradient));
    add("CILinearGradient", placed({at("inputPoint0", 0, 0), at("inputPoint1", 1, 1), colour("inputColor0", 1, 1, 1),
                                   colour("inputColor1", 0, 0, 0)},
                                  k::linearGradient));
    add("CIRadialGradient", placed({centre(), slider("inputRadius0", 5, 0, 800), slider("inputRadius1", 100, 0, 800),
                                   colour("inputColor0", 1, 1, 1), colour("inputColor1", 0, 0, 0)},
                                  k::radialGradient));
    add("CISmoothLinearGradient", placed({at("inputPoint0", 0, 0), at("inputPoint1", 1, 1), colour("inputColor0", 1, 1, 1),
                                         colour("inputColor1", 0, 0, 0)},
                                        k::smoothLinearGradient));
    // Halftones.
    auto screen = [](Kernel kernel) {
      // Shared by the dot, hatched and line screens; the circular screen lacks the angle and the
      // CMYK halftone has inputs of its own, so both are declared apart.
      return placed({centre(), angle(), slider("inputSharpness", 0.7, 0, 1), slider("inputWidth", 6, 2, 50)},
                   std::move(kernel));
    };
    add("CICircularScreen",
        placed({centre(), slider("inputSharpness", 0.7, 0, 1), slider("inputWidth", 6, 2, 50)}, k::circularScreen));
    add("CICMYKHalftone", placed({centre(), angle(), slider("inputGCR", 1, 0, 1), slider("inputSharpness", 0.7, 0, 1),
                                 slider("inputUCR", 0.5, 0, 1), slider("inputWidth", 6, 2, 100)},
                                k::cmykHalftone));
    add("CIDotScreen", screen(k::dotScreen));
    add("CIHatchedScreen", screen(k::hatchedScreen));
    add("CILineScreen", screen(k::lineScreen));
    // Reductions.
    add("CIAreaAverage", direct({wholePicture("inputExtent")}, k::areaAverage));
    add("CIRowAverage", direct({wholePicture("inputExtent")}, k::rowAverage));
    add("CIColumnAverage", direct({wholePicture("inputExtent")}, k::columnAverage));
    add("CIHistogramDisplayFilter", direct({slider("inputHeight", 100, 1, 100), slider("inputHighLimit", 1, 0, 1),
                                           slider("inputLowLimit", 0, 0, 1)},
                                          k::histogramDisplay));
    add("CIAreaMaximum", direct({wholePicture("inputExtent")}, k::areaMaximum));
    add("CIAreaMinimum", direct({wholePicture("inputExtent")}, k::areaMinimum));
    add("CIAreaMaximumAlpha", direct({wholePicture("inputExtent")}, k::areaMaximumAlpha));
    add("CIAreaMinimumAlpha", direct({wholePicture("inputExtent")}, k::areaMinimumAlpha));
    // Sharpening, convolution, tone.
    add("CISharpenLuminance",
        direct({slider("inputRadius", 1.69, 0, 20), slider("inputSharpness", 0.4, 0, 2)}, k::sharpenLuminance));
    add("CIUnsharpMask", direct({slider("inputIntensity", 0.5, 0, 1), slider("inputRadius", 2.5, 0, 100)}, k::unsharpMask));
    // The bias slider comes before the weights, and each weight vector holds one entry per grid
    // cell (9 for 3×3).
    add("CIConvolution3X3", direct({bias(), vec("inputWeights", identityWeights(9))}, convolution(3, 3)));
    add("CIConvolution5X5", direct({bias(), vec("inputWeights", identityWeights(25))}, convolution(5, 5)));
    add("CIConvolution9Horizontal", direct({bias(), vec("inputWeights", identityWeights(9))}, convolution(9, 1)));
    add("CIConvolution9Vertical", direct({bias(), vec("inputWeights", identityWeights(9))}, convolution(1, 9)));
    add("CIGloom", direct({slider("inputIntensity", 0.5, 0, 1), slider("inputRadius", 10, 0, 100)}, k::gloom));
    add("CIHighlightShadowAdjust", direct({slider("inputHighlightAmount", 1, 0.3, 1), slider("inputRadius", 0, 0, 10),
                                          slider("inputShadowAmount", 0, -1, 1)},
                                         k::highlightShadowAdjust));
    // Stylising.
    add("CIPixellate", direct({centre(), slider("inputScale", 8, 1, 100)}, k::pixellate));
    add("CIComicEffect", direct({}, k::comicEffect));
    // Built like the other convolutions, with 49 weights for its 7 × 7 grid.
    add("CIConvolution7X7", direct({bias(), vec("inputWeights", identityWeights(49))}, convolution(7, 7)));
    add("CICrystallize", direct({centre(), slider("inputRadius", 20, 1, 100)}, k::crystallize));
    add("CIDepthOfField", direct({at("inputPoint0", 0, 0.5), at("inputPoint1", 1, 0.5), slider("inputRadius", 6, 0, 30),
                                 slider("inputSaturation", 1.5, 0, 10), slider("inputUnsharpMaskIntensity", 0.5, 0, 10),
                                 slider("inputUnsharpMaskRadius", 2.5, 0, 10)},
                                k::depthOfField));
    add("CIEdges", direct({slider("inputIntensity", 1, 0, 10)}, k::edges));
    add("CIEdgeWork", direct({slider("inputRadius", 3, 0, 20)}, k::edgeWork));
    add("CIHeightFieldFromMask", direct({slider("inputRadius", 10, 0, 300)}, k::heightFieldFromMask));
    add("CIHexagonalPixellate", direct({centre(), slider("inputScale", 8, 1, 100)}, k::hexagonalPixellate));
    add("CILineOverlay", direct({slider("inputContrast", 50, 0.25, 200), slider("inputEdgeIntensity", 1, 0, 200),
                                slider("inputNRNoiseLevel", 0.07, 0, 0.1), slider("inputNRSharpness", 0.71, 0, 2),
                                slider("inputThreshold", 0.1, 0, 1)},
                               k::lineOverlay));
    add("CIPointillize", direct({centre(), slider("inputRadius", 20, 1, 100)}, k::pointillize));
    // Tiles.
    add("CIAffineClamp", direct({fixed("inputTransform", AffineTransform::identity())}, k::affineClamp));
    add("CIAffineTile", direct({fixed("inputTransform", AffineTransform::identity())}, k::affineTile));
    add("CIEightfoldReflectedTile", direct({centre(), angle(), tileWidth()}, k::eightfoldReflectedTile));
    // Tiles with an acute angle list it before the rotation angle; both span −π…π, the acute one
    // starting at π/2.
    add("CIFourfoldReflectedTile",
        direct({centre(), angle("inputAcuteAngle", kPi / 2), angle(), tileWidth()}, k::fourfoldReflectedTile));
    add("CIFourfoldRotatedTile", direct({centre(), angle(), tileWidth()}, k::fourfoldRotatedTile));
    add("CIFourfoldTranslatedTile",
        direct({centre(), angle("inputAcuteAngle", kPi / 2), angle(), tileWidth()}, k::fourfoldTranslatedTile));
    add("CIGlideReflectedTile", direct({centre(), angle(), tileWidth()}, k::glideReflectedTile));
    // The count runs 1…64 and starts at 6.
    add("CIKaleidoscope", direct({centre(), angle(), slider("inputCount", 6, 1, 64)}, k::kaleidoscope));
    add("CIOpTile", direct({centre(), angle(), slider("inputScale", 2.8, 0.1, 10), slider("inputWidth", 65, 1, 1000)},
                          k::opTile));
    add("CIParallelogramTile",
        direct({centre(), angle("inputAcuteAngle", kPi / 2), angle(), tileWidth()}, k::parallelogramTile));
    add("CITriangleTile", direct({centre(), angle(), tileWidth()}, k::triangleTile));
    add("CIPerspectiveTile", direct(publishedCorners(), k::perspectiveTile));
    add("CISixfoldReflectedTile", direct({centre(), angle(), tileWidth()}, k::sixfoldReflectedTile));
    add("CISixfoldRotatedTile", direct({centre(), angle(), tileWidth()}, k::sixfoldRotatedTile));
    // The centre is keyed inputPoint here rather than inputCenter; the rotation starts at a fixed
    // number of radians within 0…2π.
    add("CITriangleKaleidoscope", direct({centre("inputPoint"), slider("inputSize", 700, 0, 1000),
                                         slider("inputDecay", 0.85, 0, 1), slider("inputRotation", 5.924285296593801, 0, 2 * kPi)},
                                        k::triangleKaleidoscope));
    add("CITwelvefoldReflectedTile", direct({centre(), angle(), tileWidth()}, k::twelvefoldReflectedTile));
    // The automatic corrections analyse the picture themselves; nothing to adjust.
    add(std::string(kAutoEnhanceName), direct({}, k::autoEnhance));
    add(std::string(kAutoRedEyeName), direct({}, k::autoRedEye));
    return t;
  }();
  return t;
}

const EffectDecl* find(std::string_view name) {
  // Linear search in table order; an unknown name gives null.
  for (const auto& [n, decl] : table())
    if (n == name) return &decl;
  return nullptr;
}

}  // namespace

const std::vector<std::string>& effectNames() {
  // Built once from the table, so the names keep the order they were added in, which is also the
  // order find searches.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const auto& entry : table()) n.push_back(entry.first);
    return n;
  }();
  return names;
}

std::shared_ptr<EffectWrapper> makeEffect(std::string_view name, Size pictureSize) {
  // An unknown name gives null and builds nothing.
  const EffectDecl* decl = find(name);
  if (!decl) return nullptr;
  Sliders sliders;
  std::vector<std::pair<std::string, InputValue>> inputs;
  for (const InputDecl& input : decl->inputs) {
    // Sliders and other inputs are split here, each group keeping its declared order.
    if (input.isSlider) {
      sliders.push_back(FilterSlider::make(input.key, input.defaultValue, input.minimum, input.maximum));
    } else {
      // Each derived value is computed once, now, from pictureSize; applying the effect later to a
      // picture of another size keeps these positions and rectangles.
      inputs.emplace_back(input.key, input.value(pictureSize));
    }
  }
  // The declaration's kernels are copied into the wrapper, so all effects of one name run the same
  // kernel code while each holds its own inputs.
  return std::make_shared<EffectWrapper>(std::string(name), std::move(sliders), std::move(inputs), decl->kernel,
                                         decl->use, decl->direct);
}

std::shared_ptr<EffectWrapper> makeColorCube(std::string_view name, std::vector<uint8_t> cubeData, int dimension) {
  // Only the two cube names are accepted; any other name gives null before anything is built.
  if (name != "CIColorCube" && name != "CIColorCubeWithColorSpace") return nullptr;
  // Called without a size, which does not matter here since both cube entries have only fixed
  // inputs.
  auto effect = makeEffect(name);
  effect->setInput("inputCubeData", std::move(cubeData));
  // The dimension is cast to double because setInput replaces only a value of the same kind;
  // whether the data fits the dimension is left to the kernel.
  effect->setInput("inputCubeDimension", static_cast<double>(dimension));
  // Only the colour-space variant has a name input to set.
  if (name == "CIColorCubeWithColorSpace") effect->setInput("inputColorSpace", std::string("deviceRGB"));
  return effect;
}

std::vector<uint8_t> identityCubeData() {
  std::vector<float> entries;
  // Red varies fastest, then green, then blue, each 0 or 1, giving the cube's 8 corners with alpha
  // 1: (0,0,0,1), (1,0,0,1), (0,1,0,1), … up to (1,1,1,1).
  for (int b = 0; b < 2; ++b)
    for (int g = 0; g < 2; ++g)
      for (int r = 0; r < 2; ++r) entries.insert(entries.end(), {float(r), float(g), float(b), 1.0f});
  std::vector<uint8_t> bytes(entries.size() * sizeof(float));
  // The floats are copied in the machine's own byte order, so 32 floats make 128 bytes.
  std::memcpy(bytes.data(), entries.data(), bytes.size());
  return bytes;
}

}  // namespace quorlith
