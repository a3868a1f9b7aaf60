// Colour effects against their formulas, worked in linear light on straight colour, and the
// conversion to and from linear light itself.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <set>

#include "tests/effects/effect_test_support.h"

namespace quorlith {
namespace {

using namespace testing;
using Rgb = std::array<double, 3>;  // straight, linear

// A strip of test colours, the last two see-through.
const std::vector<Color> kColours = {Color::rgba(0, 0, 0),       Color::rgba(1, 1, 1),       Color::rgba(0.5, 0.5, 0.5),
                                     Color::rgba(0.9, 0.2, 0.1), Color::rgba(0.1, 0.6, 0.3), Color::rgba(0.25, 0.35, 0.95),
                                     Color::rgba(0.8, 0.7, 0.2, 0.6), Color::rgba(0.3, 0.1, 0.7, 0.25)};

// The strip is one pixel high, and pixel x takes kColours[x].
Image strip() {
  return picture(static_cast<int>(kColours.size()), 1, [](int x, int) { return kColours[x]; });
}

// These are the Rec. 709 luminance weights, applied to linear components.
double lum(const Rgb& c) { return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]; }

// Checks every pixel of the strip against `formula` (linear straight colour in, out), within one
// code for opaque pixels and a little more where alpha quantisation adds to it.
void expectFormula(const std::string& name, const std::map<std::string, float>& sliders,
                   const std::function<Rgb(Rgb)>& formula) {
  Image in = strip();
  Image out = apply(*effect(name, sliders), in);
  for (int x = 0; x < in.pixelWidth(); ++x) {
    Color c = in.colorAt(x, 0);
    // colorAt gives straight components, which are decoded here so that the formula sees linear
    // light.
    Rgb linear = {toLinearValue(c.red), toLinearValue(c.green), toLinearValue(c.blue)};
    Rgb expected = formula(linear);
    Codes got = codesAt(out, x, 0);
    // For example, at alpha 0.25 the stored channel has only about 64 steps, so one stored step
    // spans several straight codes.
    int tolerance = c.alpha < 1 ? 3 : 1;
    // toEncoded clamps the formula's result to [0, 1] before encoding, so a result above 1 is
    // expected as 255.
    EXPECT_NEAR(got.r, std::lround(toEncoded(expected[0]) * 255), tolerance) << name << " pixel " << x;
    EXPECT_NEAR(got.g, std::lround(toEncoded(expected[1]) * 255), tolerance) << name << " pixel " << x;
    EXPECT_NEAR(got.b, std::lround(toEncoded(expected[2]) * 255), tolerance) << name << " pixel " << x;
    // Alpha must pass through colour effects exactly.
    EXPECT_EQ(got.a, std::lround(c.alpha * 255)) << name << " alpha of pixel " << x;
  }
}

TEST(ColourFormulas, MatchTheirDefinitionsInLinearLight) {
  // Inversion happens in linear light, so mid grey (encoded 0.5) does not map to itself in encoded
  // terms.
  expectFormula("CIColorInvert", {}, [](Rgb c) { return Rgb{1 - c[0], 1 - c[1], 1 - c[2]}; });
  expectFormula("CISepiaTone", {{"inputIntensity", 1}}, [](Rgb c) {
    return Rgb{0.393 * c[0] + 0.769 * c[1] + 0.189 * c[2], 0.349 * c[0] + 0.686 * c[1] + 0.168 * c[2],
               0.272 * c[0] + 0.534 * c[1] + 0.131 * c[2]};
  });
  // Luminance scales the tint colour (0.6, 0.45, 0.3), decoded to linear first.
  expectFormula("CIColorMonochrome", {{"inputIntensity", 1}}, [](Rgb c) {
    double l = lum(c);
    return Rgb{l * toLinearValue(0.6), l * toLinearValue(0.45), l * toLinearValue(0.3)};
  });
  // One EV doubles each linear component, since 2^1 = 2. White clips back to 255 through
  // toEncoded.
  expectFormula("CIExposureAdjust", {{"inputEV", 1}}, [](Rgb c) { return Rgb{2 * c[0], 2 * c[1], 2 * c[2]}; });
  // Power 2 squares each linear component.
  expectFormula("CIGammaAdjust", {{"inputPower", 2}}, [](Rgb c) { return Rgb{c[0] * c[0], c[1] * c[1], c[2] * c[2]}; });
  // Half a turn about the grey axis mirrors the colour through it.
  expectFormula("CIHueAdjust", {{"inputAngle", 3.14159265f}}, [](Rgb c) {
    // m is twice the mean, so each output component is 2·mean − c, a reflection through grey.
    // Greys, including black and white, map to themselves.
    double m = 2 * (c[0] + c[1] + c[2]) / 3;
    return Rgb{m - c[0], m - c[1], m - c[2]};
  });
  expectFormula("CIFalseColor", {}, [](Rgb c) {
    // Luminance is clamped and then linearly blends between the two colours: l = 0 gives c0 and l
    // = 1 gives c1.
    double l = std::clamp(lum(c), 0.0, 1.0);
    Rgb c0 = {toLinearValue(0.3), 0, 0}, c1 = {1, toLinearValue(0.9), toLinearValue(0.8)};
    return Rgb{c0[0] + l * (c1[0] - c0[0]), c0[1] + l * (c1[1] - c0[1]), c0[2] + l * (c1[2] - c0[2])};
  });
  expectFormula("CIMaximumComponent", {}, [](Rgb c) {
    double m = std::max({c[0], c[1], c[2]});
    return Rgb{m, m, m};
  });
  expectFormula("CIMinimumComponent", {}, [](Rgb c) {
    double m = std::min({c[0], c[1], c[2]});
    return Rgb{m, m, m};
  });
  // With saturation 0 and the other sliders left as made, each pixel becomes its linear luminance.
  expectFormula("CIColorControls", {{"inputSaturation", 0}}, [](Rgb c) {
    double l = lum(c);
    return Rgb{l, l, l};
  });
}

TEST(ColourFormulas, PosterizeLeavesOnlyTheGivenLevels) {
  // The ramp holds the 256 encoded greys x/255.
  Image ramp = picture(256, 1, [](int x, int) { return Color::white(x / 255.0); });
  Image out = apply(*effect("CIColorPosterize", {{"inputLevels", 4}}), ramp);
  std::set<int> levels;
  for (int x = 0; x < 256; ++x) levels.insert(codesAt(out, x, 0).g);
  std::set<int> expected;
  // The levels are evenly spaced in linear light (0, 1/3, 2/3, 1) and then encoded, so they are
  // not evenly spaced codes; 0 and 255 are among them.
  for (int i = 0; i < 4; ++i) expected.insert(static_cast<int>(std::lround(toEncoded(i / 3.0) * 255)));
  EXPECT_EQ(levels, expected);
}

TEST(ColourFormulas, ClampAndMatrixUseTheirVectors) {
  auto clamp = effect("CIColorClamp");
  // Each vector holds one bound for each of r, g, b, a.
  ASSERT_TRUE(clamp->setInput("inputMinComponents", std::vector<double>{0.2, 0, 0, 0}));
  ASSERT_TRUE(clamp->setInput("inputMaxComponents", std::vector<double>{1, 0.5, 1, 1}));
  // The input (0, 1, 0.5) has red raised to 0.2 and green lowered to 0.5, both in linear light.
  // Blue lies within its bounds and keeps encoded 0.5, which is code 128 since lround(127.5) is
  // 128.
  Image out = apply(*clamp, uniform(1, 1, Color::rgba(0, 1, 0.5)));
  Codes c = codesAt(out, 0, 0);
  EXPECT_EQ(c.r, std::lround(toEncoded(0.2) * 255));
  EXPECT_EQ(c.g, std::lround(toEncoded(0.5) * 255));
  EXPECT_EQ(c.b, 128);

  // Red and blue swapped, green from the bias.
  auto matrix = effect("CIColorMatrix");
  // Each vector gives an output component as weights on r, g, b, a. Here red takes blue, blue
  // takes red, and green takes only the bias.
  ASSERT_TRUE(matrix->setInput("inputRVector", std::vector<double>{0, 0, 1, 0}));
  ASSERT_TRUE(matrix->setInput("inputGVector", std::vector<double>{0, 0, 0, 0}));
  ASSERT_TRUE(matrix->setInput("inputBVector", std::vector<double>{1, 0, 0, 0}));
  ASSERT_TRUE(matrix->setInput("inputBiasVector", std::vector<double>{0, 1, 0, 0}));
  c = codesAt(apply(*matrix, uniform(1, 1, Color::rgba(0.2, 0.4, 0.6))), 0, 0);
  // A swap does not change the values, so the linear round trip gives back the encoded codes:
  // 0.6·255 = 153 and 0.2·255 = 51. The bias of 1 gives 255.
  EXPECT_EQ((std::array{c.r, c.g, c.b}), (std::array{153, 255, 51}));
  // Setting an input of the wrong type reports false instead of converting.
  EXPECT_FALSE(matrix->setInput("inputRVector", 1.0)) << "a number where a vector belongs";
}

TEST(ColourFormulas, MaskToAlphaTurnsLuminanceIntoOpacity) {
  // The three greys are 0, 0.5 and 1 encoded.
  Image mask = picture(3, 1, [](int x, int) { return Color::white(x / 2.0); });
  Image out = apply(*effect("CIMaskToAlpha"), mask);
  // Black gives zero opacity, so the premultiplied pixel is all zero.
  EXPECT_EQ(out.pixel(0, 0), 0u);
  EXPECT_EQ(out.pixel(2, 0), 0xFFFFFFFFu);
  Codes mid = codesAt(out, 1, 0);
  // The colour stays white; only opacity carries the luminance.
  EXPECT_EQ(mid.r, 255);
  // Opacity is the grey's linear value, not its encoded 0.5.
  EXPECT_NEAR(mid.a, std::lround(toLinearValue(0.5) * 255), 1);
}

// Every premultiplied 8-bit pixel survives the trip into linear light and back unchanged, so
// identity settings leave pictures exactly as they were.
TEST(LinearLight, IdentitySettingsLeaveEveryPixelUnchanged) {
  std::vector<uint32_t> all;
  for (uint32_t a = 0; a < 256; ++a)
    for (uint32_t c = 0; c <= a; ++c) all.push_back(a << 24 | c << 16 | (a - c) << 8 | (c / 2));
  // The loops give 256·257/2 = 32896 pixels. The picture holds 256·129 = 33024, so 128 opaque
  // black pixels pad it out.
  all.resize(256 * 129, 0xFF000000u);
  Image every = Image::fromPixels(256, 129, all);
  for (const char* name : {"CIColorMatrix", "CIColorCube", "CIColorCubeWithColorSpace", "CIColorPolynomial",
                           "CIToneCurve", "CIExposureAdjust", "CIConvolution3X3", "CIAffineTransform", "CICrop",
                           "CITwirlDistortion"}) {
    // Cube effects need their data, given here as the identity cube. The others are made at the
    // picture's size.
    auto e = std::string(name).find("Cube") != std::string::npos ? makeColorCube(name, identityCubeData())
                                                                  : makeEffect(name, every.size());
    // These settings turn the twirl and the crop into identities: no angle, and a rectangle
    // covering the whole picture.
    if (std::string(name) == "CITwirlDistortion") e->slider("inputAngle")->setValue(0);
    if (std::string(name) == "CICrop") e->setInput("inputRectangle", Rect::make(0, 0, 256, 129));
    Image out = apply(*e, every);
    int differing = 0;
    for (int y = 0; y < every.pixelHeight(); ++y)
      for (int x = 0; x < every.pixelWidth(); ++x) differing += out.pixel(x, y) != every.pixel(x, y);
    EXPECT_EQ(differing, 0) << name;
  }
}

// Blurring an opaque red shape on a clear ground gives a soft edge that is still pure red, only
// less opaque: no dark fringe.
TEST(LinearLight, SoftEdgesKeepTheirColour) {
  // The left half is opaque red and the right half is clear, with the edge at x = 12.
  Image shape = picture(24, 8, [](int x, int) { return x < 12 ? Color::rgba(1, 0, 0) : Color::clear(); });
  for (const char* name : {"CIGaussianBlur", "CIBoxBlur", "CIDiscBlur", "CIMotionBlur"}) {
    Image out = apply(*effect(name, {{"inputRadius", 4}}), shape);
    // Columns 10 to 15 straddle the edge, where the blur mixes red with clear.
    for (int x = 10; x < 16; ++x) {
      Codes c = codesAt(out, x, 4);
      // Each blur must spread some opacity onto every one of these columns.
      ASSERT_GT(c.a, 0) << name;
      if (c.a < 40) continue;  // too faint for a precise colour
      // In straight colour the edge must stay near pure red: red near 255 and green plus blue near
      // 0, so it is not darkened.
      EXPECT_GE(c.r, 250) << name << " at " << x;
      EXPECT_LE(c.g + c.b, 4) << name << " at " << x;
    }
  }
}

}  // namespace
}  // namespace quorlith
