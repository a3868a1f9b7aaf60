#pragma once
// The effects' kernels: each takes the picture in linear light (see LinearPicture) and the
// effect's inputs, and returns a picture of the same pixel size, or nothing when it cannot make
// one. Those that take the 8-bit picture itself make their result band by band (mapBands) or
// touch only what they change, never holding the whole picture in floats. Grouped by family; the
// catalogue's table (effect_library.cpp) ties names to them.

#include <optional>

#include "effects/kernels/warp_source.h"
#include "effects/pixels/linear_picture.h"
#include "effects/wrapper/effect.h"

namespace quorlith::kernels {

using Out = std::optional<LinearPicture>;
using In = const EffectInputs&;
using Direct = std::optional<Image>;

// Blurs and noise (blur.cpp).
Direct boxBlur(const Image&, In);
Direct discBlur(const Image&, In);
Direct gaussianBlur(const Image&, In);
Direct medianFilter(const Image&, In);
Direct motionBlur(const Image&, In);
Direct noiseReduction(const Image&, In);
Direct zoomBlur(const Image&, In);

// Colour adjustments (colour_adjust.cpp).
Out colorClamp(LinearPicture, In);
Out colorControls(LinearPicture, In);
Out colorMatrix(LinearPicture, In);
Out colorPolynomial(LinearPicture, In);
Out exposureAdjust(LinearPicture, In);
Out gammaAdjust(LinearPicture, In);
Out hueAdjust(LinearPicture, In);
Out linearToSrgbToneCurve(LinearPicture, In);
Out srgbToneCurveToLinear(LinearPicture, In);
Out temperatureAndTint(LinearPicture, In);
Out toneCurve(LinearPicture, In);
Out vibrance(LinearPicture, In);
Out whitePointAdjust(LinearPicture, In);
Out colorCrossPolynomial(LinearPicture, In);
Out colorCube(LinearPicture, In);
Out colorCubeWithColorSpace(LinearPicture, In);

// Colour effects (colour_effect.cpp).
enum class PhotoStyle { Chrome, Fade, Instant, Mono, Noir, Process, Tonal, Transfer };
Out colorInvert(LinearPicture, In);
Out colorMonochrome(LinearPicture, In);
Out colorPosterize(LinearPicture, In);
Out falseColor(LinearPicture, In);
Out maskToAlpha(LinearPicture, In);
Out maximumComponent(LinearPicture, In);
Out minimumComponent(LinearPicture, In);
Out photoEffect(LinearPicture, PhotoStyle);
Out sepiaTone(LinearPicture, In);
Out vignette(LinearPicture, In);
Out vignetteEffect(LinearPicture, In);

// Distortions (distortion.cpp).
Direct bumpDistortion(WarpSource, In);
Direct circleSplashDistortion(WarpSource, In);
Direct circularWrap(WarpSource, In);
Direct droste(WarpSource, In);
Direct glassLozenge(WarpSource, In);
Direct stretchCrop(WarpSource, In);
Direct torusLensDistortion(WarpSource, In);
Direct holeDistortion(WarpSource, In);
Direct lightTunnel(WarpSource, In);
Direct pinchDistortion(WarpSource, In);
Direct twirlDistortion(const Image&, In);
Direct vortexDistortion(const Image&, In);

// Generators (generators.cpp): they draw over the picture's area without reading it.
Out lenticularHaloGenerator(LinearPicture, In);
Out sunbeamsGenerator(LinearPicture, In);
Out gaussianGradient(LinearPicture, In);
Out linearGradient(LinearPicture, In);
Out radialGradient(LinearPicture, In);
Out smoothLinearGradient(LinearPicture, In);

// Geometry (geometry.cpp).
Direct affineTransform(WarpSource, In);
Out crop(LinearPicture, In);
Direct lanczosScaleTransform(const Image&, In);
Direct perspectiveCorrection(WarpSource, In);
Direct perspectiveTransform(WarpSource, In);
Direct perspectiveTransformWithExtent(WarpSource, In);
Direct straightenFilter(WarpSource, In);
Direct affineClamp(WarpSource, In);
Direct affineTile(WarpSource, In);
Direct perspectiveTile(WarpSource, In);

// Halftone screens (halftone.cpp).
Out circularScreen(LinearPicture, In);
Out cmykHalftone(LinearPicture, In);
Out dotScreen(LinearPicture, In);
Out hatchedScreen(LinearPicture, In);
Out lineScreen(LinearPicture, In);

// Reductions (reduction.cpp): their small result is stretched over the picture.
Direct areaAverage(WarpSource, In);
Direct rowAverage(WarpSource, In);
Direct columnAverage(WarpSource, In);
Direct histogramDisplay(WarpSource, In);
Direct areaMaximum(WarpSource, In);
Direct areaMinimum(WarpSource, In);
Direct areaMaximumAlpha(WarpSource, In);
Direct areaMinimumAlpha(WarpSource, In);

// Sharpening and convolution (sharpen.cpp).
Direct sharpenLuminance(const Image&, In);
Direct unsharpMask(const Image&, In);
Direct convolution(const Image&, In, int columns, int rows);
Direct gloom(const Image&, In);
Direct highlightShadowAdjust(const Image&, In);

// Stylising (stylize.cpp; the mosaic in mosaic.cpp).
Direct pixellate(const Image&, In);
Direct comicEffect(const Image&, In);
Direct crystallize(WarpSource, In);
Direct depthOfField(const Image&, In);
Direct edges(const Image&, In);
Direct edgeWork(WarpSource, In);
Direct heightFieldFromMask(WarpSource, In);
Direct hexagonalPixellate(const Image&, In);
Direct lineOverlay(WarpSource, In);
Direct pointillize(WarpSource, In);

// Tiles (tiles.cpp).
Direct eightfoldReflectedTile(WarpSource, In);
Direct fourfoldReflectedTile(WarpSource, In);
Direct fourfoldRotatedTile(WarpSource, In);
Direct fourfoldTranslatedTile(WarpSource, In);
Direct glideReflectedTile(WarpSource, In);
Direct kaleidoscope(WarpSource, In);
Direct opTile(WarpSource, In);
Direct parallelogramTile(WarpSource, In);
Direct triangleTile(WarpSource, In);
Direct sixfoldReflectedTile(WarpSource, In);
Direct sixfoldRotatedTile(WarpSource, In);
Direct triangleKaleidoscope(WarpSource, In);
Direct twelvefoldReflectedTile(WarpSource, In);

// Automatic corrections (auto_adjust.cpp).
Direct autoEnhance(const Image&, In);
Direct autoRedEye(const Image&, In);

}  // namespace quorlith::kernels
