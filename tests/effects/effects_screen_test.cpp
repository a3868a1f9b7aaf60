// The effects screen on its own, with a stand-in editor: the question, the strip and its
// thumbnails, the slider list, the preview while a slider moves and at rest, and Done.
#include <gtest/gtest.h>

#include <filesystem>

#include "effects/screen/reduced_picture.h"
#include "effects/screen/view_controller.h"
#include "platform/paths/paths.h"
#include "tests/effects/effect_test_support.h"
#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {

// Stripes and a diagonal, so blurs and mosaics have something to change.
Image detailed(int width, int height, double scale) {
  return testing::picture(width, height, [](int x, int y) {
           const bool stripe = (x / 90) % 2 == 0;
           const bool diagonal = std::abs(x - y) < 24;
           return diagonal ? Color::fromRGB(0xFFD000) : stripe ? Color::fromRGB(0x2050C0) : Color::fromRGB(0xF0F0F0);
         })
      .withScale(scale);
}

struct StandInEditor : EffectsScreenHost {
  explicit StandInEditor(const std::string& device = "iphone6")
      : screen_(*Screen::profile(device)), defaults(prefs.path() / "preferences.plist") {}
  MainQueue& mainQueue() override { return queue; }
  const Screen& screen() const override { return screen_; }
  UserDefaults& userDefaults() override { return defaults; }
  void viewControllerWithProjectImageDismissed(const Image& picture) override { results.emplace_back("project", picture); }
  void viewControllerWithActiveImageDismissed(const Image& picture) override { results.emplace_back("layer", picture); }
  void effectsScreenDidClose() override { ++closed; }

  // The two hand-over pictures and the canvas size in points, as the editor leaves them.
  void handOver(const Image& layer, const Image& project) {
    std::filesystem::create_directories(Paths::documents());
    ASSERT_TRUE(layer.writeFile(Paths::documents() / "layerPreview.png", ImageFormat::Png));
    ASSERT_TRUE(project.writeFile(Paths::documents() / "projectPreview.png", ImageFormat::Png));
    defaults.setInteger("projectSizeWidth", static_cast<int64_t>(project.size().width));
    defaults.setInteger("projectSizeHeight", static_cast<int64_t>(project.size().height));
  }

  MainQueue queue;
  Screen screen_;
  testing::TempDir prefs;
  UserDefaults defaults;
  std::vector<std::pair<std::string, Image>> results;
  int closed = 0;
};

struct EffectsScreen : ::testing::Test {
  StandInEditor editor;
  std::unique_ptr<ViewController> screen;

  void SetUp() override { workingSourcePicture() = Image(); }

  ViewController& open(const Image& layer, const Image& project,
                       std::optional<ThumbnailWork> work = ThumbnailWork::OnCaller) {
    editor.handOver(layer, project);
    screen = std::make_unique<ViewController>(editor, work);
    screen->viewDidLoad();
    return *screen;
  }
  void answerCurrentLayer() {
    screen->currentLayerPressedWithSender();
    editor.queue.advance(0.6);
  }
};

