// Checks what the resource generators wrote into the build's resources folder: the pictures'
// sizes and transparency, the chime's WAV layout, the animations, and the premade projects in
// their three places.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "core/project_files.h"
#include "core/uuid.h"
#include "platform/animation/vector_animation_view.h"
#include "platform/image/image.h"
#include "platform/paths/paths.h"
#include "platform/runloop/main_queue.h"

namespace quorlith {
namespace {

namespace fs = std::filesystem;

const fs::path kResources = QUORLITH_RESOURCES_DIR;

TEST(GeneratedResources, PicturesHaveTheirSizesAndSeeThroughCornersWhereTheyFloat) {
  struct Case {
    const char* name;
    int width, height;
    bool floats;  // drawn over other things: transparent at the top-left corner
  } cases[] = {
      {"Blueprint0.png", 810, 810, true},     {"Background.jpg", 2048, 2732, false},
      {"deleteButton.png", 192, 540, true},   {"handIcon.png", 288, 288, true},
      {"handIconTouch.png", 288, 288, true},  {"tab.png", 1242, 192, false},
  };
  for (const Case& c : cases) {
    auto picture = Image::decodeFile(kResources / c.name);
    ASSERT_TRUE(picture) << c.name << ": " << picture.error().message;
    EXPECT_EQ(picture->pixelWidth(), c.width) << c.name;
    EXPECT_EQ(picture->pixelHeight(), c.height) << c.name;
    if (c.floats)
      EXPECT_EQ(picture->colorAt(0, 0).alpha, 0) << c.name;
    else
      EXPECT_TRUE(picture->isOpaque()) << c.name;
  }
}

uint32_t little(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
  return v;
}

TEST(GeneratedResources, TheChimeIsAShortQuietMono16BitPcmWave) {
  std::ifstream in(kResources / "right_answer.wav", std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(b.size(), 44u);
  EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
  EXPECT_EQ(little(b, 4, 4), b.size() - 8);
  EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(little(b, 20, 2), 1u);      // PCM
  EXPECT_EQ(little(b, 22, 2), 1u);      // mono
  EXPECT_EQ(little(b, 24, 4), 44100u);
  EXPECT_EQ(little(b, 34, 2), 16u);
  EXPECT_EQ(std::memcmp(b.data() + 36, "data", 4), 0);
  ASSERT_EQ(little(b, 40, 4), b.size() - 44);
  const size_t samples = (b.size() - 44) / 2;
  double seconds = double(samples) / 44100;
  EXPECT_GT(seconds, 0.3);
  EXPECT_LT(seconds, 1.5);
  int peak = 0;
  for (size_t i = 0; i < samples; ++i)
    peak = std::max(peak, std::abs(static_cast<int>(static_cast<int16_t>(little(b, 44 + 2 * i, 2)))));
  EXPECT_GT(peak, 32767 * 0.3);  // audible
  EXPECT_LT(peak, 32767 * 0.6);  // soft, and never clipping
  EXPECT_EQ(static_cast<int16_t>(little(b, 44, 2)), 0);                  // starts from silence
  EXPECT_EQ(static_cast<int16_t>(little(b, b.size() - 2, 2)), 0);        // and settles to it
}

TEST(GeneratedResources, AnimationsLoopOnATransparentGround) {
  Paths::setResources(kResources);
  MainQueue queue;
  struct Case {
    const char* name;
    Size size;
    Point clearPoint;  // a pixel (at content scale 1) nothing covers in any frame
  } cases[] = {{"VuiAnimation", {200, 200}, {2, 2}}, {"Loading2", {750, 250}, {2, 248}}};
  for (const Case& c : cases) {
    auto view = VectorAnimationView::load(queue, c.name, Rect{{0, 0}, c.size});
    ASSERT_TRUE(view) << view.error().message;
    EXPECT_EQ((*view)->animationSize(), c.size);
    EXPECT_GE((*view)->totalFrames(), 30) << c.name;
    (*view)->setContentScale(1);
    (*view)->play(LoopMode::Loop);
    for (int step = 0; step < 8; ++step) {
      queue.advance(0.27);
      EXPECT_EQ((*view)->image().colorAt(int(c.clearPoint.x), int(c.clearPoint.y)).alpha, 0) << c.name;
    }
    EXPECT_TRUE((*view)->isAnimationPlaying());
  }
  Paths::setResources({});
}

struct StoredProject {
  std::string identifier;
  fs::file_time_type date;
  Size flat;
};

// The projects of one place, newest first.
std::vector<StoredProject> projectsIn(const fs::path& place) {
  std::vector<StoredProject> found;
  for (const auto& entry : fs::directory_iterator(place)) {
    if (!fs::exists(entry.path() / "layers.txt")) continue;
    auto flat = Image::probeFile(entry.path() / "flat.png");
    found.push_back({entry.path().filename().string(), fs::last_write_time(entry.path() / "layers.txt"),
                     flat ? Size{double(flat->width), double(flat->height)} : Size{}});
  }
  std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.date > b.date; });
  return found;
}

TEST(GeneratedResources, PremadeProjectsAreTheSameSetInEachPlaceInTheSameOrder) {
  const fs::path templates = kResources / "Premade Templates";
  auto root = projectsIn(templates);
  ASSERT_GE(root.size(), 6u);
  std::set<std::pair<double, double>> sizes;
  for (const auto& p : root) sizes.insert({p.flat.width, p.flat.height});
  for (auto size : {std::pair{816.0, 1056.0}, std::pair{1056.0, 816.0}, std::pair{1080.0, 1080.0}})
    EXPECT_TRUE(sizes.count(size)) << size.first << " x " << size.second;
  for (size_t i = 1; i < root.size(); ++i) EXPECT_NE(root[i].date, root[i - 1].date);
  for (const char* place : {"iPhone 6", "iPhone 6+"}) {
    auto other = projectsIn(templates / place);
    ASSERT_EQ(other.size(), root.size()) << place;
    for (size_t i = 0; i < root.size(); ++i) {
      EXPECT_EQ(other[i].identifier, root[i].identifier) << place;
      EXPECT_EQ(other[i].flat, root[i].flat) << place;
    }
  }
  for (const auto& p : root) {
    EXPECT_TRUE(isCanonicalUuid(p.identifier)) << p.identifier;
    auto title = readTitleFile(templates / p.identifier);
    EXPECT_TRUE(title && !title->empty()) << p.identifier;
  }
}

TEST(GeneratedResources, EachPlaceIsLaidOutForItsScreenScale) {
  const fs::path templates = kResources / "Premade Templates";
  const std::map<std::string, double> scales = {{"", 3}, {"iPhone 6", 2}, {"iPhone 6+", 3}};
  for (const auto& [place, scale] : scales) {
    for (const auto& project : projectsIn(templates / place)) {
      const fs::path folder = templates / place / project.identifier;
      LoadNotes notes;
      auto layers = readLayerListFile(folder, notes);
      ASSERT_TRUE(layers) << folder;
      ASSERT_FALSE(layers->empty()) << folder;
      for (const MVDrawingLayer& layer : *layers) {
        auto record = readLayerStateFile(folder, layer.layerID);
        ASSERT_TRUE(record && record->bounds && record->center) << folder << " " << layer.layerID;
        auto picture = Image::probeFile(folder / pictureFileName(layer));
        ASSERT_TRUE(picture) << folder << " " << layer.layerID;
        // Bounds are in points of that scale: the picture's pixels, divided by it.
        EXPECT_NEAR(record->bounds->size.width * scale, picture->width, 1.0) << folder;
        EXPECT_NEAR(record->bounds->size.height * scale, picture->height, 1.0) << folder;
        EXPECT_LE(record->center->x * scale, project.flat.width) << folder;
      }
    }
  }
}

}  // namespace
}  // namespace quorlith
