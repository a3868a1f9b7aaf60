// The catalogue: its size and order per device, its first and last entries, the entries without
// sliders, the groups' sliders, resetting, and the sliders' ranges against the published table.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "effects/filter.h"
#include "effects/filter_generator.h"
#include "effects/wrapper/effect_library.h"

namespace quorlith {
namespace {

std::vector<std::string> namesOf(const Catalogue& catalogue) {
  std::vector<std::string> names;
  for (const auto& entry : catalogue) names.push_back(entry->name());
  return names;
}

// Each device's catalogue is its single effects followed by three groups. The iPhones get 112
// entries: 109 singles plus the groups at indices 109 to 111. The ipad adds three blurs ahead of
// CIColorClamp, and ipadpro129 adds seven.
TEST(Catalogue, SizeAndLeadingEntriesFollowTheDevice) {
  struct Case {
    const char* device;
    size_t count;
    std::vector<std::string> first;
  };
  for (const Case& c : {Case{"iphone6", 112, {"CIColorClamp"}},
                        Case{"iphonex", 112, {"CIColorClamp"}},
                        Case{"ipad", 115, {"CIBoxBlur", "CIMedianFilter", "CINoiseReduction", "CIColorClamp"}},
                        Case{"ipadpro129", 119,
                             {"CIBoxBlur", "CIDiscBlur", "CIGaussianBlur", "CIMedianFilter", "CIMotionBlur",
                              "CINoiseReduction", "CIZoomBlur", "CIColorClamp"}}}) {
    SCOPED_TRACE(c.device);
    auto names = namesOf(FilterGenerator::makeCatalogue(*Screen::profile(c.device), {300, 200}));
    ASSERT_EQ(names.size(), c.count);
    // Only the leading slice as long as the case's list is compared, so the iPhone cases check
    // just that CIColorClamp comes first.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + c.first.size()), c.first);
    // The last five names are the same on every device: the two automatic corrections and then the
    // three groups.
    std::vector<std::string> tail(names.end() - 5, names.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"CIAutoEnhance", "CIAutoRedEye", "FilterGroup1", "FilterGroup2",
                                              "FilterGroup3"}));
  }
}

TEST(Catalogue, EverySingleEntryIsAKnownEffectAndNamesAreUnique) {
  auto names = namesOf(FilterGenerator::makeCatalogue(*Screen::profile("ipadpro129"), {}));
  std::set<std::string> unique(names.begin(), names.end());
  EXPECT_EQ(unique.size(), names.size());
  // The catalogue holds every single effect once plus the three groups. With 119 entries on
  // ipadpro129, effectNames() must list 116.
  EXPECT_EQ(effectNames().size() + 3, names.size());
  // A title is the name with its first two characters dropped. The group names lose them too, so
  // "FilterGroup2" gives "lterGroup2".
  EXPECT_EQ(titleOf("CIGaussianBlur"), "GaussianBlur");
  EXPECT_EQ(titleOf("FilterGroup2"), "lterGroup2");
}

TEST(Catalogue, EntriesWithoutScalarInputsHaveNoSliders) {
  auto catalogue = FilterGenerator::makeCatalogue(*Screen::profile("ipadpro129"), {100, 100});
  std::map<std::string, size_t> sliderCount;
  // Slider counts are keyed by entry name. at() below throws for a name that is not in the
  // catalogue, and gtest reports that as a failure.
  for (const auto& entry : catalogue) sliderCount[entry->name()] = entry->sliders().size();
  for (const char* name :
       {"CIMedianFilter", "CILinearToSRGBToneCurve", "CISRGBToneCurveToLinear", "CITemperatureAndTint", "CIColorInvert",
        "CIMaskToAlpha", "CIMaximumComponent", "CIMinimumComponent", "CIPhotoEffectChrome", "CIPhotoEffectFade",
        "CIPhotoEffectInstant", "CIPhotoEffectMono", "CIPhotoEffectNoir", "CIPhotoEffectProcess", "CIPhotoEffectTonal",
        "CIPhotoEffectTransfer", "CIComicEffect", "CIAutoEnhance", "CIAutoRedEye", "CIColorCube",
        "CIColorCubeWithColorSpace", "CIColorMatrix", "CIAffineTransform"}) {
    EXPECT_EQ(sliderCount.at(name), 0u) << name;
  }
  // A positive case, so a catalogue that gave no entry any sliders cannot pass.
  EXPECT_EQ(sliderCount.at("CIColorControls"), 3u);
}

