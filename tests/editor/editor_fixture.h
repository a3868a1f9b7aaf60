#pragma once
// The editor on a virtual clock with recording presenters, its own preferences file, a file
// system whose writes can be made to fail, and fingers on its screen. The gallery stand-in records
// what the editor tells it.
//
//   EditorFixture f;  f.open();                    // a new 1080 × 1080 project on "iphone6"
//   f.call("saveMenuActionSave");  f.queue.advance(1);  EXPECT_EQ(f.gallery.calls, ...);

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/project_store.h"
#include "editor/drawing_view_controller.h"
#include "platform/gestures/gesture_router.h"
#include "platform/gestures/touch_injector.h"
#include "tests/support/temp_dir.h"

namespace quorlith::testing {

class StandInGallery : public MVDrawingViewControllerDelegate {
 public:
  Size size{1080, 1080};
  std::vector<std::string> calls;
  int dismissals = 0;

  Size projectSize() const override { return size; }
  void viewControllerDidSaveDrawing(MVDrawingViewController&) override { calls.push_back("save"); }
  void viewControllerDidCancelDrawing(MVDrawingViewController&) override { calls.push_back("cancel"); }
  void viewControllerDidDeleteDrawing(MVDrawingViewController&) override { calls.push_back("delete"); }
  void dismissDrawingViewController(MVDrawingViewController&, Animated) override { ++dismissals; }
};

class FailingWrites : public ProjectFileSystem {
 public:
  std::optional<std::string> failure;
  Result<void> writeFile(const std::filesystem::path& file, std::span<const uint8_t> bytes) override {
    if (failure) return Error{*failure};
    return ProjectFileSystem::writeFile(file, bytes);
  }
};

struct EditorFixture {
  explicit EditorFixture(const std::string& device = "iphone6")
      : screen(*Screen::profile(device)), defaults(prefs.path() / "preferences.plist"), presenters(queue) {}

  // Opens the editor on a new project of `pixels`, or on a stored project.
  MVDrawingViewController& open(Size pixels = {1080, 1080}, std::optional<std::string> drawingID = std::nullopt) {
    gallery.size = pixels;
    EditorServices services{queue, screen, defaults, presenters.presenters(), files, labels, textTools};
    editor = std::make_unique<MVDrawingViewController>(services, std::move(drawingID), gallery);
    editor->viewDidLoad();
    editor->viewWillAppear();
    router = std::make_unique<GestureRouter>(queue, editor->view());
    fingers = std::make_unique<TouchInjector>(*router);
    queue.advance(0.2);  // the canvas settles
    return *editor;
  }

  void call(const std::string& action) { ASSERT_TRUE(editor->actions().call(action)) << action; }

  // A photo placed through the import prompt, settled.
  void placePhoto(int width = 400, int height = 300, Color color = Color::fromRGB(0x3366CC)) {
    call("importAction");
    ASSERT_TRUE(presenters.alerts.press("Photo Library"));
    queue.advance(0);
    ASSERT_TRUE(presenters.imagePicker.pick(Image::filled(width, height, color)));
    queue.advance(0.5);
  }

  // A point of the canvas (its own points) in the screen's coordinates.
  Point onScreen(Point canvasPoint) const { return editor->layerContainerView->convertPointTo(canvasPoint, nullptr); }

  // Saves a new project with `photos` photos and closes its editor; returns its identifier.
  std::string storedProject(int photos = 1) {
    open();
    for (int i = 0; i < photos; ++i) placePhoto(40 + 10 * i, 30);
    call("saveMenuActionSave");
    queue.advance(1.5);
    std::string id = editor->drawingID;
    editor.reset();
    gallery.calls.clear();
    gallery.dismissals = 0;
    return id;
  }

  TempDir prefs;
  MainQueue queue;
  ScopedMainQueue installed{queue};
  Screen screen;
  UserDefaults defaults;
  RecordingPresenters presenters;
  FailingWrites files;
  StandInGallery gallery;
  TextToolFactory* textTools = nullptr;  // the Text tab opens nothing without one
  StickerLabelFactory* labels = nullptr;  // reopened texts keep their records but draw nothing without one
  std::unique_ptr<MVDrawingViewController> editor;
  std::unique_ptr<GestureRouter> router;
  std::unique_ptr<TouchInjector> fingers;
};

}  // namespace quorlith::testing
