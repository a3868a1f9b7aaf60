// Every effect, at the ends of every slider, on the awkward pictures: a single pixel, a fully
// transparent one, an odd-sized photo-like one, and with a catalogue built while the source
// picture was still empty. Nothing may crash, hang or change the picture's size; every entry
// also runs once at the largest project size.
#include <gtest/gtest.h>

#include <regex>

#include "effects/filter.h"
#include "effects/filter_generator.h"
#include "platform/log/log.h"
#include "tests/effects/effect_test_support.h"

namespace quorlith {
namespace {

using namespace testing;

std::vector<Image> awkwardPictures() {
  return {uniform(1, 1, Color::rgba(0.9, 0.1, 0.1)), uniform(9, 7, Color::clear()),
          picture(23, 17, [](int x, int y) {
            return Color::rgba((x * 7 % 23) / 22.0, (y * 5 % 17) / 16.0, ((x + y) % 5) / 4.0, x % 4 ? 1.0 : 0.4);
          })};
}

// The settings to try for an entry: defaults, each slider alone at its ends, all at their ends.
std::vector<std::vector<float>> settingsOf(const Sliders& sliders) {
  std::vector<float> defaults;
  for (const auto& s : sliders) defaults.push_back(s->defaultValue());
  std::vector<std::vector<float>> all = {defaults};
  std::vector<float> mins, maxs;
  for (size_t i = 0; i < sliders.size(); ++i) {
    for (float end : {sliders[i]->minimum(), sliders[i]->maximum()}) {
      auto v = defaults;
      v[i] = end;
      all.push_back(v);
    }
    mins.push_back(sliders[i]->minimum());
    maxs.push_back(sliders[i]->maximum());
  }
  if (sliders.size() > 1) all.insert(all.end(), {mins, maxs});
  return all;
}

TEST(Robustness, EveryEntryAtEverySliderEndOnAwkwardPictures) {
  auto pictures = awkwardPictures();
  for (Size size : {Size{23, 17}, Size{0, 0}}) {
    LogCapture log;
    for (const auto& entry : FilterGenerator::makeCatalogue(*Screen::profile("ipadpro129"), size)) {
      for (const auto& values : settingsOf(entry->sliders())) {
        for (size_t i = 0; i < values.size(); ++i) entry->sliders()[i]->setValue(values[i]);
        for (const Image& in : pictures) {
          Image out = entry->processImage(in);
          ASSERT_EQ(out.pixelWidth(), in.pixelWidth()) << entry->name();
          ASSERT_EQ(out.pixelHeight(), in.pixelHeight()) << entry->name();
        }
      }
      entry->resetSliders();
    }
    // Built for the picture, every entry yields one. Built while the source picture was still
    // empty (S zero), the four corners of the perspective entries coincide: no picture, and the
    // input comes back as it was.
    std::regex named(R"(name: (\w+))");
    for (const auto& line : log.lines()) {
      std::smatch m;
      if (line.front() != '{' || !std::regex_search(line, m, named)) continue;
      if (size.width > 0) ADD_FAILURE() << m[1] << " yielded no picture";
      else EXPECT_EQ(m[1].str().rfind("CIPerspective", 0), 0u) << m[1];
    }
  }
}

TEST(Robustness, SliderValuesFarOutsideTheirRangesAreSafe) {
  LogCapture quiet;
  Image in = awkwardPictures()[2];
  for (const auto& entry : FilterGenerator::makeCatalogue(*Screen::profile("ipadpro129"), in.size())) {
    for (float wild : {-1.0e9f, 1.0e9f, std::numeric_limits<float>::infinity()}) {
      for (const auto& s : entry->sliders()) s->setValue(wild);
      Image out = entry->processImage(in);
      ASSERT_EQ(out.pixelWidth(), in.pixelWidth()) << entry->name();
    }
  }
}

// Positions, rectangles and vectors from the command line can be anything finite.
TEST(Robustness, FarOffPositionsAndOddVectorsAreSafe) {
  LogCapture quiet;
  Image in = awkwardPictures()[2];
  for (const auto& name : effectNames()) {
    auto e = makeEffect(name, in.size());
    for (const auto& key : e->inputKeys()) {
      const InputValue* value = e->input(key);
      if (!value) continue;
      if (std::holds_alternative<Point>(*value)) e->setInput(key, Point{1e300, -1e300});
      if (std::holds_alternative<Rect>(*value)) e->setInput(key, Rect::make(-1e300, 5, 1e300, 1e-300));
      if (std::holds_alternative<std::vector<double>>(*value)) e->setInput(key, std::vector<double>{1e300, -1e300});
      if (std::holds_alternative<AffineTransform>(*value)) e->setInput(key, AffineTransform{1e300, 0, 0, 1e-300, 1e300, 0});
    }
    std::optional<Image> out = e->apply(in);
    if (out) {
      EXPECT_EQ(out->pixelWidth(), in.pixelWidth()) << name;
    }
  }
}

// The largest project size: every entry of the largest catalogue, made for that picture, at its
// default settings. Each must come back with a picture of the same size.
TEST(Robustness, EveryEntryOnTheLargestPicture) {
  Image big = picture(3500, 3500, [](int x, int y) {
    return Color::rgba((x % 251) / 250.0, (y % 241) / 240.0, ((x ^ y) & 255) / 255.0);
  });
  LogCapture log;
  for (const auto& entry : FilterGenerator::makeCatalogue(*Screen::profile("ipadpro129"), big.size())) {
    Image out = entry->processImage(big);
    EXPECT_EQ(out.pixelWidth(), 3500) << entry->name();
    EXPECT_EQ(out.pixelHeight(), 3500) << entry->name();
  }
  EXPECT_FALSE(log.contains("nil"));
}

}  // namespace
}  // namespace quorlith