TEST(Catalogue, GroupsExposeTheirMembersSlidersInOrder) {
  auto catalogue = FilterGenerator::makeCatalogue(*Screen::profile("iphone6"), {100, 100});
  auto names = [](const Sliders& sliders) {
    std::vector<std::string> n;
    for (const auto& s : sliders) n.push_back(s->name());
    return n;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(names(catalogue[109]->sliders()),
            (Names{"inputIntensity", "inputBrightness", "inputContrast", "inputSaturation"}));
  EXPECT_EQ(names(catalogue[110]->sliders()), (Names{"inputIntensity", "inputAngle"}));
  // A group lists its members' sliders in member order, and a name may repeat when two members
  // each have a slider of that name.
  EXPECT_EQ(names(catalogue[111]->sliders()), (Names{"inputRadius", "inputIntensity", "inputRadius"}));
  // Groups are made of wrappers of their own: no slider object is shared with a single entry.
  for (size_t g = 109; g < 112; ++g)
    for (const auto& groupSlider : catalogue[g]->sliders())
      for (size_t i = 0; i < 109; ++i)
        for (const auto& s : catalogue[i]->sliders()) EXPECT_NE(s, groupSlider);
}

TEST(Catalogue, ResetReturnsEverySliderToItsDefault) {
  for (const auto& entry : FilterGenerator::makeCatalogue(*Screen::profile("ipadpro129"), {64, 64})) {
    // Every slider is moved above its maximum, so even one whose default is its maximum is off its
    // default before the reset.
    for (const auto& s : entry->sliders()) s->setValue(s->maximum() + 1);
    entry->resetSliders();
    for (const auto& s : entry->sliders()) EXPECT_EQ(s->value(), s->defaultValue()) << entry->name() << " " << s->name();
  }
}

TEST(Catalogue, SizeDependentEntriesTakeTheirPlacesFromTheSize) {
  auto catalogue = FilterGenerator::makeCatalogue(*Screen::profile("iphone6"), {300, 200});
  // The wrapper is reached by casting the entry to Filter and then its internal filter to
  // EffectWrapper. The lambda gives nullptr when no entry has the name or the cast fails.
  auto wrapper = [&](const std::string& name) -> std::shared_ptr<EffectWrapper> {
    for (const auto& entry : catalogue)
      if (entry->name() == name)
        return std::dynamic_pointer_cast<EffectWrapper>(static_cast<Filter&>(*entry).internalFilter());
    return nullptr;
  };
  // The centre is half the source size: 300×200 gives (150, 100).
  EXPECT_EQ(std::get<Point>(*wrapper("CITwirlDistortion")->input("inputCenter")), (Point{150, 100}));
  EXPECT_EQ(std::get<Rect>(*wrapper("CIAreaAverage")->input("inputExtent")), Rect::make(0, 0, 300, 200));
  // The published crop rectangle and perspective corners, at their places in the picture.
  Rect crop = std::get<Rect>(*wrapper("CICrop")->input("inputRectangle"));
  // The crop scales with the picture: a width of 300 gives 300·300/764 ≈ 117.8 points.
  EXPECT_NEAR(crop.size.width, 300 * 300 / 764.0, 1e-9);
  EXPECT_NEAR(crop.size.height, 200 * 300 / 647.0, 1e-9);
  Point topRight = std::get<Point>(*wrapper("CIPerspectiveTransform")->input("inputTopRight"));
  EXPECT_NEAR(topRight.x, 300 * 646 / 764.0, 1e-9);
  EXPECT_NEAR(topRight.y, 200 * 507 / 647.0, 1e-9);
  // An empty source picture has size zero: centres at the origin.
  auto empty = FilterGenerator::makeCatalogue(*Screen::profile("iphone6"), {});
  for (const auto& entry : empty) {
    if (entry->name() != "CIPixellate") continue;
    EXPECT_EQ(std::get<Point>(*std::dynamic_pointer_cast<EffectWrapper>(static_cast<Filter&>(*entry).internalFilter())
                                     ->input("inputCenter")),
                (Point{0, 0}));
  }
}

// Every slider against the published inputs table, where the repository's shared folder has it.
TEST(Catalogue, SliderRangesAndDefaultsMatchThePublishedTable) {
  // The table's place comes from a path fixed when the test is built, one folder up from the
  // shared fixtures.
  std::filesystem::path table = std::filesystem::path(QUORLITH_SHARED_FIXTURES_DIR) / ".." / "effects" / "filter-inputs.tsv";
  std::ifstream file(table);
  // A missing table skips the test instead of failing it.
  if (!file) GTEST_SKIP() << "no " << table;
  std::map<std::pair<std::string, std::string>, std::array<double, 3>> published;
  std::string line;
  while (std::getline(file, line)) {
    std::vector<std::string> f;
    std::stringstream fields(line);
    for (std::string cell; std::getline(fields, cell, '\t');) f.push_back(cell);
    // Only rows with at least six tab-separated fields whose third field begins with "scalar
    // number" are kept; rfind at position 0 is a prefix test.
    if (f.size() < 6 || f[2].rfind("scalar number", 0) != 0) continue;
    // Rows without a published range ("none published", "set by analysis") have nothing to compare.
    auto numeric = [](const std::string& cell) { return !cell.empty() && (std::isdigit(cell[0]) || cell[0] == '-'); };
    // A cell counts as numeric only if it starts with a digit or a minus sign, so "none published"
    // or "set by analysis" rows drop out.
    if (!numeric(f[3]) || !numeric(f[4]) || !numeric(f[5])) continue;
    // The key is (effect name, input name) and the values are in the table's order: default,
    // minimum, maximum.
    published[{f[0], f[1]}] = {std::stod(f[3]), std::stod(f[4]), std::stod(f[5])};
  }
  // This guards against a table that parses to almost nothing and would otherwise make every
  // comparison below vacuous.
  ASSERT_GT(published.size(), 100u);
  for (const auto& name : effectNames()) {
    auto e = makeEffect(name, {100, 100});
    for (const auto& s : e->sliders()) {
      auto it = published.find({name, s->name()});
      if (it == published.end()) continue;
      // The structured binding relies on the default, minimum, maximum order stored above.
      auto [def, min, max] = it->second;
      // The doubles are narrowed to float and compared within a few units in the last place, not
      // exactly.
      EXPECT_FLOAT_EQ(s->defaultValue(), static_cast<float>(def)) << name << " " << s->name();
      EXPECT_FLOAT_EQ(s->minimum(), static_cast<float>(min)) << name << " " << s->name();
      EXPECT_FLOAT_EQ(s->maximum(), static_cast<float>(max)) << name << " " << s->name();
    }
  }
  // Every published slider range appears as a slider.
  for (const auto& [key, range] : published) {
    // makeEffect is also given names that it may not make; those names are skipped.
    auto e = makeEffect(key.first, {100, 100});
    if (!e) continue;  // the analysis-only inputs of the automatic corrections
    EXPECT_NE(e->slider(key.second), nullptr) << key.first << " " << key.second;
  }
}

}  // namespace
}  // namespace quorlith
