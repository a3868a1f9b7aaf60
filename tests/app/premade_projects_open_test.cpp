// The premade projects the build ships, copied in by the gallery on every device profile and
// opened in the editor: each must open the way its preview shows it, at full size. A set laid
// out for another screen scale opens shrunk or grown about the top-left corner, which the
// comparison with the project's own flattened picture shows at once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/drawings_view_controller.h"
#include "core/project_store.h"
#include "platform/image/image.h"
#include "platform/paths/paths.h"

namespace quorlith {
namespace {

namespace fs = std::filesystem;

const fs::path kResources = QUORLITH_RESOURCES_DIR;

class KeepingNavigator final : public GalleryNavigator {
 public:
  void presentEditor(std::shared_ptr<MVDrawingViewController> editor) override { presented = std::move(editor); }
  void dismissEditor(MVDrawingViewController&, Animated) override { presented.reset(); }
  View& windowTopLayer() override { return *top; }

  std::shared_ptr<MVDrawingViewController> presented;
  std::shared_ptr<View> top = std::make_shared<View>(Rect::make(0, 0, 375, 667));
};

// The mean difference of two pictures of one size, per colour channel, from 0 to 255, on a
// coarse grid (the fault is a whole layout moved, not a pixel).
double meanDifference(const Image& a, const Image& b) {
  constexpr int kStep = 4;
  double total = 0;
  long samples = 0;
  for (int y = 0; y < a.pixelHeight(); y += kStep)
    for (int x = 0; x < a.pixelWidth(); x += kStep) {
      const uint32_t p = a.pixel(x, y), q = b.pixel(x, y);
      for (int shift : {0, 8, 16, 24}) total += std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF));
      samples += 4;
    }
  return samples ? total / samples : 0;
}

// One device profile by name.
class PremadeOpening : public ::testing::TestWithParam<std::string> {};

TEST_P(PremadeOpening, EachProjectOpensLikeItsPreviewAtFullSize) {
  const Screen screen = *Screen::profile(GetParam());
  ASSERT_TRUE(fs::is_directory(kResources / "Premade Templates")) << "the resources are built first";
  fs::remove_all(Paths::documents() / "drawings");
  MainQueue queue{ClockKind::Virtual};
  ScopedMainQueue installed{queue};
  UserDefaults defaults{Paths::appHome() / (screen.name + ".plist")};
  RecordingPresenters presenters{queue};
  KeepingNavigator navigator;
  navigator.top = std::make_shared<View>(screen.boundsRect());
  MVDrawingsViewController gallery(
      GalleryServices{queue, screen, defaults, presenters.presenters(), ProjectFileSystem::standard(), {}, {}, kResources},
      navigator);
  gallery.viewWillAppear();
  ASSERT_GE(gallery.drawings.size(), 6u) << "the premade projects were copied";

  for (std::size_t i = 0; i < gallery.drawings.size(); ++i) {
    const fs::path project = gallery.drawings[i];
    SCOPED_TRACE(loadDrawingTitle(project).value_or(project.filename().string()));
    gallery.carouselDidSelectItemAtIndex(gallery.carousel(), static_cast<int>(i) + 1);
    ASSERT_TRUE(navigator.presented);
    navigator.presented->viewDidLoad();
    const Image opened = flattenDrawing(navigator.presented->layerStack());
    Result<Image> preview = Image::decodeFile(project / "flat.png");
    ASSERT_TRUE(preview);
    ASSERT_EQ(opened.pixelWidth(), preview->pixelWidth());
    ASSERT_EQ(opened.pixelHeight(), preview->pixelHeight());
    EXPECT_LT(meanDifference(opened, *preview), 2.0);
    navigator.presented.reset();
  }
}

INSTANTIATE_TEST_SUITE_P(EveryDevice, PremadeOpening, ::testing::ValuesIn(Screen::profileNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace quorlith
