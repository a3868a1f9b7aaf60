#include "text/font_wheel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/gestures/gesture_router.h"
#include "platform/gestures/touch_injector.h"
#include "platform/render/renderer.h"
#include "platform/runloop/main_queue.h"
#include "platform/text/face_listing.h"

namespace quorlith {
namespace {

FontFace face(const char* systemFamily, const char* style, const char* name) {
  return FontFace{.family = plainFamilyName(systemFamily), .style = style, .name = name, .systemFamily = systemFamily};
}

std::vector<std::string> namesOf(const std::vector<FontFace>& faces) {
  std::vector<std::string> names;
  for (const FontFace& f : faces) names.push_back(f.name);
  return names;
}

// A listing with what the wheel must clean up: placeholder faces, one face under two foundry
// tags, a name listed twice, and an order that is not the name order.
TEST(FontWheelFaces, DropsPlaceholdersAndCopiesAndSortsByName) {
  const std::vector<FontFace> listed = {
      face("Z003", "Medium Italic", "Z003-MediumItalic"),
      face("font00 Sans", "Regular", "font00Sans-Regular"),
      face("Nimbus Sans [UKWN]", "Regular", "NimbusSans-Regular"),
      face("Nimbus Sans [urw]", "Regular", "NimbusSans"),
      face("Cabin", "Bold", "Cabin-Bold"),
      face("Cabin Condensed", "Bold", "Cabin-Bold"),
      face("Bebas Neue", "Regular", "BebasNeue-Regular"),
      face("Cabin", "Regular", "Cabin-Regular"),
  };
  const std::vector<std::string> expected = {"BebasNeue-Regular", "Cabin-Bold", "Cabin-Regular", "NimbusSans",
                                             "Z003-MediumItalic"};
  std::vector<FontFace> shuffled = listed;
  for (int turn = 0; turn < static_cast<int>(listed.size()); ++turn) {
    std::rotate(shuffled.begin(), shuffled.begin() + 1, shuffled.end());
    EXPECT_EQ(namesOf(fontWheelFaces(shuffled)), expected) << "turn " << turn;
  }
  std::reverse(shuffled.begin(), shuffled.end());
  EXPECT_EQ(namesOf(fontWheelFaces(shuffled)), expected);
}

TEST(FontWheelFaces, InstalledListIsEveryFaceOnceInNameOrder) {
  const std::vector<FontFace> faces = fontWheelFaces();
  ASSERT_FALSE(faces.empty());
  const std::vector<std::string> names = namesOf(faces);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  std::set<std::pair<std::string, std::string>> styles;
  for (const FontFace& f : faces) {
    EXPECT_FALSE(f.name.starts_with("font00")) << f.name;
    EXPECT_EQ(f.family.find(" ["), std::string::npos) << f.family;
    EXPECT_TRUE(styles.emplace(f.family, f.style).second) << "twice: " << f.family << " " << f.style;
  }
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
  for (const FontFace& f : FontBook::installedFaces()) {
    if (f.name.starts_with("font00")) continue;
    EXPECT_TRUE(std::binary_search(names.begin(), names.end(), f.name)) << f.name;
  }
}

struct RecordingDelegate : FontWheelDelegate {
  std::vector<std::string> picked;
  void fontWheelDidSelectFont(FontWheel&, const FontFace& f) override { picked.push_back(f.name); }
};

const std::vector<FontFace> kFixtureFaces = {
    face("DejaVu Sans", "Book", "DejaVuSans"),          face("DejaVu Sans", "Bold", "DejaVuSans-Bold"),
    face("Liberation Serif", "Regular", "LiberationSerif"), face("TeX Gyre Heros", "Bold", "TeXGyreHeros-Bold"),
    face("TeX Gyre Heros", "Regular", "TeXGyreHeros-Regular"),
};

TEST(FontWheel, SelectingByNameCentresTheRowWithoutTellingTheDelegate) {
  auto wheel = FontWheel::make(Rect::make(0, 0, 240, 170), kFixtureFaces);
  RecordingDelegate delegate;
  wheel->setDelegate(&delegate);

  EXPECT_TRUE(wheel->selectFaceNamed("LiberationSerif"));
  EXPECT_EQ(wheel->selectedFaceName(), "LiberationSerif");
  // The selected row sits in the middle of the wheel.
  const Point middle{120, wheel->contentOffset().y + 85};
  EXPECT_EQ(wheel->rowAt(middle), std::optional<std::size_t>(2));

  // A phone name shows the face that stands in for it; an unknown one clears the selection.
  const std::string heros = FontBook::resolve("HelveticaNeue-Bold").face.name;
  EXPECT_EQ(wheel->selectFaceNamed("HelveticaNeue-Bold"), heros == "TeXGyreHeros-Bold");
  if (heros == "TeXGyreHeros-Bold") {
    EXPECT_EQ(wheel->selectedFaceName(), "TeXGyreHeros-Bold");
  }
  EXPECT_FALSE(wheel->selectFaceNamed("NoSuchFace"));
  EXPECT_EQ(wheel->selectedIndex(), std::nullopt);
  EXPECT_TRUE(delegate.picked.empty());
}

TEST(FontWheel, ATapPicksTheRowUnderTheFingerAndTellsTheDelegateOnce) {
  MainQueue queue;
  ScopedMainQueue scoped(queue);
  auto root = std::make_shared<View>(Rect::make(0, 0, 320, 240));
  auto wheel = FontWheel::make(Rect::make(40, 20, 240, 170), kFixtureFaces);
  root->addSubview(wheel);
  GestureRouter router(queue, root);
  TouchInjector fingers(router);
  RecordingDelegate delegate;
  wheel->setDelegate(&delegate);

  wheel->selectFaceNamed("DejaVuSans");
  // The row below the middle one: the second face.
  fingers.tap({160, 20 + 85 + FontWheel::kRowHeight});
  EXPECT_EQ(delegate.picked, std::vector<std::string>{"DejaVuSans-Bold"});
  EXPECT_EQ(wheel->selectedFaceName(), "DejaVuSans-Bold");
  // Picked, it moved to the middle: a tap there picks it again.
  fingers.tap({160, 20 + 85});
  EXPECT_EQ(delegate.picked, (std::vector<std::string>{"DejaVuSans-Bold", "DejaVuSans-Bold"}));
  // Above the first row's place there is only padding.
  wheel->selectFaceNamed("DejaVuSans");
  fingers.tap({160, 20 + 85 - FontWheel::kRowHeight});
  EXPECT_EQ(delegate.picked.size(), 2u);
}

// Only the rows in and next to the window are drawn; scrolling brings the others in.
TEST(FontWheel, HidesTheRowsOutsideItsWindow) {
  std::vector<FontFace> many;
  for (int i = 0; i < 40; ++i) {
    const std::string name = "Face" + std::to_string(100 + i);
    many.push_back(FontFace{.family = "F", .style = name, .name = name, .systemFamily = "F"});
  }
  auto wheel = FontWheel::make(Rect::make(0, 0, 200, 170), many);
  auto shown = [&] {
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < wheel->subviews().size(); ++i)
      if (!wheel->subviews()[i]->isHidden()) rows.push_back(i);
    return rows;
  };
  ASSERT_EQ(wheel->subviews().size(), 40u);
  EXPECT_EQ(shown().front(), 0u);
  EXPECT_LT(shown().back(), 6u);
  wheel->selectFaceNamed("Face139");
  EXPECT_EQ(shown().back(), 39u);
  EXPECT_GT(shown().front(), 33u);
  wheel->setContentOffset({0, 20 * FontWheel::kRowHeight});
  EXPECT_NE(std::find(shown().begin(), shown().end(), 20u), shown().end());
  EXPECT_LT(shown().size(), 10u);
}

// Each row shows its face's name in that very face, so the wheel previews every face. Set
// QUORLITH_FONT_WHEEL_PNG to a file path to look at the rendered wheel.
TEST(FontWheel, DrawsEachRowInItsOwnFace) {
  auto wheel = FontWheel::make(Rect::make(0, 0, 320, 480));
  const std::vector<FontFace>& faces = wheel->faces();
  std::size_t rows = 0;
  for (const auto& view : wheel->subviews()) {
    auto* row = dynamic_cast<Label*>(view.get());
    if (!row) continue;
    ASSERT_LT(rows, faces.size());
    EXPECT_EQ(row->text(), faces[rows].name);
    EXPECT_EQ(FontBook::resolve(row->font().name).face, faces[rows]) << faces[rows].name;
    ++rows;
  }
  EXPECT_EQ(rows, faces.size());

  ASSERT_GT(faces.size(), 6u);
  wheel->selectFaceNamed(faces[6].name);
  const Image picture = Renderer().renderImage(*wheel, 2, Opacity::Opaque);
  if (const char* path = std::getenv("QUORLITH_FONT_WHEEL_PNG")) {
    ASSERT_TRUE(picture.writeFile(path, ImageFormat::Png).ok());
  }
  // The selected row is highlighted in the middle and its name is inked there.
  const int middle = picture.pixelHeight() / 2;
  int dark = 0;
  for (int y = middle - 15; y < middle + 15; ++y)
    for (int x = 0; x < picture.pixelWidth(); ++x) dark += picture.colorAt(x, y).red < 0.3;
  EXPECT_GT(dark, 50);
  const Color band = picture.colorAt(4, middle);
  EXPECT_LT(band.red, band.blue);
}

}  // namespace
}  // namespace quorlith