TEST_F(EffectsScreen, AsksFirstThenOffersTheStrip) {
  const Image picture = detailed(200, 200, 2);
  ViewController& s = open(picture, picture);
  EXPECT_EQ(s.imageName, "layerPreview.png");
  EXPECT_TRUE(s.imageView->isHidden());
  EXPECT_FALSE(s.collectionView->isUserInteractionEnabled());
  EXPECT_DOUBLE_EQ(s.collectionView->alpha(), 0.3);
  const Point middle = s.imageView->center();
  EXPECT_EQ(s.questionLabel->center(), (Point{middle.x, middle.y - 40}));
  EXPECT_EQ(s.allLayersButton->center(), (Point{middle.x - 150 / 1.5, middle.y + 20}));
  EXPECT_EQ(s.currentLayerButton->center(), (Point{middle.x + 150 / 1.5, middle.y + 20}));
  // Taps on the strip do nothing until the question is answered.
  s.selectItem(3);
  EXPECT_EQ(s.selectedFilter, nullptr);

  answerCurrentLayer();
  EXPECT_EQ(s.state().phase, EffectsScreenState::Phase::Editing);
  EXPECT_FALSE(s.imageView->isHidden());
  EXPECT_TRUE(s.questionLabel->isHidden());
  EXPECT_DOUBLE_EQ(s.collectionView->alpha(), 1);
  // The choice is made once.
  s.allLayersPressedWithSender();
  EXPECT_FALSE(s.editWholeProject);

  auto first = std::dynamic_pointer_cast<FilterCell>(s.collectionView->cellAt(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->bounds().size, (Size{80, 110}));
  EXPECT_EQ(first->titleLabel().text(), "ColorClamp");
  EXPECT_TRUE(first->imageView().hasImage());  // a visible cell's thumbnail is there
  s.selectItem(0);
  first = std::dynamic_pointer_cast<FilterCell>(s.collectionView->cellAt(0));
  EXPECT_TRUE(first->isSelectedFilter());
  EXPECT_FALSE(std::dynamic_pointer_cast<FilterCell>(s.collectionView->cellAt(1))->isSelectedFilter());
}

// The list stands on the strip: y = screen height − 120 − 50 n, 50 n high; none hides it.
TEST_F(EffectsScreen, SliderListGrowsUpwardsFromTheStrip) {
  struct Case {
    const char* device;
    const char* effect;
    std::size_t rows;
    double lift;
  } cases[] = {
      {"iphone6", "CISepiaTone", 1, 0},
      {"iphone6", "CIColorControls", 3, 0},
      {"iphonex", "CIColorControls", 3, 10},  // 2436 pixels high: 10 points higher
      {"iphone6", "CIPhotoEffectNoir", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " " + c.effect);
    StandInEditor host(c.device);
    const Image picture = detailed(120, 120, 2);
    host.handOver(picture, picture);
    ViewController s(host, ThumbnailWork::OnCaller);
    s.viewDidLoad();
    s.currentLayerPressedWithSender();
    host.queue.advance(0.6);
    s.selectItem(*s.indexOfFilter(c.effect));
    EXPECT_EQ(s.sliderTableView->numberOfRows(), c.rows);
    const double h = host.screen().bounds.height;
    if (c.rows == 0) {
      EXPECT_TRUE(s.sliderTableView->isHidden());
      continue;
    }
    EXPECT_FALSE(s.sliderTableView->isHidden());
    EXPECT_EQ(s.sliderTableView->frame(), Rect::make(0, h - 120 - 50.0 * c.rows - c.lift, host.screen().bounds.width,
                                                     50.0 * c.rows));
    EXPECT_EQ(s.sliderTableView->cellForRow(0)->label().text(), s.selectedFilter->sliders()[0]->name());
  }
}

TEST_F(EffectsScreen, PreviewFollowsTheSliderOnAReducedCopyAndDoneIsFullSize) {
  const Image picture = detailed(1600, 1600, 2);  // larger than the preview's pixels
  ViewController& s = open(picture, picture);
  answerCurrentLayer();
  s.selectItem(*s.indexOfFilter("CIPixellate"));
  s.moveSlider(0, 4);
  EXPECT_EQ(s.sliderTableView->cellForRow(0)->valueLabel().text(), "4");
  EXPECT_FALSE(s.previewIsFullSize());
  EXPECT_LT(s.imageView->image().pixelWidth(), 1600);
  EXPECT_EQ(s.imageView->image().size(), picture.size());  // the same size in points
  editor.queue.advance(ViewController::kRestDelay);
  EXPECT_TRUE(s.previewIsFullSize());
  EXPECT_EQ(s.imageView->image().pixelWidth(), 1600);

  // Done straight after a move still hands over the full-size picture with the slider's value.
  s.moveSlider(0, 6);
  s.donePressedWithSender();
  ASSERT_EQ(editor.results.size(), 1u);
  EXPECT_EQ(editor.results[0].first, "layer");
  const Image expected = testing::effect("CIPixellate", {{"inputScale", 6}})->apply(picture).value();
  const Image& got = editor.results[0].second;
  ASSERT_EQ(got.pixelWidth(), 1600);
  for (int y : {0, 400, 1599})
    for (int x : {0, 800, 1234}) EXPECT_EQ(got.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
  editor.queue.advance(1);
  EXPECT_EQ(editor.closed, 1);
  s.cancelPressedWithSender();  // closed already: nothing more
  editor.queue.advance(1);
  EXPECT_EQ(editor.closed, 1);
}

// In the window the resting preview is made on a worker; a picture of settings that have moved on
// since is never shown.
TEST_F(EffectsScreen, RestingPreviewComesFromAWorkerAndOnlyForTheLatestSettings) {
  const Image picture = detailed(1600, 1600, 2);
  ViewController& s = open(picture, picture, ThumbnailWork::OnWorkers);
  answerCurrentLayer();
  s.selectItem(*s.indexOfFilter("CIPixellate"));
  s.moveSlider(0, 10);
  editor.queue.advance(ViewController::kRestDelay);
  ASSERT_NE(s.fullPreviewWorker(), nullptr);
  s.fullPreviewWorker()->waitUntilIdle();
  s.moveSlider(0, 12);  // before the picture of 10 arrives
  editor.queue.advance(0);
  EXPECT_FALSE(s.previewIsFullSize());
  editor.queue.advance(ViewController::kRestDelay);
  s.fullPreviewWorker()->waitUntilIdle();
  editor.queue.advance(0);
  ASSERT_TRUE(s.previewIsFullSize());
  const Image expected = testing::effect("CIPixellate", {{"inputScale", 12}})->apply(picture).value();
  for (int y : {5, 700, 1590}) EXPECT_EQ(s.imageView->image().pixel(811, y), expected.pixel(811, y));
  s.donePressedWithSender();
  ASSERT_EQ(editor.results.size(), 1u);
  EXPECT_EQ(editor.results[0].second.pixel(811, 700), expected.pixel(811, 700));
}

// A desktop window resized with the screen up: everything takes its place for the new size.
TEST_F(EffectsScreen, FollowsANewScreenSize) {
  const Image picture = detailed(300, 300, 2);
  ViewController& s = open(picture, picture);
  answerCurrentLayer();
  s.selectItem(*s.indexOfFilter("CIColorControls"));
  editor.queue.advance(1);
  editor.screen_ = Screen::desktop({900, 700}, 2);
  s.relayOut();
  EXPECT_EQ(s.view()->bounds().size, (Size{900, 700}));
  EXPECT_EQ(s.navigationBar->frame().width(), 900);
  EXPECT_EQ(s.doneButton->frame().maxX(), 900 - 8);
  EXPECT_EQ(s.collectionView->frame(), Rect::make(0, 700 - 120, 900, 120));
  EXPECT_EQ(s.sliderTableView->frame(), Rect::make(0, 700 - 120 - 150, 900, 150));
  EXPECT_EQ(s.imageView->frame().maxY(), 700 - 120);
  // The preview's zoom is fitted to its new size: the square project by the preview's width.
  EXPECT_DOUBLE_EQ(s.imageView->scrollView().zoomScale(), 900 / 150.0);
  EXPECT_EQ(s.state().selectedFilter, "CIColorControls");
}

TEST_F(EffectsScreen, DoneWithoutAnEffectHandsBackTheProjectUnchanged) {
  const Image layer = detailed(100, 100, 2);
  const Image project = testing::uniform(300, 200, Color::fromRGB(0x804020)).withScale(2);
  ViewController& s = open(layer, project);
  s.allLayersPressedWithSender();
  editor.queue.advance(0.6);
  EXPECT_EQ(s.filters.size(), 112u);
  s.donePressedWithSender();
  ASSERT_EQ(editor.results.size(), 1u);
  EXPECT_EQ(editor.results[0].first, "project");
  EXPECT_EQ(editor.results[0].second.pixelWidth(), 300);
  EXPECT_EQ(editor.results[0].second.pixel(10, 10), project.pixel(10, 10));
}

TEST_F(EffectsScreen, ThumbnailsArriveFromWorkersForEveryEntry) {
  const Image picture = detailed(1080, 1080, 2);
  ViewController& s = open(picture, picture, ThumbnailWork::OnWorkers);
  ASSERT_NE(s.thumbnails(), nullptr);
  s.thumbnails()->waitUntilIdle();
  editor.queue.advance(0);
  EXPECT_EQ(s.state().thumbnailsMade, s.filters.size());
  for (const auto& entry : s.filters) {
    ASSERT_TRUE(entry->thumbnailImage());
    EXPECT_LE(entry->thumbnailImage()->pixelWidth(), 160);  // a cell at the screen scale
  }
  auto cell = std::dynamic_pointer_cast<FilterCell>(s.collectionView->cellAt(2));
  EXPECT_TRUE(cell->imageView().hasImage());
}

// A thumbnail made from the reduced copy looks like the full result reduced: lengths in pixels
// shrink with the copy.
TEST_F(EffectsScreen, ThumbnailsAreTrueToTheFullSizeResult) {
  const Image full = detailed(1200, 1200, 2);
  const Image small = reducedCopy(full, {150, 150});
  ASSERT_EQ(small.size(), full.size());
  auto meanDifference = [](const Image& a, const Image& b) {
    double sum = 0;
    for (int y = 0; y < a.pixelHeight(); ++y)
      for (int x = 0; x < a.pixelWidth(); ++x) {
        const Color p = a.colorAt(x, y), q = b.colorAt(x, y);
        sum += std::abs(p.red - q.red) + std::abs(p.green - q.green) + std::abs(p.blue - q.blue);
      }
    return sum / (3.0 * a.pixelWidth() * a.pixelHeight());
  };
  for (const char* name : {"CIGaussianBlur", "CIPixellate", "CIBumpDistortion"}) {
    SCOPED_TRACE(name);
    Catalogue catalogue = FilterGenerator::makeCatalogue(*Screen::profile("ipadpro129"), full.size());
    auto& entry = *catalogue[*[&]() -> std::optional<std::size_t> {
      for (std::size_t i = 0; i < catalogue.size(); ++i)
        if (catalogue[i]->name() == name) return i;
      return std::nullopt;
    }()];
    for (const auto& slider : entry.sliders())
      if (isPixelLength(name, slider->name())) slider->setValue(std::max(slider->value(), 24.0f));
    const Image reference = reducedCopy(applyQuietly(entry, full), {150, 150});
    const Image naive = applyQuietly(entry, small);
    Image thumbnail;
    {
      LengthSliderScaling scaled(entry, reductionOf(full, small));
      thumbnail = applyQuietly(entry, small);
    }
    EXPECT_LT(meanDifference(thumbnail, reference), 0.06);
    EXPECT_LT(meanDifference(thumbnail, reference), meanDifference(naive, reference));
  }
}

// Only lengths in pixels shrink with a reduced copy; a radius counted in other units stays, or the
// moving preview and the thumbnail would show shorter beams or a smaller vignette than Done gives.
TEST(ReducedCopy, ScalesOnlyLengthsInPixels) {
  struct Case {
    const char* entry;
    const char* slider;
    bool pixels;
  } cases[] = {{"CIGaussianBlur", "inputRadius", true},
               {"CISunbeamsGenerator", "inputSunRadius", true},
               {"CISunbeamsGenerator", "inputMaxStriationRadius", false},
               {"CIVignette", "inputRadius", false},
               {"CIVignetteEffect", "inputRadius", true},
               {"CIHexagonalPixellate", "inputScale", true},
               {"CILanczosScaleTransform", "inputScale", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(isPixelLength(c.entry, c.slider), c.pixels) << c.entry << " " << c.slider;
  }
}

TEST_F(EffectsScreen, PreviewFitsItsZoomOneSecondAfterItsFirstPicture) {
  struct Case {
    Size project;
  } cases[] = {{{300, 500}}, {{500, 300}}};
  for (const Case& c : cases) {
    auto made = StretchImageView::make(Rect::make(0, 0, 375, 480), c.project, editor.queue);
    StretchImageView& preview = *made;
    preview.setImage(testing::uniform(10, 10, Color::white(1)));
    editor.queue.advance(0.9);
    EXPECT_EQ(preview.scrollView().zoomScale(), 1);
    editor.queue.advance(0.1);
    const double expected = c.project.width < c.project.height ? 480 / c.project.height : 375 / c.project.width;
    EXPECT_DOUBLE_EQ(preview.scrollView().minimumZoomScale(), expected);
    EXPECT_DOUBLE_EQ(preview.scrollView().maximumZoomScale(), 2);
    EXPECT_DOUBLE_EQ(preview.scrollView().zoomScale(), expected);
    // Centred while smaller than the preview.
    const Rect shown = preview.imageView().frame();
    EXPECT_NEAR(shown.midX(), 375 / 2.0, 1e-9);
    EXPECT_NEAR(shown.midY(), 240, 1e-9);
  }
}

}  // namespace
}  // namespace quorlith
