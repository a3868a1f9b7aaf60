// The effects screen opened from the editor: the hand-over, the question, Done and Cancel, and
// what each result does to the canvas.
#include <gtest/gtest.h>

#include <cmath>

#include "app/app_root.h"
#include "app/window_actions.h"
#include "core/trim_box.h"
#include "effects/filter.h"
#include "effects/screen/effects_screen_factory.h"
#include "effects/screen/view_controller.h"
#include "platform/paths/paths.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {

namespace fs = std::filesystem;

struct EffectsInEditor : ::testing::Test {
  testing::EditorFixture f;

  void SetUp() override { workingSourcePicture() = Image(); }

  MVDrawingViewController& open(Size pixels = {1080, 1080}, std::optional<std::string> id = std::nullopt) {
    f.gallery.size = pixels;
    EditorServices services{f.queue, f.screen, f.defaults, f.presenters.presenters(), f.files};
    services.effectsScreenFactory = &effectsScreenFactory();
    f.editor = std::make_unique<MVDrawingViewController>(services, std::move(id), f.gallery);
    f.editor->viewDidLoad();
    f.editor->viewWillAppear();
    f.queue.advance(0.2);
    return *f.editor;
  }

  ViewController& screen() {
    auto* shown = dynamic_cast<ViewController*>(f.editor->vcor());
    EXPECT_NE(shown, nullptr);
    return *shown;
  }

  // Opens the screen and answers its question.
  ViewController& answer(const char* button) {
    f.call("showEfxMenu:");
    f.queue.advance(0.5);
    EXPECT_EQ(f.presenters.alerts.visible(), nullptr);
    auto& s = screen();
    if (std::string(button) == "all")
      s.allLayersPressedWithSender();
    else
      s.currentLayerPressedWithSender();
    f.queue.advance(0.6);
    EXPECT_EQ(s.state().phase, EffectsScreenState::Phase::Editing);
    return s;
  }

  static fs::path handOver(std::string_view name) { return Paths::documents() / std::string(name); }
};

TEST_F(EffectsInEditor, DoneWithoutAnEffectAddsTheFlattenedProjectInFront) {
  open();
  f.placePhoto(400, 300, Color::fromRGB(0x3366CC));
  LayerStack& stack = f.editor->layerStack();
  stack.activeImageView()->setTransform(AffineTransform::scale(0.4, 0.4));  // well inside the canvas
  const std::size_t before = stack.layers.size();
  const Image flat = flattenDrawing(stack);

  ViewController& s = answer("all");
  EXPECT_TRUE(s.editWholeProject);
  EXPECT_EQ(s.imageName, "layerPreview.png");
  s.donePressedWithSender();
  ASSERT_EQ(stack.layers.size(), before + 1);
  EXPECT_EQ(stack.activeLayerIndex, 0);
  auto front = stack.layers.front()->imageView;
  ASSERT_TRUE(front->hasImage());
  // The flattened copy's visible part and 10 pixels around it, where it was on the canvas.
  const Rect visible = cropRectForImage(flat);
  const double s2 = f.screen.scale;
  EXPECT_EQ(front->image().pixelWidth(), visible.width() + 20);
  EXPECT_EQ(front->image().pixelHeight(), visible.height() + 20);
  EXPECT_NEAR(front->frame().minX(), (visible.minX() - 10) / s2, 1e-9);
  EXPECT_NEAR(front->frame().minY(), (visible.minY() - 10) / s2, 1e-9);
  EXPECT_FALSE(fs::exists(handOver("projectPreview.png")));
  EXPECT_FALSE(fs::exists(handOver("layerPreview.png")));
  // Undo takes the new layer away.
  f.call("undoNew");
  f.queue.advance(1);
  EXPECT_EQ(front->center(), LayerStack::kParkingPoint);
  // The screen leaves once its animation is over.
  f.queue.advance(1);
  EXPECT_EQ(f.editor->vcor(), nullptr);
  EXPECT_NE(f.editor->view()->subviews().back()->name(), "SwiftViewController");
}

