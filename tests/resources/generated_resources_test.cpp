// Checks what the resource generators wrote into the build's resources folder: the pictures'
// sizes and transparency, the chime's WAV layout, the animations, and the premade projects in
// their three places.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "core/label_state.h"
#include "core/project_files.h"
#include "core/uuid.h"
#include "platform/animation/vector_animation_view.h"
#include "platform/files/file_reader.h"
#include "platform/image/image.h"
#include "platform/paths/paths.h"
#include "platform/runloop/main_queue.h"
#include "platform/text/font_book.h"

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
  for (const char* place : {"Desktop", "iPhone 6", "iPhone 6+"}) {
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
  const std::map<std::string, double> scales = {{"", 3}, {"Desktop", 1}, {"iPhone 6", 2}, {"iPhone 6+", 3}};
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
        if (layer.isText()) continue;  // words have no picture: their labels are checked below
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

// The words of each text layer of a project, back to front, with the frame of the label's text
// view in pixels (turned labels by the box round it) and the label's centre. The label itself
// is taller than short words, with see-through room round them that may reach past the edge.
struct StoredWords {
  std::string text;
  std::string face;
  Rect pixels;
  Point centre;
};

constexpr double kLabelInset = 19;  // between a label and its text view

std::vector<StoredWords> wordsIn(const fs::path& folder, double scale) {
  std::vector<StoredWords> found;
  LoadNotes notes;
  auto layers = readLayerListFile(folder, notes);
  if (!layers) return found;
  for (auto layer = layers->rbegin(); layer != layers->rend(); ++layer) {
    if (!layer->isText()) continue;
    auto record = readLabelStateFile(folder, layer->layerID, LabelStateRecord{}, notes);
    if (!record || !*record) continue;
    const LabelStateRecord& label = **record;
    const Size size = label.viewBounds.size;
    const Rect inner{{-size.width / 2 + kLabelInset, -size.height / 2 + kLabelInset}, label.textViewBounds.size};
    const Rect turned = inner.applying(label.viewTransform);
    found.push_back({label.text, label.fontName,
                     Rect{{(label.viewCenter.x + turned.origin.x) * scale, (label.viewCenter.y + turned.origin.y) * scale},
                          {turned.size.width * scale, turned.size.height * scale}},
                     {label.viewCenter.x * scale, label.viewCenter.y * scale}});
  }
  return found;
}

// Every premade design carries a headline, a date-and-time line and a place or call to action as
// text layers the user can edit, the same words in every place, each label on the canvas.
TEST(GeneratedResources, PremadeProjectsCarryTheirWordsAsLabelsInsideTheCanvas) {
  const fs::path templates = kResources / "Premade Templates";
  const std::map<std::string, double> scales = {{"", 3}, {"Desktop", 1}, {"iPhone 6", 2}, {"iPhone 6+", 3}};
  for (const auto& project : projectsIn(templates)) {
    const std::vector<StoredWords> reference = wordsIn(templates / project.identifier, 3);
    EXPECT_GE(reference.size(), 3u) << project.identifier;
    for (const auto& [place, scale] : scales) {
      const std::vector<StoredWords> words = wordsIn(templates / place / project.identifier, scale);
      ASSERT_EQ(words.size(), reference.size()) << place << " " << project.identifier;
      const Rect canvas{{0, 0}, project.flat};
      for (std::size_t i = 0; i < words.size(); ++i) {
        SCOPED_TRACE(place + " " + project.identifier + " \"" + words[i].text + "\"");
        EXPECT_EQ(words[i].text, reference[i].text);
        EXPECT_EQ(words[i].face, reference[i].face);
        EXPECT_FALSE(words[i].text.empty());
        EXPECT_TRUE(FontBook::hasFace(words[i].face)) << words[i].face;
        EXPECT_TRUE(canvas.contains(words[i].pixels)) << toString(words[i].pixels) << " on " << toString(canvas);
        EXPECT_TRUE(canvas.contains(words[i].centre)) << toString(words[i].centre);
      }
    }
  }
}

// The build writes the same bytes every time: a second run of the generator matches the first.
TEST(GeneratedResources, PremadeProjectsAreTheSameBytesOnEveryRun) {
  const fs::path again = Paths::appHome() / "premade-again";
  const std::string command = std::string("QT_QPA_PLATFORM=offscreen '") + QUORLITH_MAKE_PREMADE + "' '" +
                              again.string() + "' '" + QUORLITH_BOOTSTRAP_ICONS_DIR + "' 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const fs::path first = kResources / "Premade Templates", second = again / "Premade Templates";
  std::size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(first)) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), first);
    constexpr size_t kCap = 64u << 20;
    auto a = readWholeFile(entry.path(), kCap), b = readWholeFile(second / relative, kCap);
    ASSERT_TRUE(a && b) << relative;
    EXPECT_TRUE(*a == *b) << relative << " differs between two runs";
    ++files;
  }
  EXPECT_GT(files, 0u);
}

}  // namespace
}  // namespace quorlith
