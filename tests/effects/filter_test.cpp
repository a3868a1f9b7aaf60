// Applying an entry: the nil fallback with its diagnostics, the timing line, and sliders that
// stay attached to the effect.
#include <gtest/gtest.h>

#include <regex>

#include "effects/filter.h"
#include "platform/log/log.h"
#include "tests/effects/effect_test_support.h"

namespace quorlith {
namespace {

using testing::uniform;

TEST(Filter, AnEffectWithoutAPictureLeavesTheInputAndSaysWhy) {
  Image input = uniform(6, 4, Color::rgba(0.2, 0.4, 0.6));
  // A cube whose data does not fit its dimension (100 bytes for 2 × 2 × 2) cannot be applied.
  Filter cube(makeColorCube("CIColorCube", std::vector<uint8_t>(100, 0)));
  LogCapture log;
  // The cube's data cannot be applied, so processImage falls back to returning the input, and its
  // cache key matches.
  Image out = cube.processImage(input);
  EXPECT_EQ(out.cacheKey(), input.cacheKey());
  // Expected lines: the nil line first, then a line listing the effect's inputs (here the cube
  // data, shown by its byte count), and the timing line last.
  ASSERT_GE(log.lines().size(), 3u);
  EXPECT_EQ(log.lines()[0], "filteredImage is nil !!!");
  EXPECT_NE(log.lines()[1].find("inputCubeData: <100 bytes>"), std::string::npos) << log.lines()[1];
  // The timing line gives the effect's name and the seconds with exactly five decimals.
  EXPECT_TRUE(std::regex_match(log.lines().back(), std::regex(R"(CIColorCube time \d+\.\d{5} \(seconds\))")))
      << log.lines().back();
}

TEST(Filter, AGroupWithAFailingMemberHasNoAttributesToPrint) {
  std::vector<std::shared_ptr<EffectWrapper>> members = {makeEffect("CIColorInvert"),
                                                         makeColorCube("CIColorCube", std::vector<uint8_t>(16, 0))};
  Filter group(std::make_shared<EffectGroup>("FilterGroupX", members));
  Image input = uniform(3, 3, Color::rgba(1, 0, 0));
  LogCapture log;
  EXPECT_EQ(group.processImage(input).cacheKey(), input.cacheKey());
  // For a group no input line is printed between these two.
  EXPECT_EQ(log.lines().size(), 2u);  // the nil line and the timing line
}

TEST(Filter, AnEmptyPictureComesBackAsItWas) {
  Filter blur(makeEffect("CIGaussianBlur"));
  LogCapture log;
  // An empty picture goes through the same nil fallback and comes back null.
  EXPECT_TRUE(blur.processImage(Image()).isNull());
  EXPECT_TRUE(log.contains("filteredImage is nil !!!"));
}

TEST(Filter, MovingASliderChangesWhatTheEffectComputes) {
  Filter exposure(makeEffect("CIExposureAdjust"));
  Image grey = uniform(2, 2, Color::white(0.5));
  // At its default value the exposure slider leaves the grey unchanged.
  EXPECT_EQ(exposure.processImage(grey).pixel(0, 0), grey.pixel(0, 0));
  exposure.sliders()[0]->setValue(1);
  EXPECT_NE(exposure.processImage(grey).pixel(0, 0), grey.pixel(0, 0));
  // Resetting restores the default, so the result matches the input again: the sliders stay bound
  // to the effect across calls.
  exposure.resetSliders();
  EXPECT_EQ(exposure.processImage(grey).pixel(0, 0), grey.pixel(0, 0));
}

TEST(Filter, ResultsKeepThePixelSizeAndScale) {
  Image retina = uniform(30, 20, Color::rgba(0.1, 0.5, 0.9)).withScale(2);
  // The effect is built for the picture's size, and the check is that the scale-2 picture keeps 30
  // × 20 pixels and scale 2.
  Filter twirl(makeEffect("CITwirlDistortion", retina.size()));
  Image out = twirl.processImage(retina);
  EXPECT_EQ(out.pixelWidth(), 30);
  EXPECT_EQ(out.pixelHeight(), 20);
  EXPECT_EQ(out.scale(), 2);
}

}  // namespace
}  // namespace quorlith