TEST_F(EffectsInEditor, CancelKeepsTheHandOverAndTheCanvasZoomOff) {
  open();
  f.placePhoto();
  const std::size_t before = f.editor->layerStack().layers.size();
  f.call("showEfxMenu:");
  EXPECT_EQ(f.defaults.integerForKey("projectSizeWidth"), 540);
  EXPECT_EQ(f.defaults.integerForKey("projectSizeHeight"), 540);
  ASSERT_NE(f.editor->vcor(), nullptr);
  f.queue.advance(0.5);
  EXPECT_FALSE(f.presenters.hud.isVisible());
  screen().cancelPressedWithSender();
  f.queue.advance(1);
  EXPECT_EQ(f.editor->vcor(), nullptr);
  EXPECT_TRUE(fs::exists(handOver("projectPreview.png")));
  EXPECT_TRUE(fs::exists(handOver("layerPreview.png")));
  EXPECT_EQ(f.editor->projectScrollView->minimumZoomScale(), 0);
  EXPECT_EQ(f.editor->projectScrollView->maximumZoomScale(), 0);
  EXPECT_FALSE(f.editor->projectScrollView->isScrollEnabled());
  EXPECT_EQ(f.editor->layerStack().layers.size(), before);
}

TEST_F(EffectsInEditor, PickingTheSelectedEffectAgainKeepsItsSliders) {
  open();
  f.placePhoto();
  ViewController& s = answer("current");
  const std::size_t sepia = *s.indexOfFilter("SepiaTone");
  const std::size_t hue = *s.indexOfFilter("CIHueAdjust");
  s.selectItem(sepia);
  s.moveSlider(0, 0.25);
  EXPECT_FLOAT_EQ(s.state().sliders.at(0).second, 0.25f);
  s.selectItem(sepia);  // again: nothing happens
  EXPECT_FLOAT_EQ(s.state().sliders.at(0).second, 0.25f);
  s.selectItem(hue);
  s.selectItem(sepia);  // another and back: reset
  EXPECT_FLOAT_EQ(s.state().sliders.at(0).second, s.selectedFilter->sliders()[0]->defaultValue());
  EXPECT_NE(s.state().sliders.at(0).second, 0.25f);
}

TEST_F(EffectsInEditor, ARotatedLayerComesBackUnrotatedInItsFrameAtItsCentre) {
  open();
  f.placePhoto(300, 200, Color::fromRGB(0xCC3300));
  LayerStack& stack = f.editor->layerStack();
  auto layer = stack.activeLayer();
  layer->imageView->setTransform(AffineTransform::rotation(M_PI / 6).scaledBy(0.4, 0.4));
  const Rect frame = layer->imageView->frame();  // the turned picture's bounding box
  const Point centre = layer->imageView->center();
  const std::size_t count = stack.layers.size();
  const long place = stack.activeLayerIndex;
  const std::size_t undoSteps = f.editor->undoManager().undoCount();

  ViewController& s = answer("current");
  s.selectItem(*s.indexOfFilter("PhotoEffectNoir"));
  s.donePressedWithSender();

  ASSERT_EQ(stack.layers.size(), count);
  EXPECT_EQ(stack.activeLayerIndex, place);
  auto view = stack.activeImageView();
  ASSERT_TRUE(view->hasImage());
  EXPECT_EQ(view->transform(), AffineTransform::identity());
  EXPECT_NEAR(view->center().x, centre.x, 1e-9);
  EXPECT_NEAR(view->center().y, centre.y, 1e-9);
  // Stretched over the whole bounding box (and the 10-pixel margin), not turned back.
  const double margin = 20 / f.screen.scale;
  EXPECT_NEAR(view->bounds().width(), frame.width() + margin, 1.0);
  EXPECT_NEAR(view->bounds().height(), frame.height() + margin, 1.0);
  // Grey now: the effect reached the layer. No undo step for the replacement.
  const Color middle = view->image().colorAt(view->image().pixelWidth() / 2, view->image().pixelHeight() / 2);
  EXPECT_NEAR(middle.red, middle.blue, 0.02);
  EXPECT_EQ(f.editor->undoManager().undoCount(), undoSteps);
  EXPECT_FALSE(fs::exists(handOver("layerPreview.png")));
}

