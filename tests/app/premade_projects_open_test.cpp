// The premade projects the build ships, copied in by the gallery on every device profile and
// opened in the editor: each must open the way its preview shows it, at full size. A set laid
// out for another screen scale opens shrunk or grown about the top-left corner, which the
// comparison with the project's own flattened picture shows at once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/drawings_view_controller.h"
#include "core/project_store.h"
#include "text/sticker_label_view.h"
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

// The gallery of one device profile, with the premade projects copied in, and the editor it
// opens them in.
struct PremadeGallery {
  explicit PremadeGallery(const Screen& screen)
      : installed(queue),
        defaults(Paths::appHome() / (screen.name + ".plist")),
        presenters(queue),
        gallery(GalleryServices{queue, screen, defaults, presenters.presenters(), ProjectFileSystem::standard(), {}, {},
                                kResources},
                navigator) {
    navigator.top = std::make_shared<View>(screen.boundsRect());
  }

  // Opens project `i` of the gallery's list in the editor; the editor, or null.
  MVDrawingViewController* open(std::size_t i) {
    gallery.carouselDidSelectItemAtIndex(gallery.carousel(), static_cast<int>(i) + 1);
    if (!navigator.presented) return nullptr;
    navigator.presented->viewDidLoad();
    return navigator.presented.get();
  }

  MainQueue queue{ClockKind::Virtual};
  ScopedMainQueue installed;
  UserDefaults defaults;
  RecordingPresenters presenters;
  KeepingNavigator navigator;
  MVDrawingsViewController gallery;
};

// One device profile by name.
class PremadeOpening : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_directory(kResources / "Premade Templates")) << "the resources are built first";
    fs::remove_all(Paths::documents() / "drawings");
    screen = *Screen::profile(GetParam());
    fs::remove(Paths::appHome() / (screen.name + ".plist"));  // a first launch again: the gallery copies the set
    shown = std::make_unique<PremadeGallery>(screen);
    shown->gallery.viewWillAppear();
    ASSERT_GE(shown->gallery.drawings.size(), 6u) << "the premade projects were copied";
  }

  Screen screen;
  std::unique_ptr<PremadeGallery> shown;
};

TEST_P(PremadeOpening, EachProjectOpensLikeItsPreviewAtFullSize) {
  MVDrawingsViewController& gallery = shown->gallery;
  KeepingNavigator& navigator = shown->navigator;
  for (std::size_t i = 0; i < gallery.drawings.size(); ++i) {
    const fs::path project = gallery.drawings[i];
    SCOPED_TRACE(loadDrawingTitle(project).value_or(project.filename().string()));
    ASSERT_TRUE(shown->open(i));
    const Image opened = flattenDrawing(navigator.presented->layerStack());
    Result<Image> preview = Image::decodeFile(project / "flat.png");
    ASSERT_TRUE(preview);
    ASSERT_EQ(opened.pixelWidth(), preview->pixelWidth());
    ASSERT_EQ(opened.pixelHeight(), preview->pixelHeight());
    EXPECT_LT(meanDifference(opened, *preview), 2.0);
    navigator.presented.reset();
  }
}

// The headline each design opens with, by its title.
const std::map<std::string, std::string> kHeadlines = {
    {"Summer Beach Party", "BEACH PARTY"},   {"Grand Opening", "GRAND OPENING"}, {"Weekend Sale", "WEEKEND SALE"},
    {"Birthday Invitation", "Mia turns 7!"}, {"Tech Meetup", "Tech\nMeetup"},  {"Yoga in the Park", "Yoga in the Park"},
    {"Coffee Morning", "Coffee Morning"},
};

bool mentionsATime(const std::string& text) { return text.find(" AM") != text.npos || text.find(" PM") != text.npos; }

// Each design opens with its words as labels on the canvas, wholly inside it: a headline, a line
// that says when, and more; the headline takes new words and stays where it was.
TEST_P(PremadeOpening, EachProjectOpensWithEditableWordsOnItsCanvas) {
  for (std::size_t i = 0; i < shown->gallery.drawings.size(); ++i) {
    const std::string title = loadDrawingTitle(shown->gallery.drawings[i]).value_or("");
    SCOPED_TRACE(title);
    MVDrawingViewController* editor = shown->open(i);
    ASSERT_TRUE(editor);
    LayerStack& stack = editor->layerStack();
    const View& canvas = *stack.layerContainerView;
    ASSERT_GE(stack.labels.size(), 3u);
    std::shared_ptr<StickerLabelBase> headline;
    bool when = false;
    for (const auto& label : stack.labels) {
      SCOPED_TRACE(label->text());
      EXPECT_EQ(label->superview().get(), &canvas);
      auto* view = dynamic_cast<StickerLabelView*>(label.get());
      ASSERT_TRUE(view) << "a label the text tool can style";
      const Rect words = view->labelTextView().convertRectTo(view->labelTextView().bounds(), &canvas);
      EXPECT_TRUE(canvas.bounds().contains(words)) << toString(words) << " on " << toString(canvas.bounds());
      if (label->text() == kHeadlines.at(title)) headline = label;
      when = when || mentionsATime(label->text());
    }
    EXPECT_TRUE(when) << "a line says when";
    ASSERT_TRUE(headline) << "the headline is " << kHeadlines.at(title);

    const Point place = headline->center();
    headline->setText("Our Big Day");
    static_cast<StickerLabelView&>(*headline).updateFont();
    EXPECT_EQ(headline->text(), "Our Big Day");
    EXPECT_EQ(headline->center(), place);
    EXPECT_EQ(headline->superview().get(), &canvas);
    shown->navigator.presented.reset();
  }
}

INSTANTIATE_TEST_SUITE_P(EveryDevice, PremadeOpening, ::testing::ValuesIn(Screen::profileNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace quorlith