// The size-dependent effects take the source picture's size when the screen is made: zero on the
// first opening, then the previous opening's picture; All layers builds them again for the project.
TEST_F(EffectsInEditor, SizeDependentEffectsKeepTheSizeOfTheScreensCreation) {
  auto centreOf = [](ViewController& s) {
    auto* filter = dynamic_cast<Filter*>(s.filters[*s.indexOfFilter("CIVignetteEffect")].get());
    auto* wrapper = dynamic_cast<const EffectWrapper*>(filter->internalFilter().get());
    return std::get<Point>(*wrapper->input("inputCenter"));
  };
  open({800, 600});
  f.placePhoto(100, 80);
  ViewController& first = answer("current");
  EXPECT_EQ(centreOf(first), (Point{0, 0}));
  first.cancelPressedWithSender();
  f.queue.advance(1);

  // The second opening: the layer picture of the first (the canvas, 400 × 300 points).
  f.call("showEfxMenu:");
  f.queue.advance(0.5);
  EXPECT_EQ(centreOf(screen()), (Point{200, 150}));
  screen().cancelPressedWithSender();
  f.queue.advance(1);
  f.editor.reset();

  open({1080, 1080});
  f.placePhoto(100, 80);
  ViewController& third = answer("all");  // a new catalogue, from the project's picture
  EXPECT_EQ(centreOf(third), (Point{270, 270}));
}

}  // namespace
}  // namespace quorlith

namespace quorlith {
namespace {

// Keys, drops and pastes reach the screen in view: while the effects screen covers the project
// they change nothing under it, and Escape is its Cancel.
TEST(EffectsScreenInWindow, KeysWaitWhileItCoversTheProjectAndEscapeCancels) {
  testing::TempDir dir;
  MainQueue queue{ClockKind::Virtual};
  ScopedMainQueue installed{queue};
  UserDefaults defaults{dir.path() / "preferences.plist"};
  defaults.setInteger("Tutorial", 3);  // a home that has seen the onboarding
  defaults.setBool("ShowAnimatedInfoOnce", true);
  RecordingImagePicker picker;
  RecordingMailComposer mail;
  RecordingUrlOpener urls;
  AppRoot root{AppRootServices{queue, *Screen::profile("iphone6"), defaults, picker, mail, urls, AppConfiguration{},
                               dir.path()}};
  ASSERT_TRUE(root.openNewProject({1080, 1080}));
  queue.advance(2);
  const fs::path photo = dir.path() / "photo.png";
  ASSERT_TRUE(Image::filled(300, 200, Color::fromRGB(0x3366CC)).writeFile(photo, ImageFormat::Png));
  ASSERT_TRUE(runWindowAction(root, "importDroppedFiles:", {"150", "300", photo.string()}));
  queue.advance(1);
  MVDrawingViewController& editor = *root.editor();
  ASSERT_TRUE(editor.layerStack().activeLayer()->hasPicture());

  ASSERT_TRUE(runWindowAction(root, "showEfxMenu:", {}));
  queue.advance(0.5);
  ASSERT_NE(editor.vcor(), nullptr);
  const std::size_t layers = editor.layerStack().layers.size();
  ASSERT_TRUE(runWindowAction(root, "deleteSelectedLayer", {}));
  ASSERT_TRUE(runWindowAction(root, "importDroppedFiles:", {"150", "300", photo.string()}));
  queue.advance(1);
  EXPECT_EQ(editor.layerStack().layers.size(), layers);
  EXPECT_NE(editor.layerStack().activeImageView()->center(), LayerStack::kParkingPoint);

  ASSERT_TRUE(runWindowAction(root, kEscapeAction, {}));
  queue.advance(1);
  EXPECT_EQ(editor.vcor(), nullptr);
  EXPECT_EQ(editor.layerStack().layers.size(), layers);
}

}  // namespace
}  // namespace quorlith
